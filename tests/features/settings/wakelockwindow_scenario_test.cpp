// The wall-mount board's hold on the screen across the shell, the root view's
// window, the device preferences and the desktop's screen saver: a private
// D-Bus session (see tests/CMakeLists.txt) with a fake screen saver, the real
// shell and root view models on a signed-in app, and a real window.
#include "shell/signedinapp.h"

#include "core/config/applifecycle.h"
#include "core/device/screensaverwakelock.h"
#include "features/shell/ui/appshellmodel.h"
#include "features/shell/ui/rootviewmodel.h"
#include "settle/windowshown.h"
#include "ui/appearance/appearanceproviders.h"
#include "ui/appearance/wallmountpref.h"

#include "fakescreensaver.h"

#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QScopeGuard>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::FakeScreenSaver;
using korvo::testing::ScreenSaverCall;

// Runs one window through a chain of changes where each step starts from the state the last one
// left, so the steps can't be reordered or removed without changing the cookies expected later.
TEST(WallMountWakeLockScenario, TheBoardHoldsTheScreenOnlyWhileItsWindowIsShown)
{
    FakeScreenSaver fake;
    if (!fake.connected())
        GTEST_SKIP() << "needs a private session bus (run through ctest)";
    ASSERT_TRUE(fake.serve());
    // The test keeps this pointer beside the one in the override, to ask whether calls are still
    // pending and whether the screen is held.
    auto lock = std::make_shared<ScreenSaverWakeLockService>(korvo::testing::wakeLockTestApp, korvo::testing::wakeLockTestReason);
    korvo::testing::SignedInApp app(korvo::testing::signedInWith({{u"plant-a"_s, FlRole::manager}}), {}, {},
                                    {overrideWithValue(wakeLockServiceProvider, std::shared_ptr<WakeLockService>(lock))});
    ProviderContainer &c = *app.container;
    // The board needs the dark appearance, so it is set up front and the preference becomes the
    // first thing to start a hold.
    c.read(appearanceModeProvider.notifier()).mode(AppearanceMode::dark);

    QQuickWindow window;
    window.resize(1400, 900);
    window.show();
    ASSERT_TRUE(korvo::testing::exposed(&window));
    auto root = std::make_unique<RootViewModel>(window.contentItem());
    auto shell = std::make_unique<AppShellModel>();
    // Declared after the window, so it runs before the window is destroyed when the test ends.
    const auto dropViews = qScopeGuard([&] {
        shell.reset();
        root.reset(); // before the window takes its items
    });
    root->attachTo(c);
    shell->attachTo(c);
    runPendingTurns();
    EXPECT_TRUE(c.read(appWindowShownProvider));

    // Each step, then the screen saver's calls so far once nothing is on its way.
    QList<ScreenSaverCall> expected;
    // Pass nullopt for a step that must not reach the screen saver. The whole call list is
    // compared each time, so an extra or repeated call fails at the step that made it.
    const auto step = [&](const char *what, const std::function<void()> &act, std::optional<ScreenSaverCall> call) {
        SCOPED_TRACE(what);
        act();
        if (call)
            expected << *call;
        // Waiting for at least the expected number lets surplus calls through to the comparison
        // below, where they fail.
        EXPECT_TRUE(korvo::testing::waitUntil(
            [&] { return fake.calls().size() >= expected.size() && !lock->pending(); }, QString::fromUtf8(what)));
        fake.flush(QDBusConnection::sessionBus());
        EXPECT_EQ(fake.calls(), expected);
        // The screen is held exactly when the last call was an Inhibit. The empty check comes
        // first because constLast() needs a list with something in it.
        EXPECT_EQ(lock->holding(), !expected.isEmpty() && expected.constLast().method == u"Inhibit"_s);
    };
    // The fake's cookies start at 41 and go up by one with each Inhibit, and each UnInhibit must
    // give back the cookie of the hold it ends.
    const auto inhibit = [](uint cookie) { return FakeScreenSaver::inhibit(cookie); };
    const auto unInhibit = [](uint cookie) { return FakeScreenSaver::unInhibit(cookie); };

    step("the preference off", [] {}, std::nullopt);
    step("the preference on", [&] { c.read(wallMountPrefProvider.notifier()).isEnabled(true); }, inhibit(41));
    EXPECT_TRUE(root->wallMount());
    step("minimized", [&] { window.showMinimized(); }, unInhibit(41));
    EXPECT_FALSE(c.read(appWindowShownProvider));
    step("shown again", [&] { window.showNormal(); }, inhibit(42));
    step("hidden", [&] { window.hide(); }, unInhibit(42));
    // The board ends and starts again while the window is hidden, and neither change may reach the
    // screen saver.
    step("hidden and the appearance changed", [&] {
        c.read(appearanceModeProvider.notifier()).mode(AppearanceMode::light);
        c.read(appearanceModeProvider.notifier()).mode(AppearanceMode::dark);
        runPendingTurns();
    }, std::nullopt);
    step("shown again", [&] { window.show(); }, inhibit(43));
    // The window stays shown here, so the release comes from the appearance alone.
    step("a light appearance", [&] { c.read(appearanceModeProvider.notifier()).mode(AppearanceMode::light); }, unInhibit(43));
    EXPECT_TRUE(c.read(wallMountPrefProvider)) << "the preference stays on";
    step("dark again", [&] { c.read(appearanceModeProvider.notifier()).mode(AppearanceMode::dark); }, inhibit(44));
    step("the preference off", [&] { c.read(wallMountPrefProvider.notifier()).isEnabled(false); }, unInhibit(44));
}

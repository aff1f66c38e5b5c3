// The appearance and about sections' status lines, the code-push patch and
// the appearance card's rows, from their inputs and through the providers.
#include "features/settings/state/aboutsection.h"
#include "features/settings/state/appearancesection.h"
#include "features/settings/ui/appearancecardmodel.h"

#include "core/config/configproviders.h"
#include "core/device/appversion.h"
#include "core/kernel/container.h"
#include "settle/settle.h"
#include "ui/appearance/appearanceproviders.h"
#include "ui/appearance/wallmountpref.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QTemporaryDir>

#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

using Density = DashboardDensityPref;

// The mode word always comes first. The board and then the density are added only when they differ
// from off and automatic, joined by a middle dot: system, board on and compact give "Auto ·
// Wall-mount · Compact".
TEST(AppearanceSummary, ModeWordBoardAndDensity)
{
    const struct {
        AppearanceMode mode;
        bool board;
        Density density;
        QString text;
    } cases[] = {
        {AppearanceMode::system, false, Density::automatic, u"Auto"_s},
        {AppearanceMode::light, false, Density::automatic, u"Light"_s},
        {AppearanceMode::dark, false, Density::automatic, u"Dark"_s},
        {AppearanceMode::highContrast, false, Density::automatic, u"Hi-Con"_s},
        {AppearanceMode::dark, true, Density::automatic, u"Dark \u00B7 Wall-mount"_s},
        {AppearanceMode::dark, false, Density::compact, u"Dark \u00B7 Compact"_s},
        {AppearanceMode::light, false, Density::comfortable, u"Light \u00B7 Comfortable"_s},
        {AppearanceMode::system, true, Density::compact, u"Auto \u00B7 Wall-mount \u00B7 Compact"_s},
    };
    for (const auto &c : cases) {
        const SettingsSummary summary = appearanceSummary(c.mode, c.board, c.density);
        // The false in the expected value is the attention flag: no combination of appearance
        // choices raises it.
        EXPECT_EQ(summary, (SettingsSummary{c.text, false})) << c.text.toStdString();
    }
}

// Stands in for the platform's appearance signals, so a test can change the brightness while the
// providers are listening.
class GeneralSectionsAppearanceSource final : public AppearanceSignalsSource {
public:
    AppearanceSignals read() override { return current; }
    void set(Brightness brightness)
    {
        // The new value is stored before the signal goes out, so a listener that calls read() in
        // response gets the new brightness.
        current.brightness = brightness;
        Q_EMIT changed();
    }
    AppearanceSignals current;
};

// With "system", the board's part of the line follows the platform: the
// preference stays on while the platform is light, and the board (and the
// line) come with the dark.
TEST(AppearanceSummary, SystemModeFollowsThePlatformsBrightness)
{
    // The store writes to a temporary directory that is removed with the test, so no preference
    // leaks into another run.
    QTemporaryDir dir;
    auto store = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
    auto platform = std::make_shared<GeneralSectionsAppearanceSource>();
    ProviderContainer container({overrideWithValue(preferencesProvider, store),
                                 overrideWithValue(appearanceSignalsSourceProvider,
                                                   std::static_pointer_cast<AppearanceSignalsSource>(platform))});
    // All three preferences are set before the summary is first listened to; from then on only the
    // platform changes.
    container.read(appearanceModeProvider.notifier()).mode(AppearanceMode::system);
    container.read(wallMountPrefProvider.notifier()).isEnabled(true);
    container.read(dashboardDensityPrefProvider.notifier()).pref(Density::compact);
    // Keeps the summary listened to while the platform's signal arrives, so the second read shows
    // an update and not a first computation.
    auto watched = container.listen(appearanceSummaryProvider, [](const SettingsSummary &) {});

    // The board preference is already on, yet the line leaves it out because the platform is not
    // dark. Only the mode word and the density remain.
    EXPECT_EQ(container.read(appearanceSummaryProvider).text, u"Auto \u00B7 Compact"_s);
    // Nothing but the brightness changes here, so the added "Wall-mount" can come only from the
    // system mode now resolving to dark.
    platform->set(Brightness::dark);
    (void)korvo::testing::settleUntilQuiet();
    EXPECT_EQ(container.read(appearanceSummaryProvider).text, u"Auto \u00B7 Wall-mount \u00B7 Compact"_s);
    EXPECT_FALSE(container.read(appearanceSummaryProvider).attention);
    EXPECT_TRUE(container.read(wallMountPrefProvider)) << "the preference is never touched";
}

// The wall-mount row: only while the appearance in force is dark, from 600 wide.
TEST(AppearanceCard, TheWallMountRowNeedsTheDarkAndAWideWindow)
{
    // The cases sit on both sides of the limit: 600 shows the row and 599 does not. High contrast
    // does not count as dark, even at 1600.
    const struct {
        AppearanceMode resolved;
        double width;
        bool shown;
    } cases[] = {
        {AppearanceMode::dark, 600, true},         {AppearanceMode::dark, 1600, true},
        {AppearanceMode::dark, 599, false},        {AppearanceMode::dark, 0, false},
        {AppearanceMode::light, 1600, false},      {AppearanceMode::highContrast, 1600, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(wallMountRowShown(c.resolved, c.width), c.shown);
        AppearanceCardState state;
        state.resolved = c.resolved;
        // The preference is on in each case, also where the row is hidden, so the last check in
        // the loop can tell hiding the row from switching the preference off.
        state.wallMount = true;
        // The view is built from the same inputs as the direct call above, so the rule and the
        // card cannot drift apart.
        const AppearanceCardView view = AppearanceCardView::of(state, c.width);
        EXPECT_EQ(view.wallMountShown, c.shown);
        EXPECT_TRUE(view.wallMount) << "hiding the row keeps the preference";
    }
    // The order is what the user sees. The last segment's value is also checked against the enum,
    // as a label alone would not show which density it selects.
    const QList<AppearanceDensitySegment> segments = AppearanceCardView::densitySegments();
    ASSERT_EQ(segments.size(), 3);
    EXPECT_EQ(segments[0].label, u"Auto"_s);
    EXPECT_EQ(segments[1].label, u"Compact"_s);
    EXPECT_EQ(segments[2].label, u"Comfortable"_s);
    EXPECT_EQ(segments[2].value, static_cast<int>(Density::comfortable));
}

AsyncValue<QString> generalVersion(const QString &text) { return AsyncValue<QString>::data(text); }
// An error with no earlier data. The case built with errorAfter() covers an error that still
// carries a version.
AsyncValue<QString> generalVersionFailed()
{
    return AsyncValue<QString>::error(std::make_exception_ptr(std::runtime_error("no package info")));
}
AsyncValue<CodePushStatus> generalPatch(std::optional<int> patch)
{
    // The status is settled and available here; nullopt means that no patch is installed, which is
    // different from a status still loading.
    return AsyncValue<CodePushStatus>::data(CodePushStatus{true, patch});
}

// The checks run in a fixed order: a ready update, then a version in error, then no version yet,
// then the version text with the patch if there is one. Only the error asks for attention, and
// only the missing version gives an empty summary.
TEST(AboutSummary, FirstMatchWins)
{
    // A default-constructed value has neither data nor an error, and stands for a status that has
    // not arrived.
    const AsyncValue<CodePushStatus> loading;
    // The rows overlap on purpose. The second has both a ready update and a failed version, so it
    // passes only if the update is looked at first. In the fifth a patch is known but the version
    // is not, and the patch must not be shown alone.
    const struct {
        const char *what;
        bool ready;
        AsyncValue<QString> version;
        AsyncValue<CodePushStatus> codePush;
        SettingsSummary summary;
    } cases[] = {
        {"an update beats everything", true, generalVersion(u"1.4.0 (212)"_s), generalPatch(3),
         {u"Update ready"_s, false}},
        {"an update beats a failed version", true, generalVersionFailed(), loading, {u"Update ready"_s, false}},
        {"a failed version", false, generalVersionFailed(), generalPatch(3), {u"Unknown"_s, true}},
        {"a reload that failed keeps its data but is in error", false,
         AsyncValue<QString>::errorAfter(generalVersion(u"1.4.0"_s),
                                         std::make_exception_ptr(std::runtime_error("gone"))),
         generalPatch(std::nullopt), {u"Unknown"_s, true}},
        {"no version yet", false, AsyncValue<QString>::loading(), generalPatch(3), {}},
        {"a version and a patch", false, generalVersion(u"1.4.0 (212)"_s), generalPatch(3),
         {u"v1.4.0 (212) \u00B7 patch 3"_s, false}},
        {"a version without a patch", false, generalVersion(u"1.4.0"_s), generalPatch(std::nullopt),
         {u"v1.4.0"_s, false}},
        {"a status still loading counts as none", false, generalVersion(u"1.4.0"_s), loading, {u"v1.4.0"_s, false}},
        {"a status reloading counts as none", false, generalVersion(u"1.4.0"_s), generalPatch(3).asLoading(false),
         {u"v1.4.0"_s, false}},
        {"the version reloading keeps its text", false, generalVersion(u"1.4.0"_s).asLoading(true), generalPatch(7),
         {u"v1.4.0 \u00B7 patch 7"_s, false}},
    };
    // The version and the patch treat a reload differently: a reloading version keeps its text,
    // while a reloading patch is left out. So 1.4.0 reloading with patch 7 gives "v1.4.0 · patch
    // 7", but 1.4.0 with patch 3 reloading gives just "v1.4.0".
    for (const auto &c : cases)
        EXPECT_EQ(aboutSummary(c.ready, c.version, c.codePush), c.summary) << c.what;
}

TEST(AboutPatch, OnlyASettledStatusWithAPatch)
{
    EXPECT_EQ(aboutPatch(generalPatch(12)), std::optional<QString>(u"12"_s));
    // Zero is a patch number like any other: what counts is whether the optional holds a value,
    // not whether that value is non-zero.
    EXPECT_EQ(aboutPatch(generalPatch(0)), std::optional<QString>(u"0"_s));
    EXPECT_EQ(aboutPatch(generalPatch(std::nullopt)), std::nullopt);
    EXPECT_EQ(aboutPatch(AsyncValue<CodePushStatus>()), std::nullopt);
    // The value 12 is still inside, but a reload makes it unsettled, so no patch is given until
    // the reload ends.
    EXPECT_EQ(aboutPatch(generalPatch(12).asLoading(true)), std::nullopt);
    EXPECT_EQ(aboutPatch(AsyncValue<CodePushStatus>::error(std::make_exception_ptr(std::runtime_error("x")))),
              std::nullopt);
}

// A runtime with a patch and a staged update: the providers as About reads them.
class GeneralSectionsRuntime final : public CodePushRuntime {
public:
    [[nodiscard]] bool available() const override { return true; }
    // Comes back as the text "4" from the patch provider and as "patch 4" at the end of the
    // summary.
    QCoro::Task<std::optional<int>> currentPatch() override { co_return 4; }
    // Has an effect only once the test calls check(); until then the summary shows the version and
    // the patch.
    QCoro::Task<CodePushUpdateStatus> checkForUpdate(QString) override { co_return CodePushUpdateStatus::restartRequired; }
    QCoro::Task<> update(QString) override { co_return; }
};

// Follows the same rules as the table test, but through the container, so the wiring between the
// runtime, the version and the summary is covered too.
TEST(AboutSummary, ThroughTheProviders)
{
    ProviderContainer container(
        {overrideWithValue(codePushUpdaterProvider,
                           std::static_pointer_cast<CodePushRuntime>(std::make_shared<GeneralSectionsRuntime>())),
         overrideWithValue(appVersionProvider, u"2.0.1 (9)"_s)});
    // The three subscriptions are held to the end, so the providers stay alive while the patch is
    // being fetched and between the reads.
    auto summary = container.listen(aboutSummaryProvider, [](const SettingsSummary &) {});
    auto patch = container.listen(aboutPatchProvider, [](const std::optional<QString> &) {});
    auto version = container.listen(aboutVersionTextProvider, [](const std::optional<QString> &) {});
    // The patch comes from a coroutine and is not there on the first read. Once it has arrived,
    // the version and the summary can be read directly.
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return container.read(aboutPatchProvider).has_value(); },
                                          u"the patch"_s));
    EXPECT_EQ(container.read(aboutPatchProvider), std::optional<QString>(u"4"_s));
    EXPECT_EQ(container.read(aboutVersionTextProvider), std::optional<QString>(u"2.0.1 (9)"_s));
    EXPECT_EQ(container.read(aboutSummaryProvider), (SettingsSummary{u"v2.0.1 (9) \u00B7 patch 4"_s, false}));

    // Blocks until the check has finished; the settling after it lets the changed update state
    // reach the summary.
    QCoro::waitFor(container.read(updateReadyProvider.notifier()).check());
    (void)korvo::testing::settleUntilQuiet();
    // The version and the patch are still known, so this also shows that a ready update replaces
    // the whole line and is not added to it.
    EXPECT_EQ(container.read(aboutSummaryProvider), (SettingsSummary{u"Update ready"_s, false}));
}

} // namespace

// The notifications section inside the running app, used by pointer and by
// keys: "Mute for a while" opens the mute sheet, an option chosen by keys or
// by a click mutes this device through the backend, "Un-mute notifications"
// comes in its place and turns alerts back on; a refusal keeps the mute and
// says so.
#include "shell/signedinapp.h"

#include "qml/qmlfixture.h"
#include "settle/settle.h"

#include "core/kernel/future.h"
#include "features/notify/state/pushalerts.h"
#include "features/notify/ui/registernotifysettings.h"
#include "features/settings/state/reducemotion.h"
#include "features/settings/ui/registersettings.h"
#include "features/shell/state/approuterprovider.h"
#include "push/fakepushservice.h"
#include "routing/approuter.h"
#include "routing/ui/routerview.h"
#include "ui/devicemute/devicemute.h"
#include "ui/modal/modalhost.h"
#include "ui/viewmodel/containerscope.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Runs the whole app QML over a signed-in container with a fake backend and a fake clock. A test
// finds rows by their title, presses them, settles, then compares what was sent, what this device
// stored and which row shows.
class NotificationsSectionUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default answer for mute writes. A test that needs a refusal registers the same
        // method and path again.
        app.backend->on("PUT", u"/me/devices/mute"_s, korvo::testing::always(204));
        registerSettings(*app.registries);
        registerNotifySettings(*app.registries);
        app.container->read(reduceMotionProvider.notifier()).isEnabled(true);
        // Container and router are attached before show() loads the QML, so both are in place when
        // the root's bindings first run.
        attachContainer(&qml.engine, app.container.get());
        router = app.container->read(appRouterProvider);
        routing::RouterView::attachRouter(&qml.engine, router.get());
        qml.settler = [this] { settle(); };
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use
        // qml.window without checking it.
        ASSERT_TRUE(qml.show(QUrl(u"qrc:/qt/qml/Korvo/App/qml/KorvoApp.qml"_s), QSize(700, 1100)));
        router->go(u"/settings"_s);
        router->push(u"/settings/notifications"_s);
        settle();
    }
    void TearDown() override
    {
        // The QML is cleared while the container and router still live; settling afterwards lets
        // leftover work run out before the members are destroyed.
        qml.clear();
        (void)korvo::testing::settleUntilQuiet();
    }
    // The first pass lets pending work start its transitions, the clock step makes them due, and
    // the last pass runs what became due. Each call moves the app's clock, so a test that compares
    // times must read "now" before the step that settles.
    void settle()
    {
        (void)korvo::testing::settleUntilQuiet();
        app.clock.advance(1000); // route and sheet transitions end
        (void)korvo::testing::settleUntilQuiet();
    }
    // The shown item with `name` whose title is `title` (any title when empty).
    [[nodiscard]] QQuickItem *find(const QString &title, const QString &prefix = u"settings-item-"_s) const
    {
        QQuickItem *found = nullptr;
        // A depth-first walk that takes the first match and skips the subtree of a hidden item. It
        // is a std::function because the lambda calls itself. The title must match exactly; null
        // means no such row is shown. Mute and un-mute rows replace each other, so look a row up
        // again after a change instead of keeping the pointer.
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (found || !item->isVisible())
                return;
            if (item->objectName().startsWith(prefix) && item->property("title").toString() == title)
                found = item;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(qml.window->contentItem());
        return found;
    }
    [[nodiscard]] QQuickItem *row(const QString &title) const { return find(title); }
    [[nodiscard]] QQuickItem *option(const QString &label) const { return find(label, u"mute-option-"_s); }
    bool tabTo(QQuickItem *target)
    {
        // The bound ends the search when Tab never reaches the target. A null target gives false,
        // and one already focused gets no key press. Each Tab settles, so the clock moves on by
        // 1000 per press, at most 60,000.
        for (int i = 0; i < 60 && target && !target->hasActiveFocus(); ++i) {
            QTest::keyClick(qml.window.get(), Qt::Key_Tab);
            settle();
        }
        return target && target->hasActiveFocus();
    }
    void key(Qt::Key key)
    {
        QTest::keyClick(qml.window.get(), key);
        settle();
    }
    // Empty when there is no host, no bar or only a hidden bar, so matching a sentence also proves
    // that the bar is showing.
    [[nodiscard]] QString snackText() const
    {
        auto *host = modal::ModalHost::of(qml.window->contentItem());
        QObject *bar = host ? host->snackBar() : nullptr;
        return bar && bar->property("visible").toBool() ? bar->property("text").toString() : QString();
    }
    // The "mutedUntil" of each PUT "/me/devices/mute" (null: un-mute).
    [[nodiscard]] QList<QJsonValue> mutes() const
    {
        QList<QJsonValue> sent;
        for (const auto &request : app.backend->requests()) {
            // A body without "mutedUntil" yields an undefined value, not a null one. isNull() on
            // an entry therefore proves that the key was sent with an explicit null.
            if (request.method == "PUT" && request.path == u"/me/devices/mute"_s)
                sent.append(QJsonDocument::fromJson(request.body).object().value(u"mutedUntil"_s));
        }
        return sent;
    }
    // The end of the mute in epoch seconds, as kept in this device's preferences; nullopt when
    // none is stored.
    [[nodiscard]] std::optional<qint64> storedSeconds() const
    {
        return app.preferences->getInt(deviceMutedUntilKey);
    }

    // Declared before `app`, whose initializer takes it. Members go in reverse order, so `qml` is
    // destroyed before the router and the container it was attached to.
    std::shared_ptr<korvo::testing::FakePushService> push = std::make_shared<korvo::testing::FakePushService>();
    korvo::testing::SignedInApp app{korvo::testing::signedInWith({{u"plant-a"_s, FlRole::manager}}), push};
    std::shared_ptr<routing::AppRouter> router;
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
};

} // namespace

TEST_F(NotificationsSectionUi, MuteByKeysAndByMouseThenUnmute)
{
    ASSERT_TRUE(qml.visibleItem(u"notify-push-card"_s)) << "the push alerts card";
    QQuickItem *muteRow = row(u"Mute for a while"_s);
    ASSERT_TRUE(muteRow);
    EXPECT_EQ(muteRow->property("subtitle").toString(), u"Silence alerts on this device for a set time"_s);
    EXPECT_FALSE(row(u"Un-mute notifications"_s));

    // Pressed with the pointer; the option chosen by keys.
    // "Now" is read when the sheet opens.
    const QDateTime opened = app.clock.nowUtc().toLocalTime();
    qml.click(muteRow);
    settle();
    ASSERT_TRUE(qml.visibleItem(u"mute-sheet"_s));
    QQuickItem *week = option(u"7 days"_s);
    ASSERT_TRUE(week);
    ASSERT_TRUE(tabTo(week));
    key(Qt::Key_Return);
    EXPECT_FALSE(qml.visibleItem(u"mute-sheet"_s));
    // Seven times 86,400 is 604,800 elapsed seconds from the opening, not seven calendar days, so
    // a daylight saving change in between would shift the wall-clock end.
    const qint64 weekEnd = opened.addSecs(7 * 86'400).toSecsSinceEpoch();
    // The size is asserted first because at() must not be called past the end of the list.
    ASSERT_EQ(mutes().size(), 1);
    EXPECT_EQ(mutes().at(0).toInteger(), weekEnd);
    EXPECT_EQ(storedSeconds(), weekEnd);
    EXPECT_FALSE(row(u"Mute for a while"_s));
    ASSERT_TRUE(row(u"Un-mute notifications"_s));
    EXPECT_EQ(row(u"Un-mute notifications"_s)->property("subtitle").toString(), u"Turn alerts back on now"_s);

    // Un-muted by keys.
    ASSERT_TRUE(tabTo(row(u"Un-mute notifications"_s)));
    key(Qt::Key_Return);
    ASSERT_EQ(mutes().size(), 2);
    EXPECT_TRUE(mutes().at(1).isNull());
    EXPECT_EQ(storedSeconds(), std::nullopt);
    ASSERT_TRUE(row(u"Mute for a while"_s));

    // Opened by keys; the option chosen with the pointer.
    ASSERT_TRUE(tabTo(row(u"Mute for a while"_s)));
    // Read after tabTo(), whose settles move the clock, and before Return opens the sheet. Taken
    // one line earlier, five Tabs would put it 5000 behind.
    const QDateTime reopened = app.clock.nowUtc().toLocalTime();
    key(Qt::Key_Return);
    ASSERT_TRUE(option(u"1 day"_s));
    qml.click(option(u"1 day"_s));
    settle();
    ASSERT_EQ(mutes().size(), 3);
    EXPECT_EQ(storedSeconds(), reopened.addSecs(86'400).toSecsSinceEpoch());
    // "Muted until " is 12 characters long; only this prefix is compared here, and the date picker
    // test checks the whole label.
    EXPECT_EQ(app.container->read(notificationsSummaryProvider).text.value_or(QString()).left(12), u"Muted until "_s);
}

TEST_F(NotificationsSectionUi, ARefusedUnmuteKeepsTheMuteAndSaysSo)
{
    qml.click(row(u"Mute for a while"_s));
    settle();
    ASSERT_TRUE(option(u"3 days"_s));
    qml.click(option(u"3 days"_s));
    settle();
    // Asserted to hold a value, so the comparison after the refusal can't pass with both sides
    // empty.
    const std::optional<qint64> muted = storedSeconds();
    ASSERT_TRUE(muted);

    // The "detail" of this body is the very sentence the snack bar must show.
    app.backend->on("PUT", u"/me/devices/mute"_s,
                    korvo::testing::always(409, R"({"detail":"This device was removed from your account."})"));
    qml.click(row(u"Un-mute notifications"_s));
    settle();
    EXPECT_EQ(snackText(), u"This device was removed from your account."_s);
    EXPECT_EQ(storedSeconds(), muted);
    EXPECT_TRUE(row(u"Un-mute notifications"_s));

    // Dismissing the sheet applies nothing.
    app.backend->on("PUT", u"/me/devices/mute"_s, korvo::testing::always(204));
    // Counted after the refusal. The un-mute that follows adds one; a mute sent by opening or
    // dismissing the sheet would make it two.
    const qsizetype sent = mutes().size();
    qml.click(row(u"Un-mute notifications"_s));
    settle();
    ASSERT_TRUE(row(u"Mute for a while"_s));
    qml.click(row(u"Mute for a while"_s));
    settle();
    ASSERT_TRUE(qml.visibleItem(u"mute-sheet"_s));
    key(Qt::Key_Escape);
    EXPECT_FALSE(qml.visibleItem(u"mute-sheet"_s));
    EXPECT_EQ(mutes().size(), sent + 1);
    EXPECT_EQ(storedSeconds(), std::nullopt);
}

TEST_F(NotificationsSectionUi, PickADateMutesUntilTheEndOfThatDay)
{
    const QDateTime opened = app.clock.nowUtc().toLocalTime();
    qml.click(row(u"Mute for a while"_s));
    settle();
    ASSERT_TRUE(qml.visibleItem(u"mute-pick-date"_s));
    EXPECT_EQ(qml.visibleItem(u"mute-pick-date"_s)->property("title").toString(), u"Pick a date\u2026"_s);

    // A dismissed picker leaves the sheet open.
    qml.click(u"mute-pick-date"_s);
    settle();
    ASSERT_TRUE(qml.visibleItem(u"korvo-date-picker-grid"_s));
    EXPECT_EQ(qml.visibleItem(u"korvo-date-picker-help"_s)->property("text").toString(), u"Mute until"_s);
    key(Qt::Key_Escape);
    EXPECT_FALSE(qml.visibleItem(u"korvo-date-picker-grid"_s));
    ASSERT_TRUE(qml.visibleItem(u"mute-sheet"_s));
    EXPECT_TRUE(mutes().isEmpty());

    // The picker starts a week ahead; one day later, chosen by keys.
    qml.click(u"mute-pick-date"_s);
    settle();
    ASSERT_TRUE(qml.visibleItem(u"korvo-date-picker-grid"_s));
    // Right moves from the preselected day, seven days ahead, to the eighth; Return accepts it and
    // closes both picker and sheet.
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    EXPECT_FALSE(qml.visibleItem(u"korvo-date-picker-grid"_s));
    EXPECT_FALSE(qml.visibleItem(u"mute-sheet"_s));
    // Calendar days and a local wall time, unlike the fixed options: opened on 10 March, the mute
    // ends on 18 March at 23:59:00 local time.
    const QDateTime end(opened.date().addDays(8), QTime(23, 59), Qt::LocalTime);
    ASSERT_EQ(mutes().size(), 1);
    EXPECT_EQ(mutes().at(0).toInteger(), end.toSecsSinceEpoch());
    EXPECT_EQ(storedSeconds(), end.toSecsSinceEpoch());
    EXPECT_EQ(app.container->read(notificationsSummaryProvider).text, u"Muted until "_s + muteUntilLabel(end));
}

TEST_F(NotificationsSectionUi, AFailedRegistrationSaysNotReceivingAndATapRetriesIt)
{
    // The server refuses this device; the card and the summary say so.
    app.backend->on("POST", u"/me/devices"_s, korvo::testing::always(500));
    // The future lets the test see when the sync has ended. isSettled() doesn't tell success from
    // failure; the card's text below does.
    auto failed = Future<void>::fromTask(app.container->read(deviceRegistrarProvider)->sync());
    settle();
    ASSERT_TRUE(failed.isSettled());
    QQuickItem *card = qml.visibleItem(u"notify-push-row"_s);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->property("value").toString(), u"Not receiving"_s);
    EXPECT_TRUE(card->property("attention").toBool());
    EXPECT_EQ(card->property("subtitle").toString(),
              u"Couldn't reach the server to register this device. Tap to retry."_s);
    // The spoken label joins the row's name and its subtitle, so the reason and the way to retry
    // are both read out.
    EXPECT_EQ(card->property("semanticLabel").toString(),
              u"Alert push notifications. Couldn't reach the server to register this device. Tap to retry."_s);
    EXPECT_TRUE(qml.visibleItem(u"notify-push-warning"_s));
    EXPECT_EQ(app.container->read(notificationsSummaryProvider), (SettingsSummary{u"Not receiving"_s, true}));
    // No test push without a registration.
    EXPECT_FALSE(qml.visibleItem(u"test-push-row"_s));

    // A tap registers again; now registered but never confirmed.
    app.backend->on("POST", u"/me/devices"_s, korvo::testing::always(204));
    // Counts afresh on each call. && binds tighter than ?:, so a request adds 1 only when both
    // method and path match.
    const auto posts = [&] {
        int n = 0;
        for (const auto &request : app.backend->requests())
            n += request.method == "POST" && request.path == u"/me/devices"_s ? 1 : 0;
        return n;
    };
    // The failed sync may already have posted, so only the difference across the tap is checked.
    const int before = posts();
    qml.click(card);
    settle();
    EXPECT_EQ(posts(), before + 1);
    // Looked up again, since the state change may have replaced the row.
    card = qml.visibleItem(u"notify-push-row"_s);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->property("value").toString(), u"Not confirmed"_s);
    EXPECT_TRUE(card->property("attention").toBool());
    // Unconfirmed still asks for attention, but the warning belongs to the failed registration and
    // goes away.
    EXPECT_FALSE(qml.visibleItem(u"notify-push-warning"_s));
    EXPECT_EQ(app.container->read(notificationsSummaryProvider), (SettingsSummary{u"Not confirmed"_s, true}));
    // Registered: the test-push row offers to prove it, under the status row.
    QQuickItem *test = qml.visibleItem(u"test-push-row"_s);
    ASSERT_TRUE(test);
    EXPECT_EQ(test->property("title").toString(), u"Send a test alert"_s);
    EXPECT_EQ(test->property("subtitle").toString(), u"Proves a push reaches and shows on this device"_s);
    // Both points are mapped to the scene because the rows may have different parents; y grows
    // downwards, so the greater one is lower.
    EXPECT_GT(test->mapToScene({0, 0}).y(), card->mapToScene({0, 0}).y());
}

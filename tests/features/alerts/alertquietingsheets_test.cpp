// The mute and shelve sheets as a person uses them: opened from a row's
// item, chips, option rows and the custom time by pointer and keys; what
// each choice sends, the refusals and failures as snack bars, the demo
// account, and unmuting.
#include "core/freshness/freshnessclock.h"
#include "core/kernel/container.h"
#include "core/network/appexception.h"
#include "data/alerts/alertmutekeys.h"
#include "data/alerts/alertmutes.h"
#include "data/alerts/alertsource.h"
#include "domain/session/actingas.h"
#include "domain/session/demosession.h"
#include "domain/session/sessiontoken.h"
#include "features/alerts/state/alertquieting.h"
#include "features/alerts/ui/alertquietingsheets.h"
#include "modal/modalshell.h"
#include "modalhost.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"
#include "ui/viewmodel/containerscope.h"
#include "session/viewingas.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QTest>
#include <QTimeZone>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Runs the quieting entry points of AlertQuieting inside a QML window, with both alert sources
// replaced by fakes that record what they are sent. A test opens a sheet through the fixture,
// picks a chip or a row, lets the work settle, and then compares the recorded calls, the shell's
// open routes and the snack bar text. The fakes, the fixed clock and the container are shared by
// the helpers and the providers, so a test that changes the fake's mute keys after SetUp has to
// invalidate the mute provider before the change shows.
struct MuteCall {
    QString kind; // "mute" or "unmute"
    AlertMuteScope scope;
    QString target;
    QDateTime until;
};

class FakeMutes final : public AlertMuteSource {
public:
    QCoro::Task<QSet<QString>> activeMutes() override
    {
        // Counting the reads lets a test tell a fresh read of the list from a value the provider
        // already held.
        ++reads;
        co_return QSet<QString>(keys);
    }
    QCoro::Task<> mute(AlertMuteScope scope, QString target, QDateTime until) override
    {
        // The call is recorded before the failure is thrown, so a failed attempt still shows up in
        // `calls`.
        calls.append({u"mute"_s, scope, target, until});
        if (failure)
            std::rethrow_exception(failure);
        // This statement is what makes the function a coroutine, so the exception above travels in
        // the returned task and surfaces where it is awaited, not at the call.
        co_return;
    }
    QCoro::Task<> unmute(AlertMuteScope scope, QString target) override
    {
        // Unmuting ignores `failure` and leaves `keys` as they are; a test that needs a shorter
        // list clears the keys itself.
        calls.append({u"unmute"_s, scope, target, {}});
        co_return;
    }
    QSet<QString> keys;
    QList<MuteCall> calls;
    int reads = 0;
    // Null means success. Once set, it is thrown again on each mute until the test changes it.
    std::exception_ptr failure;
};

// Records shelving by fingerprint and end time, and un-shelving by fingerprint alone. One
// `failure` serves both directions, and as in FakeMutes the attempt is recorded before it is
// thrown.
class FakeAlerts final : public AlertSource {
public:
    // The empty list means that a bare fingerprint can't be matched to an alert.
    QCoro::Task<QList<Alert>> activeAlerts() override { co_return QList<Alert>{}; }
    QCoro::Task<> acknowledge(QString) override { co_return; }
    QCoro::Task<> silence(Alert alert, std::optional<QString>, QDateTime until) override
    {
        shelved.append({alert.fingerprint, until});
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    QCoro::Task<> unsilence(Alert alert) override
    {
        unshelved.append(alert.fingerprint);
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    QList<std::pair<QString, QDateTime>> shelved;
    QStringList unshelved;
    std::exception_ptr failure;
};

// The alert name doubles as the target of a rule mute and the equipment label as the target of an
// equipment mute. Leaving the label out gives an alert with only the rule scope to offer.
Alert pumpAlert(bool withEquipment)
{
    Alert a;
    a.fingerprint = u"f1"_s;
    a.alertname = u"Pump vibration"_s;
    a.severity = AlertSeverity::critical;
    a.labels = {{u"alertname"_s, u"Pump vibration"_s}};
    if (withEquipment)
        a.labels.insert(u"equipment"_s, u"Pump P2"_s);
    return a;
}

// Owns the window, the fakes and the container for one test. SetUp attaches the container to the
// engine before the shell is shown, so QML finds the overridden providers from the start.
class QuietingSheets : public ::testing::Test {
protected:
    void SetUp() override
    {
        qml.settler = [] { korvo::testing::settleUntilQuiet(); };
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(alertMuteSourceProvider, std::shared_ptr<AlertMuteSource>(mutes)),
            overrideWithValue(alertSourceProvider, std::shared_ptr<AlertSource>(alerts)),
            overrideWithValue(freshnessClockProvider, std::function<QDateTime()>([this] { return now; })),
            overrideWithValue(sessionEmailProvider, std::optional<QString>(u"me@example.com"_s)),
        });
        attachContainer(&qml.engine, container.get());
        ASSERT_TRUE(shell.show(QSize(500, 800)));
        // Keep the mute list read, as the alert list does.
        mutesWatch = container->listen(myAlertMutesProvider, [](const AsyncValue<QSet<QString>> &) {});
        settle();
    }
    void TearDown() override
    {
        // The order matters: the subscription ends while its container is alive, the QML objects
        // go before the container they read from is detached and destroyed, and the last settle
        // lets work that is still queued finish.
        mutesWatch.close();
        qml.clear();
        attachContainer(&qml.engine, nullptr);
        container.reset();
        korvo::testing::settleUntilQuiet();
    }
    void settle() { korvo::testing::settleUntilQuiet(); }
    QQuickItem *branch() const { return shell.branch(); }
    QString snackText() const
    {
        // An empty string stands for no host, no bar or a hidden bar, so a test can assert that
        // nothing was shown without checking for null.
        auto *host = modal::ModalHost::of(branch());
        QObject *bar = host ? host->snackBar() : nullptr;
        return bar && bar->property("visible").toBool() ? bar->property("text").toString() : QString();
    }
    // Takes the entry point as a plain function pointer, so the mute and shelve sheets share one
    // path: wrap the alert in a QVariant, call, settle.
    void open(void (*entry)(QQuickItem *, const QVariant &), const Alert &alert)
    {
        entry(branch(), QVariant::fromValue(alert));
        settle();
    }
    void pressKey(Qt::Key key)
    {
        QTest::keyClick(qml.window.get(), key);
        settle();
    }
    // Tabs until the item named `name` has the active focus.
    bool tabTo(const QString &name)
    {
        // Focus is checked before Tab is pressed, so an item that already has it is found without
        // moving. The limit of twenty turns a missing item into a false result instead of an
        // endless loop.
        for (int i = 0; i < 20; ++i) {
            QQuickItem *focused = qml.window->activeFocusItem();
            if (focused && focused->objectName() == name)
                return true;
            pressKey(Qt::Key_Tab);
        }
        return false;
    }

    QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    // Built from `qml`, so it has to be declared after it.
    ModalShell shell{qml};
    std::shared_ptr<FakeMutes> mutes = std::make_shared<FakeMutes>();
    std::shared_ptr<FakeAlerts> alerts = std::make_shared<FakeAlerts>();
    // Half a minute before six in the evening, local time. The seconds matter: 17:59 already
    // counts as past, which the custom time test relies on.
    QDateTime now = QDateTime(QDate(2026, 6, 10), QTime(17, 59, 30)).toLocalTime();
    std::unique_ptr<ProviderContainer> container;
    Subscription mutesWatch;
};

} // namespace

TEST_F(QuietingSheets, MuteSheetByPointerWithTheEquipmentScope)
{
    open(AlertQuieting::showAlarmMuteSheet, pumpAlert(true));
    ASSERT_EQ(shell.routes().size(), 1);
    EXPECT_TRUE(qml.visibleItem(u"mute-scope-chips"_s));
    QQuickItem *title = qml.visibleItem(u"quiet-sheet-title"_s);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("text").toString(), u"Mute for you"_s);
    QQuickItem *equipmentChip = qml.visibleItem(u"mute-scope-equipment"_s);
    ASSERT_TRUE(equipmentChip);
    EXPECT_EQ(equipmentChip->property("label").toString(), u"All Pump P2"_s);
    EXPECT_FALSE(equipmentChip->property("selected").toBool());
    qml.picture(u"alerts-quieting"_s, u"mute-sheet-500-dark"_s, ds::AppearanceMode::dark);
    qml.picture(u"alerts-quieting"_s, u"mute-sheet-500-light"_s, ds::AppearanceMode::light);

    qml.click(equipmentChip);
    EXPECT_TRUE(equipmentChip->property("selected").toBool());
    EXPECT_FALSE(qml.visibleItem(u"mute-scope-rule"_s)->property("selected").toBool());

    // Taken after the sheet is open, so only reads caused by the choice count towards the
    // comparison below.
    const int readsBefore = mutes->reads;
    qml.click(u"quiet-option-3"_s); // "Until end of shift"
    settle();
    EXPECT_TRUE(shell.routes().isEmpty());
    ASSERT_EQ(mutes->calls.size(), 1);
    EXPECT_EQ(mutes->calls[0].kind, u"mute"_s);
    EXPECT_EQ(mutes->calls[0].scope, AlertMuteScope::equipment);
    EXPECT_EQ(mutes->calls[0].target, u"Pump P2"_s);
    EXPECT_EQ(mutes->calls[0].until, nextSixPm(now));
    EXPECT_GT(mutes->reads, readsBefore) << "the mute list reads again";
    EXPECT_TRUE(snackText().isEmpty());
}

TEST_F(QuietingSheets, MuteSheetByKeysWithoutEquipment)
{
    open(AlertQuieting::showAlarmMuteSheet, pumpAlert(false));
    ASSERT_EQ(shell.routes().size(), 1);
    EXPECT_FALSE(qml.visibleItem(u"mute-scope-chips"_s)) << "no equipment, no chips";
    ASSERT_TRUE(tabTo(u"quiet-option-1"_s));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(mutes->calls.size(), 1);
    EXPECT_EQ(mutes->calls[0].scope, AlertMuteScope::rule);
    EXPECT_EQ(mutes->calls[0].target, u"Pump vibration"_s);
    // Option indexes start at zero, and index 1 is four hours: 17:59:30 plus 14400 seconds is
    // 21:59:30.
    EXPECT_EQ(mutes->calls[0].until, now.addSecs(4 * 3600));

    // Space on a chip selects it.
    open(AlertQuieting::showAlarmMuteSheet, pumpAlert(true));
    ASSERT_TRUE(tabTo(u"mute-scope-equipment"_s));
    pressKey(Qt::Key_Space);
    EXPECT_TRUE(qml.visibleItem(u"mute-scope-equipment"_s)->property("selected").toBool());
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(shell.routes().isEmpty());
    EXPECT_EQ(mutes->calls.size(), 1) << "closed without a choice: nothing changes";
}

TEST_F(QuietingSheets, DemoAccountNeverOpensTheMuteSheet)
{
    // Set before opening, because the refusal is expected in place of the sheet and not after a
    // choice.
    container->read(demoSessionProvider.notifier()).set(true);
    open(AlertQuieting::showAlarmMuteSheet, pumpAlert(true));
    EXPECT_TRUE(shell.routes().isEmpty());
    EXPECT_EQ(snackText(), quiettexts::demoRefusal());
    EXPECT_TRUE(mutes->calls.isEmpty());
}

TEST_F(QuietingSheets, RefusalsAndFailuresEndInASnackBar)
{
    // Viewing as someone with actions off: the sheet opens, the refusal follows.
    container->read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"bo"_s, u"Bo Lind"_s));
    open(AlertQuieting::showAlarmMuteSheet, pumpAlert(true));
    ASSERT_EQ(shell.routes().size(), 1);
    qml.click(u"quiet-option-0"_s);
    settle();
    EXPECT_TRUE(mutes->calls.isEmpty()) << "refused before sending";
    EXPECT_TRUE(snackText().startsWith(u"You're viewing as Bo Lind"_s)) << snackText().toStdString();

    open(AlertQuieting::showShelveSheet, pumpAlert(true));
    qml.click(u"quiet-option-0"_s);
    settle();
    EXPECT_TRUE(alerts->shelved.isEmpty());
    EXPECT_TRUE(snackText().startsWith(u"You're viewing as Bo Lind"_s)) << snackText().toStdString();

    // Ends the viewing state, so the next choices get past the refusal and reach the fake, which
    // is now told to fail.
    container->read(actingAsProvider.notifier()).expire();
    settle();
    alerts->failure = std::make_exception_ptr(ApiException(u"API error: 500"_s, u"/silences"_s));
    open(AlertQuieting::showShelveSheet, pumpAlert(true));
    qml.click(u"quiet-option-0"_s);
    settle();
    // One entry although the request failed, because the fake records first. It also shows that
    // the refused attempt above sent nothing.
    EXPECT_EQ(alerts->shelved.size(), 1);
    EXPECT_EQ(snackText(), u"Couldn't shelve this alarm. You may not have permission."_s);
    AlertQuieting::unshelveAlert(branch(), QVariant::fromValue(pumpAlert(true)));
    settle();
    EXPECT_EQ(alerts->unshelved, QStringList{u"f1"_s});
    EXPECT_EQ(snackText(), u"Couldn't un-shelve this alarm. You may not have permission."_s);

    // Unlike the API error above, whose text is replaced by a fixed sentence, a conflict is
    // expected to show its own message.
    mutes->failure = std::make_exception_ptr(ConflictException(u"That has already changed."_s));
    open(AlertQuieting::showAlarmMuteSheet, pumpAlert(true));
    const int readsBefore = mutes->reads;
    qml.click(u"quiet-option-0"_s);
    settle();
    EXPECT_EQ(snackText(), u"That has already changed."_s);
    EXPECT_EQ(mutes->reads, readsBefore) << "no read after a failure";
}

TEST_F(QuietingSheets, UnmuteRemovesEveryKeyThatCoversTheAlert)
{
    mutes->keys = {alertMuteKey(AlertMuteScope::rule, u"Pump vibration"_s),
                   alertMuteKey(AlertMuteScope::equipment, u"Pump P2"_s)};
    // SetUp has already read an empty list, so the new keys only show after the provider is
    // invalidated and has read again.
    container->invalidate(myAlertMutesProvider);
    settle();
    ASSERT_EQ(container->read(myAlertMutesProvider).value().size(), 2);

    AlertQuieting::unmuteAlarmForMe(branch(), QVariant::fromValue(pumpAlert(true)));
    settle();
    ASSERT_EQ(mutes->calls.size(), 2);
    // The rule key goes first and the equipment key second; the checks depend on that order.
    EXPECT_EQ(mutes->calls[0].scope, AlertMuteScope::rule);
    EXPECT_EQ(mutes->calls[1].scope, AlertMuteScope::equipment);
    EXPECT_EQ(mutes->calls[1].target, u"Pump P2"_s);

    // Covered by neither: nothing sent, the list still reads again.
    mutes->keys.clear();
    container->invalidate(myAlertMutesProvider);
    settle();
    mutes->calls.clear();
    const int readsBefore = mutes->reads;
    AlertQuieting::unmuteAlarmForMe(branch(), QVariant::fromValue(pumpAlert(true)));
    settle();
    EXPECT_TRUE(mutes->calls.isEmpty());
    EXPECT_GT(mutes->reads, readsBefore);
}

TEST_F(QuietingSheets, ShelveSheetOptionsAndCustomTime)
{
    open(AlertQuieting::showShelveSheet, pumpAlert(true));
    ASSERT_EQ(shell.routes().size(), 1);
    QQuickItem *text = qml.visibleItem(u"quiet-sheet-text"_s);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->property("text").toString(), quiettexts::shelveText(u"Pump vibration"_s));
    qml.picture(u"alerts-quieting"_s, u"shelve-sheet-500-dark"_s, ds::AppearanceMode::dark);
    qml.picture(u"alerts-quieting"_s, u"shelve-sheet-500-light"_s, ds::AppearanceMode::light);

    // Custom time: the picker opens over the sheet; cancelling keeps the sheet.
    qml.click(u"quiet-option-custom"_s);
    settle();
    ASSERT_EQ(shell.routes().size(), 2);
    // The last route is the topmost one, here the picker, so dismissing it must leave the sheet's
    // own route in place.
    shell.routes().last()->dismiss();
    settle();
    ASSERT_EQ(shell.routes().size(), 1) << "the sheet stays";

    // The current minute: tomorrow at that time.
    ASSERT_TRUE(tabTo(u"quiet-option-custom"_s));
    pressKey(Qt::Key_Space);
    ASSERT_EQ(shell.routes().size(), 2);
    // Closing the picker's route with a QTime hands over the result directly, without working the
    // picker's controls.
    shell.routes().last()->close(QVariant::fromValue(QTime(17, 59)));
    settle();
    EXPECT_TRUE(shell.routes().isEmpty());
    ASSERT_EQ(alerts->shelved.size(), 1);
    // 17:59:00 is thirty seconds before the clock's 17:59:30, so the shelve must end on 11 June at
    // 17:59 and not on the 10th, where it would be over before it began.
    EXPECT_EQ(alerts->shelved[0].second, QDateTime(now.date().addDays(1), QTime(17, 59), now.timeZone()));

    // A preset row.
    open(AlertQuieting::showShelveSheet, pumpAlert(true));
    qml.click(u"quiet-option-0"_s);
    settle();
    ASSERT_EQ(alerts->shelved.size(), 2);
    // The first row is one hour from the clock, 18:59:30 the same day.
    EXPECT_EQ(alerts->shelved[1].second, now.addSecs(3600));
}

TEST_F(QuietingSheets, AFingerprintStandsForTheAlertInTheList)
{
    // Not in the active alerts: nothing opens.
    AlertQuieting::showShelveSheet(branch(), u"nope"_s);
    settle();
    EXPECT_TRUE(shell.routes().isEmpty());
}

// "Send a test alert" against a devices backend on loopback and a virtual
// clock: the phases a send goes through, which receipts count, the 20 s
// wait and the 30 s return to idle, the answers and what they do to the
// confirmation, refusals of every kind, and a row that leaves the screen
// while its test is on the way.
#include "clock/virtualclock.h"
#include "core/config/appconfig.h"
#include "core/config/configproviders.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/providers.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "core/push/devicepushstate.h"
#include "domain/session/actingas.h"
#include "features/admin/data/actingasinterceptor.h"
#include "features/notify/state/testpushrow.h"
#include "http/fakehttpserver.h"
#include "session/viewingas.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <stdexcept>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// showRow() hands out this id as the device's own and tpPath spells it again, so the two strings
// change together. With only one of them changed, a POST would miss both the scripted answer and
// the count in tests().
const QString tpDevice = u"dev-1"_s;
const QString tpPath = u"/me/devices/dev-1/test"_s;
const QByteArray tpAccepted = R"({"outcome":"accepted","message":"Sent."})";
const QString tpNeverArrived = u"The push service accepted it, but it never reached this device. Tap Send again; if it "
                               u"keeps happening, sign out and back in so this device registers afresh."_s;

// Runs a real HttpClient against a loopback server, with one virtual clock shared by the client
// and the container. A test calls showRow() first, scripts the answer with server.enqueue(), then
// drives the row through send(), receive() and advance(). Each of these settles before it returns,
// so an expectation after it reads a state that has come to rest.
class TestPushRowTest : public ::testing::Test {
protected:
    // The server listens before the client is built, because the client is given the base URL at
    // creation. The check is an EXPECT since a fatal ASSERT returns from its function, which a
    // constructor doesn't allow.
    TestPushRowTest()
    {
        clock->installAsDefault();
        EXPECT_TRUE(server.listen());
        http = HttpClient::create(server.baseUrl().toString(), {5'000, 5'000, 5'000}, {}, *clock);
    }
    // The row goes first, as it was built on a reference to the container. Held answers are
    // released only after that, and the last settle lets their requests finish while the clock,
    // server and client still exist. The null check covers a test that never called showRow().
    ~TestPushRowTest() override
    {
        row.reset();
        if (container)
            container->dispose();
        server.releaseHeld();
        (void)settleUntilQuiet();
    }

    // The container and a row on screen; `production` picks the stable channel.
    void showRow(bool production = false)
    {
        // http, deviceIdFails and the channel are read here, so a test that changes them does so
        // before it calls showRow().
        std::vector<Override> overrides{
            overrideWithValue(tolvanHttpProvider, http),
            overrideClock(clock),
            // The confirmation outlives the row, as the preference it is.
            overrideWithValue(preferencesProvider, std::make_shared<PreferenceStore>(prefsDir.filePath(u"prefs.ini"_s))),
            overrideWithValue(appConfigProvider,
                              production ? std::shared_ptr<const AppConfig>(std::make_shared<ProdConfig>())
                                         : std::shared_ptr<const AppConfig>(std::make_shared<FixedConfig>(
                                               server.baseUrl().toString(), u"p"_s, u"t"_s, u"s"_s))),
        };
        if (deviceIdFails)
            overrides.push_back(overrideWith(thisDeviceIdProvider, [](Ref) -> QCoro::Task<QString> {
                throw std::runtime_error("no preference store");
                // Not reached, but the co_return is what makes this lambda a coroutine: the throw
                // above is kept in the returned task and met by whoever awaits it, not by the call
                // itself.
                co_return QString();
            }));
        else
            overrides.push_back(overrideWithValue(thisDeviceIdProvider, tpDevice));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        row = std::make_unique<TestPushRowState>(*container);
    }
    // Goes as far as the answer at hand allows. A test that wants to see the sending phase holds
    // the server's answers and calls row->send() itself.
    void send()
    {
        row->send();
        (void)settleUntilQuiet();
    }
    // Stands in for the arrival of a push by recording a receipt in the container state the row is
    // matched against. An empty id is a push that names no device.
    void receive(const QString &deviceId)
    {
        container->read(pushTestReceiptProvider.notifier()).record(deviceId);
        (void)settleUntilQuiet();
    }
    // Moves virtual time, then lets the work of the timers that came due run, so the 20 s and 30 s
    // limits cost no real time.
    void advance(qint64 ms)
    {
        clock->advance(ms);
        (void)settleUntilQuiet();
    }
    // Changes the stored confirmation without going through the row, to give a test its starting
    // point. It needs showRow() first, since the container is null until then.
    void setConfirmed(bool on)
    {
        if (on)
            container->read(pushConfirmedProvider.notifier()).confirm();
        else
            container->read(pushConfirmedProvider.notifier()).reset();
    }
    // Reads the container and not the row, so it still works after row.reset(). phase() goes
    // through the row and must not be called then.
    [[nodiscard]] bool confirmed() const { return container->read(pushConfirmedProvider); }
    [[nodiscard]] TestPushPhase phase() const { return row->phase(); }
    // Counts the POSTs that reached the server, including those whose answer is still held, which
    // is why a test can wait on it in the middle of a send.
    [[nodiscard]] int tests() const
    {
        int n = 0;
        // && binds tighter than ?:, so a request adds 1 only when both its method and its path
        // match.
        for (const RecordedRequest &r : server.requests())
            n += r.method == "POST" && r.path == tpPath ? 1 : 0;
        return n;
    }
    // Sent and accepted, then the push arrives: the row asks.
    void reachAsking()
    {
        server.enqueue("POST", tpPath, answer(200, tpAccepted));
        send();
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_EQ(phase(), TestPushPhase::waiting);
        receive(tpDevice);
        ASSERT_EQ(phase(), TestPushPhase::asking);
    }

    // The members stand in order of dependence. C++ destroys them in reverse, so the row and the
    // container go before the client, the server, the preference folder and the clock they were
    // built with.
    std::shared_ptr<VirtualClock> clock =
        std::make_shared<VirtualClock>(QDateTime(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC));
    // A fresh folder for each test, so a confirmation stored by one is not there when the next one
    // starts.
    QTemporaryDir prefsDir;
    FakeHttpServer server;
    std::shared_ptr<HttpClient> http;
    bool deviceIdFails = false;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<TestPushRowState> row;
};

} // namespace

// testPushFace() is checked by itself, with no container, clock or server. The stored confirmation
// changes the words of the two idle rows, while the three phases that put guidance or an error
// below leave the subtitle empty.
TEST(TestPushFaceTest, EachPhaseShowsItsSubtitleTrailingTapAndRows)
{
    struct Case {
        TestPushPhase phase;
        bool confirmed;
        std::optional<QString> refusal;
        // The expected faces are positional: subtitle, spinner, tappable, what goes below, error
        // text. So "true, false" after a subtitle means a spinner on a row that can't be tapped.
        TestPushFace face;
    };
    const QString couldNot = u"Couldn't send a test from this device. Try again."_s;
    // The last three entries are the ways a refusal can carry its text: given, absent and blank.
    // Absent and two spaces both fall back to couldNot, so the error is not left empty.
    const Case cases[] = {
        {TestPushPhase::idle, false, {}, {u"Proves a push reaches and shows on this device"_s, false, true, TestPushBelow::nothing, {}}},
        {TestPushPhase::idle, true, {}, {u"Confirmed on this device · send another"_s, false, true, TestPushBelow::nothing, {}}},
        {TestPushPhase::sending, true, {}, {u"Sending…"_s, true, false, TestPushBelow::nothing, {}}},
        {TestPushPhase::waiting, false, {}, {u"Sent — waiting for it to arrive on this device…"_s, true, false, TestPushBelow::nothing, {}}},
        {TestPushPhase::asking, false, {}, {u"Did a notification just appear on this device?"_s, false, false, TestPushBelow::answers, {}}},
        {TestPushPhase::confirmed, true, {}, {u"Confirmed: push shows on this device."_s, false, true, TestPushBelow::nothing, {}}},
        {TestPushPhase::notSeen, false, {}, {{}, false, true, TestPushBelow::guidance, {}}},
        {TestPushPhase::notReceived, false, {}, {{}, false, true, TestPushBelow::error, tpNeverArrived}},
        {TestPushPhase::refused, false, u"Notifications are off on this device."_s,
         {{}, false, true, TestPushBelow::error, u"Notifications are off on this device."_s}},
        {TestPushPhase::refused, false, std::nullopt, {{}, false, true, TestPushBelow::error, couldNot}},
        {TestPushPhase::refused, false, u"  "_s, {{}, false, true, TestPushBelow::error, couldNot}},
    };
    for (const Case &c : cases) {
        const TestPushFace face = testPushFace(c.phase, c.confirmed, c.refusal);
        // The phase prints as its number. The three refused entries get the same label, so tell
        // them apart by the error text in the failure.
        const std::string what = std::to_string(int(c.phase)) + (c.confirmed ? " confirmed" : "");
        EXPECT_EQ(face.subtitle, c.face.subtitle) << what;
        EXPECT_EQ(face.spinner, c.face.spinner) << what;
        EXPECT_EQ(face.tappable, c.face.tappable) << what;
        EXPECT_EQ(face.below, c.face.below) << what;
        EXPECT_EQ(face.errorText, c.face.errorText) << what;
    }
}

// A receipt matches when its sequence is above the baseline and its device id is either empty or
// equal to this device's. Both parts are needed: number 4 over baseline 3 is new, yet fails when
// it names dev-2.
TEST(TestPushFaceTest, ReceiptsMatchOnlyANewSequenceForThisOrNoDevice)
{
    struct Case {
        std::optional<TestReceipt> receipt;
        // The sequence already reached when the send began. The comparison is strict: 3 over 3 is
        // an old receipt, 4 over 3 a new one.
        int baseline;
        std::optional<QString> device;
        bool matches;
    };
    const Case cases[] = {
        {std::nullopt, 0, tpDevice, false},
        {TestReceipt{tpDevice, 3}, 3, tpDevice, false}, // an earlier test
        {TestReceipt{tpDevice, 2}, 3, tpDevice, false},
        {TestReceipt{tpDevice, 4}, 3, tpDevice, true},
        {TestReceipt{u"dev-2"_s, 4}, 3, tpDevice, false},
        {TestReceipt{QString(), 4}, 3, tpDevice, true}, // no device named: any device
        {TestReceipt{QString(), 1}, 0, std::nullopt, true},
        {TestReceipt{tpDevice, 1}, 0, std::nullopt, false}, // no id kept: only an unnamed receipt counts
    };
    for (const Case &c : cases)
        EXPECT_EQ(testReceiptMatches(c.receipt, c.baseline, c.device), c.matches)
            << (c.receipt ? c.receipt->deviceId.toStdString() + " #" + std::to_string(c.receipt->sequence) : "none")
            << " over " << c.baseline;
}

TEST(TestPushFaceTest, TheGuidanceNumbersTheStepsOfTheChannel)
{
    const TestPushGuidance beta = testPushGuidance(true);
    EXPECT_EQ(beta.title, u"Windows is not showing Fernlo Beta notifications."_s);
    EXPECT_EQ(beta.lines, (QStringList{u"1. Open Settings, then System, then Notifications."_s,
                                       u"2. Turn on Notifications."_s,
                                       u"3. Find Fernlo Beta in the list and turn it on."_s,
                                       u"4. If Do not disturb is on, turn it off."_s,
                                       u"5. Come back here and tap Send again."_s}));
    // The name of the app stands in the title and in step 3, so these two are enough to tell the
    // channels apart. value(2) gives an empty string when the list is too short, which fails the
    // comparison without reading past the end.
    const TestPushGuidance stable = testPushGuidance(false);
    EXPECT_EQ(stable.title, u"Windows is not showing Fernlo notifications."_s);
    EXPECT_EQ(stable.lines.value(2), u"3. Find Fernlo in the list and turn it on."_s);
}

// The push comes while the backend still answers: no wait at all.
TEST_F(TestPushRowTest, APushBeforeTheAnswerGoesFromSendingToAsking)
{
    showRow();
    server.enqueue("POST", tpPath, answer(200, tpAccepted));
    // Set before the send, or the answer could be back before the sending phase is looked at.
    server.setHoldAnswers(true);
    row->send();
    // The request crosses a real socket, which the virtual clock doesn't drive, so the test waits
    // until the server has it.
    ASSERT_TRUE(waitUntil([&] { return tests() == 1; }, u"the test request"_s));
    EXPECT_EQ(phase(), TestPushPhase::sending);
    EXPECT_EQ(row->face().subtitle, u"Sending…"_s);
    EXPECT_TRUE(row->face().spinner);

    row->send();
    // This receipt is the first one, newer than the baseline of the send, so it matches already.
    // The phase still holds, because only an accepted answer may lead to the question.
    receive(tpDevice);
    EXPECT_EQ(phase(), TestPushPhase::sending) << "the receipt waits for the answer";

    server.setHoldAnswers(false);
    server.releaseHeld();
    (void)settleUntilQuiet();
    EXPECT_EQ(phase(), TestPushPhase::asking);
    EXPECT_EQ(tests(), 1) << "a tap while sending sends nothing more";
    const RecordedRequest sent = server.requests().constFirst();
    // The path alone names the device.
    EXPECT_TRUE(sent.body.isEmpty());

    // 60 s is past both the 20 s wait and the 30 s return to idle, so a timer started by mistake
    // would show here as another phase.
    advance(60'000);
    EXPECT_EQ(phase(), TestPushPhase::asking) << "no wait was started";
}

// Only a receipt newer than the send, and for this device or none, counts.
TEST_F(TestPushRowTest, AnOldOrForeignReceiptDoesNotCountAndAnUnnamedOneDoes)
{
    showRow();
    receive(tpDevice); // an earlier test, #1
    server.enqueue("POST", tpPath, answer(200, tpAccepted));
    send();
    EXPECT_EQ(phase(), TestPushPhase::waiting) << "receipt #1 is the baseline";
    EXPECT_EQ(row->face().subtitle, u"Sent — waiting for it to arrive on this device…"_s);

    // This receipt and the unnamed one after it both come later than the baseline, so the device
    // id alone decides between them.
    receive(u"dev-2"_s);
    EXPECT_EQ(phase(), TestPushPhase::waiting) << "another device's receipt";
    receive(QString());
    EXPECT_EQ(phase(), TestPushPhase::asking) << "a receipt without a device id counts";

    // A wait timer still running would fire within this step and turn the question into
    // notReceived.
    advance(TestPushRowState::waitingMs + 1);
    EXPECT_EQ(phase(), TestPushPhase::asking) << "the wait ended with the receipt";
}

TEST_F(TestPushRowTest, TwentySecondsWithoutThePushIsNotReceivedAndClearsTheConfirmation)
{
    showRow();
    // Set first, so that the false at the end shows the timeout cleared it; without this line it
    // would have been false all along.
    setConfirmed(true);
    server.enqueue("POST", tpPath, answer(200, tpAccepted));
    send();
    ASSERT_EQ(phase(), TestPushPhase::waiting);
    // Stops at 19 999 ms. The single millisecond further down reaches 20 000, where the wait ends
    // exactly, not one tick later.
    advance(TestPushRowState::waitingMs - 1);
    EXPECT_EQ(phase(), TestPushPhase::waiting);
    EXPECT_TRUE(confirmed());

    advance(1);
    EXPECT_EQ(phase(), TestPushPhase::notReceived);
    EXPECT_FALSE(confirmed());
    EXPECT_EQ(row->face().errorText, tpNeverArrived);
    EXPECT_TRUE(row->face().tappable);

    receive(tpDevice);
    // Five minutes is well past the 30 s after which a refusal returns to idle; notReceived has no
    // such return and stays until the next tap.
    advance(5 * 60'000);
    EXPECT_EQ(phase(), TestPushPhase::notReceived) << "a late receipt and time change nothing";

    // The late receipt above is part of the new baseline. If it still counted, this send would go
    // straight to asking and not to waiting.
    server.enqueue("POST", tpPath, answer(200, tpAccepted));
    send();
    EXPECT_EQ(phase(), TestPushPhase::waiting) << "a tap sends again";
}

TEST_F(TestPushRowTest, RefusalsShowTheirTextThenReturnToIdle)
{
    struct Case {
        const char *what;
        ScriptedResponse response;
        QString shown;
    };
    const QString couldNot = u"Couldn't send a test from this device. Try again."_s;
    // A 200 whose outcome is not "accepted" is a refusal too. The wait of 12.7 s is shown as 12,
    // with the fraction dropped, and the message with spaces around it is shown trimmed. An
    // outcome of the wrong type gives the row's own sentence, not a piece of the answer.
    const Case cases[] = {
        {"not accepted", answer(200, R"({"outcome":"notifications_off","message":"Notifications are off."})"),
         u"Notifications are off."_s},
        {"not accepted, no message", answer(200, R"({"outcome":"unregistered"})"),
         u"The server didn't say what happened to the test."_s},
        {"too soon", answer(429, R"({"detail":{"code":"too_soon","retryAfterSeconds":12.7}})"),
         u"A test was just sent to this device. Try again in 12 s."_s},
        {"refused with a message", answer(400, R"({"detail":{"code":"no_channel","message":" No push channel. "}})"),
         u"No push channel."_s},
        {"malformed answer", answer(200, R"({"outcome":7})"), couldNot},
    };
    // One row runs through all the cases, so each also shows that no text is left over from the
    // one before.
    showRow();
    for (const Case &c : cases) {
        server.enqueue("POST", tpPath, c.response);
        send();
        EXPECT_EQ(phase(), TestPushPhase::refused) << c.what;
        EXPECT_EQ(row->face().errorText, c.shown) << c.what;
        EXPECT_TRUE(row->face().tappable) << c.what;
        // 29 999 ms still shows the refusal; the next millisecond makes 30 000 and takes away both
        // the phase and its text.
        advance(TestPushRowState::resetMs - 1);
        EXPECT_EQ(phase(), TestPushPhase::refused) << c.what;
        advance(1);
        EXPECT_EQ(phase(), TestPushPhase::idle) << c.what;
        EXPECT_FALSE(row->refusal()) << c.what;
    }
    // Five cases make five POSTs; a resend after the 429, for example, would make six.
    EXPECT_EQ(tests(), int(std::size(cases))) << "each send went once, never again by itself";

    // No answer at all (offline): the row's own sentence.
    server.close();
    send();
    EXPECT_EQ(phase(), TestPushPhase::refused);
    EXPECT_EQ(row->face().errorText, couldNot);
}

TEST_F(TestPushRowTest, AnUnreadableDeviceIdSendsNothing)
{
    deviceIdFails = true;
    showRow();
    send();
    EXPECT_EQ(phase(), TestPushPhase::refused);
    EXPECT_EQ(row->face().errorText, u"Couldn't send a test from this device. Try again."_s);
    // The id is part of the path, so when reading it fails there is no request to make. The
    // failure ends as a refusal the user sees, not as an exception out of send().
    EXPECT_EQ(tests(), 0);
}

TEST_F(TestPushRowTest, YesConfirmsForThirtySecondsThenIdleSaysConfirmed)
{
    showRow();
    reachAsking();
    EXPECT_TRUE(row->face().below == TestPushBelow::answers);
    EXPECT_FALSE(row->face().tappable) << "the row itself is off while it asks";

    // The answer takes effect at once: the phase and the stored confirmation are read with no
    // settle in between.
    row->sawIt();
    EXPECT_EQ(phase(), TestPushPhase::confirmed);
    EXPECT_TRUE(confirmed());
    EXPECT_EQ(row->face().subtitle, u"Confirmed: push shows on this device."_s);
    advance(TestPushRowState::resetMs - 1);
    EXPECT_EQ(phase(), TestPushPhase::confirmed);
    advance(1);
    EXPECT_EQ(phase(), TestPushPhase::idle);
    EXPECT_EQ(row->face().subtitle, u"Confirmed on this device · send another"_s);

    // The "no" comes last on purpose of the check below: had it counted while idle, the
    // confirmation would be gone.
    row->sawIt();
    row->didNotSeeIt();
    EXPECT_EQ(phase(), TestPushPhase::idle) << "answers count only while the row asks";
    EXPECT_TRUE(confirmed());
}

TEST_F(TestPushRowTest, NoShowsTheGuidanceUntilTheNextSend)
{
    showRow(/*production=*/true);
    // Sending and getting an accepted answer leave this alone, so the false further down is the
    // work of didNotSeeIt().
    setConfirmed(true);
    reachAsking();
    row->didNotSeeIt();
    EXPECT_EQ(phase(), TestPushPhase::notSeen);
    EXPECT_FALSE(confirmed()) << "the section's summary turns to not confirmed";
    EXPECT_EQ(row->face().below, TestPushBelow::guidance);
    EXPECT_EQ(row->guidance().title, u"Windows is not showing Fernlo notifications."_s);
    EXPECT_EQ(row->guidance().lines.size(), 5);

    advance(10 * 60'000);
    EXPECT_EQ(phase(), TestPushPhase::notSeen) << "it stays past 30 s";

    server.enqueue("POST", tpPath, answer(200, tpAccepted));
    send();
    EXPECT_EQ(phase(), TestPushPhase::waiting);
    receive(tpDevice);
    EXPECT_EQ(phase(), TestPushPhase::asking) << "the second test has its own baseline";
}

// Leaving the settings while the test is on its way: no timer fires later,
// the confirmation stays, and a late answer is dropped.
TEST_F(TestPushRowTest, ARowThatLeavesCancelsItsTimersAndLeavesTheConfirmationAlone)
{
    showRow();
    setConfirmed(true);
    server.enqueue("POST", tpPath, answer(200, tpAccepted));
    send();
    ASSERT_EQ(phase(), TestPushPhase::waiting);
    // Destroying the row has to cancel its wait. The 60 s below run well past the 20 s limit, and
    // a timer left over would clear the confirmation just as a real timeout does.
    row.reset();
    advance(TestPushRowState::waitingMs * 3);
    EXPECT_TRUE(confirmed());

    // Gone while the backend answers.
    row = std::make_unique<TestPushRowState>(*container);
    server.enqueue("POST", tpPath, answer(200, R"({"outcome":"failed","message":"WNS said no"})"));
    server.setHoldAnswers(true);
    row->send();
    // tests() counts over the whole fixture, and the first row's send is already 1.
    ASSERT_TRUE(waitUntil([&] { return tests() == 2; }, u"the second test request"_s));
    // The answer now comes back to a send whose row is gone, so whatever resumes must not reach
    // into the row or start its 30 s timer.
    row.reset();
    server.setHoldAnswers(false);
    server.releaseHeld();
    advance(TestPushRowState::resetMs * 2);
    EXPECT_TRUE(confirmed());
}

// A super admin views the app as someone else: the test still goes as the
// signed-in user's own, and the session ending while the row waits leaves
// the wait, the receipt and the answer to this device.
TEST_F(TestPushRowTest, AViewAsSessionNeitherCarriesTheTestNorDisturbsTheWait)
{
    // Replaces the fixture's client, which has no interceptors, before showRow() passes it to the
    // container. The container is still null here; that is fine because the lambda reads it
    // through this when it is called, not when it is made.
    http = HttpClient::create(server.baseUrl().toString(), {5'000, 5'000, 5'000},
                              {actingAsInterceptor([this] { return container->read(actingAsProvider); }, [] {})},
                              *clock);
    showRow();
    container->read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"ben"_s, u"Ben"_s, false));
    (void)settleUntilQuiet();

    server.enqueue("POST", tpPath, answer(200, tpAccepted));
    send();
    ASSERT_EQ(phase(), TestPushPhase::waiting);
    ASSERT_EQ(tests(), 1);
    // The interceptor is installed and a session is on, so the missing header says something about
    // this request; with the plain client it would be missing anyway.
    EXPECT_FALSE(server.requests().constLast().headers.contains("x-acting-as")) << "the actor's own request";

    // Ends the session in the middle of the wait. The row has to keep its baseline and device id
    // through this, since the receipt below is matched against them.
    container->read(actingAsProvider.notifier()).expire();
    (void)settleUntilQuiet();
    EXPECT_EQ(phase(), TestPushPhase::waiting);
    receive(tpDevice);
    EXPECT_EQ(phase(), TestPushPhase::asking);
    row->sawIt();
    EXPECT_TRUE(confirmed());
}

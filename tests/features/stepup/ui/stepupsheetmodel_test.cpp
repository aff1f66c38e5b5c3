// The step-up sheet's flows against a fake backend: the offered ways, the
// push wait and its poll, code entry endings and closing.
#include "features/stepup/ui/stepupsheetmodel.h"
#include "stepupuifixture.h"

#include <QSignalSpy>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Stage = StepUpSheetModel::Stage;

namespace {

// Three ways and so three rows, one of them a push to three devices. No passkey is offered, which
// keeps the bridge out of the tests that use this challenge.
const char *kAllWays = R"({"challenge_id": "ch-1", "rungs": {
    "push": {"devices": [{"label": "Ada's laptop"}, {"label": "Control room"}, {"label": "Tablet"}]},
    "sms": {"available": true, "masked": "•••• 42"},
    "email": {"masked": "a•••@plant.example"}}})";

// Wraps a code in the "detail" object in which the backend reports a refusal.
const QByteArray kEndingBody(const char *code) { return QByteArray(R"({"detail": {"code": ")") + code + "\"}}"; }

// The model does not close anything itself. It emits closeWith with a result or dismissRequested
// without one, and the two spies tell the tests which of them happened.
class Sheet : public StepUpUiFixture {
protected:
    void open(const char *challengeJson)
    {
        model = std::make_unique<StepUpSheetModel>();
        model->setChallenge(StepUpChallenge::fromJson(json(challengeJson)));
        // Both spies listen before the model is attached, so a signal sent during the start is not
        // missed. They are made anew with each sheet, so result() speaks of the current one.
        closed = std::make_unique<QSignalSpy>(model.get(), &StepUpSheetModel::closeWith);
        dismissed = std::make_unique<QSignalSpy>(model.get(), &StepUpSheetModel::dismissRequested);
        model->attachTo(*container);
        settle();
    }
    // The push stage, polling, after a push answered with `sent`.
    void waitForPush(const QByteArray &pushAnswer = R"({"sent": 3})")
    {
        // Replaces the push answer only. A test sets the status answer itself, before the clock
        // reaches the first poll 2 s later.
        server.on("POST", u"/stepup/ch-1/push"_s, always(200, pushAnswer));
        model->choose(int(StepUpRung::push));
        ASSERT_TRUE(waitUntil([&] { return model->stage() == Stage::Push; }, u"model->stage() == Stage::Push"_s));
        ASSERT_TRUE(model->polling());
    }
    // Moves to the next poll and lets its answer arrive.
    void pollOnce()
    {
        // Counted before the clock moves, so that the wait below sees this poll and not an earlier
        // one.
        const int before = requestsTo("GET", u"/stepup/ch-1/status"_s);
        clock.advance(2000);
        // This wait ends when the request has reached the server, which is before the model has
        // its answer; the settling afterwards lets that in. Tests that need the effect of the
        // answer wait for it once more.
        ASSERT_TRUE(waitUntil([&] { return requestsTo("GET", u"/stepup/ch-1/status"_s) > before; },
                              u"requestsTo(GET, /stepup/ch-1/status) > before"_s));
        settle();
    }
    // The code stage after an SMS code was sent.
    void enterCode()
    {
        // The challenge opened before must offer SMS for this to work.
        server.on("POST", u"/stepup/ch-1/code/send"_s,
                  always(200, R"({"sent": true, "masked": "•••• 42", "resend_after_s": 30})"));
        model->choose(int(StepUpRung::sms));
        ASSERT_TRUE(waitUntil([&] { return model->stage() == Stage::Code; }, u"model->stage() == Stage::Code"_s));
    }
    // Runs the code entry's verify as the body does: the failure it would show, if any.
    std::exception_ptr verify(const QString &code)
    {
        // Null means that the sheet dealt with the outcome itself, be it success or an ending such
        // as a failed dispatch. An exception is what the sheet leaves for the code entry to show.
        try {
            korvo::testing::runTask(model->verify(code));
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }
    // An empty map stands for a sheet that has not closed with a result, so tests of that case
    // also check the spy.
    [[nodiscard]] QVariantMap result() const { return closed->isEmpty() ? QVariantMap() : closed->first().first().toMap(); }

    std::unique_ptr<StepUpSheetModel> model;
    std::unique_ptr<QSignalSpy> closed;
    std::unique_ptr<QSignalSpy> dismissed;
};

} // namespace

TEST_F(Sheet, NothingOfferedSaysSoAndOnlyCancels)
{
    // The "rungs" object is missing altogether, which must count as no way offered and not as an
    // error.
    open(R"({"challenge_id": "ch-1"})");
    EXPECT_TRUE(model->rows().isEmpty());
    EXPECT_EQ(model->headline(),
              u"There is no way to verify you on this device right now. Set up a passkey or a mobile number in "
              u"Settings › Sign-in & verification."_s);
    EXPECT_EQ(model->closeLabel(), u"Cancel"_s);
    model->cancel();
    // Cancelling asks to be dismissed and sends no result, so the caller cannot take it for a
    // verification.
    EXPECT_EQ(dismissed->size(), 1);
    EXPECT_TRUE(closed->isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(Sheet, PasskeyRowFollowsTheBridgeWhichIsAskedOnlyWhenOffered)
{
    open(kAllWays);
    // Without a passkey among the ways there is no reason to ask the platform, and no such row
    // appears.
    EXPECT_EQ(bridge->availabilityAsked, 0);
    EXPECT_EQ(model->rows().first().title, u"Approve on another device"_s);

    bridge->available = true;
    open(R"({"challenge_id": "ch-1", "rungs": {"passkey": {"options": {"challenge": "abc"}}}})");
    // The bridge counts over both sheets, so 1 means that the first did not ask and the second
    // asked once.
    EXPECT_EQ(bridge->availabilityAsked, 1);
    ASSERT_EQ(model->rows().size(), 1);
    EXPECT_EQ(model->rows().first().title, u"Use Windows Hello"_s);

    // A dismissed platform prompt returns to the list without a message.
    bridge->ceremony = []() -> QJsonObject { throw PasskeyCancelledException(); };
    model->choose(int(StepUpRung::passkey));
    ASSERT_TRUE(waitUntil([&] { return !model->busy(); }, u"!model->busy()"_s));
    EXPECT_EQ(model->stage(), Stage::Choose);
    EXPECT_EQ(model->errorText(), QString());
    // The passkey options came with the challenge, so nothing is requested before the prompt, and
    // a dismissed prompt leaves nothing to send.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(Sheet, PushNamesTheDevicesAskedAndPollsEveryTwoSeconds)
{
    open(R"({"challenge_id": "ch-1", "rungs": {"push": {"devices": [{"label": "Ada's laptop"}]}}})");
    // A single device is named. Several are counted, as the "3 devices" further down shows.
    EXPECT_EQ(model->rows().first().subtitle, u"Ada's laptop"_s);
    server.on("GET", u"/stepup/ch-1/status"_s, always(200, R"({"status": "pending"})"));
    waitForPush(R"({"sent": 1})");
    EXPECT_EQ(model->pushText(),
              u"We asked your other device to approve this. Open the notification there and approve it."_s);
    EXPECT_EQ(requestsTo("GET", u"/stepup/ch-1/status"_s), 0); // the first poll comes 2 s later
    // Each call moves the clock by 2000 ms, so two calls make two requests. A pending answer
    // changes nothing, and the sheet stays in the push stage.
    pollOnce();
    pollOnce();
    EXPECT_EQ(requestsTo("GET", u"/stepup/ch-1/status"_s), 2);
    EXPECT_EQ(model->stage(), Stage::Push);

    // Cancel stops waiting.
    model->cancelPush();
    EXPECT_FALSE(model->polling());
    EXPECT_EQ(model->stage(), Stage::Choose);

    open(kAllWays);
    EXPECT_EQ(model->rows()[0].subtitle, u"3 devices"_s);
    waitForPush(R"({"sent": 3})");
    EXPECT_EQ(model->pushText(), u"We asked your other devices (3) to approve this. Open the notification on one "
                                 u"of them and approve it."_s);
}

TEST_F(Sheet, PollOutcomes)
{
    // Denied: back to the list with the other ways still usable.
    open(kAllWays);
    // A poll answer decides how the wait ends. The four cases cover going back to the list, ending
    // for good, closing with a result and simply carrying on.
    server.on("GET", u"/stepup/ch-1/status"_s, always(200, R"({"status": "denied"})"));
    waitForPush();
    pollOnce();
    ASSERT_TRUE(waitUntil([&] { return model->stage() == Stage::Choose; }, u"model->stage() == Stage::Choose"_s));
    EXPECT_EQ(model->errorText(), u"Denied on your other device."_s);
    EXPECT_FALSE(model->ended());
    EXPECT_FALSE(model->polling());
    // Push is still among the three rows, so even the way that was denied can be tried again.
    EXPECT_EQ(model->rows().size(), 3);

    // Expired: ended, only Close.
    open(kAllWays);
    server.on("GET", u"/stepup/ch-1/status"_s, always(200, R"({"status": "expired"})"));
    waitForPush();
    pollOnce();
    ASSERT_TRUE(waitUntil([&] { return model->ended(); }, u"model->ended()"_s));
    // An expired challenge cannot be met in any way, so the list is emptied; a denial leaves the
    // list standing.
    EXPECT_TRUE(model->rows().isEmpty());
    EXPECT_EQ(model->errorText(), u"This verification expired. Start again."_s);
    EXPECT_EQ(model->headline(), u"This verification can't be used any more. Close this and start again."_s);
    EXPECT_EQ(model->closeLabel(), u"Close"_s);

    // Consumed counts as verified: closes with the result.
    open(kAllWays);
    server.on("GET", u"/stepup/ch-1/status"_s, always(200, R"({"status": "consumed", "run_id": "run-9"})"));
    waitForPush();
    pollOnce();
    ASSERT_TRUE(waitUntil([&] { return closed->size() == 1; }, u"closed->size() == 1"_s));
    // The run id comes from the status answer, since the challenge carries none.
    EXPECT_EQ(result(), (QVariantMap{{u"challengeId"_s, u"ch-1"_s}, {u"runId"_s, u"run-9"_s}}));
    EXPECT_FALSE(model->polling());

    // A passing server failure is ignored and the poll goes on.
    open(kAllWays);
    // A 503 says nothing about the challenge itself, so giving up on it would lose an approval
    // that may still come.
    server.on("GET", u"/stepup/ch-1/status"_s, always(503, R"({"code": "stepup_unavailable"})"));
    waitForPush();
    pollOnce();
    EXPECT_TRUE(model->polling());
    EXPECT_EQ(model->errorText(), QString());
}

TEST_F(Sheet, ClosingStopsThePollAndALateAnswerChangesNothing)
{
    open(kAllWays);
    server.on("GET", u"/stepup/ch-1/status"_s, [](const RecordedRequest &) {
        ScriptedResponse r;
        // An answer that would close the sheet with run "late" if it were taken, which makes the
        // check for no result below meaningful.
        r.body = R"({"status": "verified", "run_id": "late"})";
        return r;
    });
    waitForPush();
    // Holding starts after the push has been answered; any earlier and the push itself would be
    // held and the stage never reached.
    server.setHoldAnswers(true);
    clock.advance(2000); // a poll goes out...
    // Makes sure that the poll is really on its way, so that closing happens between question and
    // answer.
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }, u"the poll held at the server"_s));
    ASSERT_EQ(requestsTo("GET", u"/stepup/ch-1/status"_s), 1);
    model->markClosed(); // ...and the sheet closes before it is answered
    EXPECT_FALSE(model->polling());
    server.setHoldAnswers(false);
    server.releaseHeld();
    settle();
    EXPECT_TRUE(closed->isEmpty());
    // Room for five more polls at 2 s each; the count below stays at 1.
    clock.advance(10'000);
    settle();
    EXPECT_EQ(requestsTo("GET", u"/stepup/ch-1/status"_s), 1);
}

TEST_F(Sheet, ASlowStatusIsNeverAskedTwiceAtOnce)
{
    open(kAllWays);
    server.on("GET", u"/stepup/ch-1/status"_s, [](const RecordedRequest &) {
        ScriptedResponse r;
        r.body = R"({"status": "pending"})";
        return r;
    });
    waitForPush();
    // The first poll's answer waits at the server while the ticks come.
    server.setHoldAnswers(true);
    clock.advance(2000);
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }, u"the first poll held at the server"_s));
    clock.advance(2000); // the next tick comes while the first poll waits
    // Ticks at 4 s and 6 s find the first poll still unanswered and skip their turn. Without that
    // rule three requests would be open at once.
    clock.advance(2000);
    settle();
    EXPECT_EQ(requestsTo("GET", u"/stepup/ch-1/status"_s), 1);
    // Once the first answer is in, a later tick asks again.
    server.setHoldAnswers(false);
    server.releaseHeld();
    settle();
    // The skipped ticks are not made up for: the next tick, at 8 s, sends one request and the
    // total becomes 2.
    clock.advance(2000);
    EXPECT_TRUE(waitUntil([&] { return requestsTo("GET", u"/stepup/ch-1/status"_s) == 2; }, u"the second poll"_s));
}

TEST_F(Sheet, CodeSentThenVerified)
{
    // The challenge has a run id of its own, so the result further down can show that it is not
    // filled in from there.
    open(R"({"challenge_id": "ch-1", "run_id": "run-1", "rungs": {"email": {"masked": "a•••@plant.example"}}})");
    server.on("POST", u"/stepup/ch-1/code/send"_s,
              always(200, R"({"sent": true, "masked": "a•••@plant.example", "resend_after_s": 30})"));
    model->choose(int(StepUpRung::email));
    ASSERT_TRUE(waitUntil([&] { return model->stage() == Stage::Code; }, u"model->stage() == Stage::Code"_s));
    EXPECT_EQ(model->codeTitle(), u"Check your email"_s);
    EXPECT_EQ(model->codeMessage(), u"Type the 6-digit code we sent to a•••@plant.example."_s);
    EXPECT_EQ(model->resendWaitSeconds(), 30);
    // The way is sent by its name, "email", and not as the number given to choose().
    EXPECT_EQ(QJsonDocument::fromJson(server.requests().last().body).object(), json(R"({"rung": "email"})"));

    server.on("POST", u"/stepup/ch-1/code/verify"_s, always(200, R"({"status": "verified"})"));
    EXPECT_EQ(verify(u"123456"_s), nullptr);
    // No run id in the answer: the result carries none (the caller falls back to the challenge's).
    EXPECT_EQ(result(), (QVariantMap{{u"challengeId"_s, u"ch-1"_s}}));
    // Reads the signal's value back into the typed result; the missing run id comes out as empty
    // and not as an empty string.
    EXPECT_EQ(StepUpSheetModel::resultFromVariant(closed->first().first()),
              (StepUpResult{u"ch-1"_s, std::nullopt}));
}

TEST_F(Sheet, CodeSendWithoutACodeSentShowsTheUnavailableSentence)
{
    open(kAllWays);
    // A 200 that says no code was sent counts as a refusal. Moving on to the code stage would have
    // the user wait for a message that never comes.
    server.on("POST", u"/stepup/ch-1/code/send"_s, always(200, R"({"sent": false})"));
    model->choose(int(StepUpRung::sms));
    // Not being busy does not by itself show that the answer was handled, so the wait includes the
    // error text.
    ASSERT_TRUE(waitUntil([&] { return !model->busy() && !model->errorText().isEmpty(); },
                          u"!model->busy() && !model->errorText().isEmpty()"_s));
    EXPECT_EQ(model->stage(), Stage::Choose);
    EXPECT_EQ(model->errorText(), u"That way of verifying isn't available right now. Try another."_s);
}

TEST_F(Sheet, DispatchFailedAfterACodeClosesWithTheRunOrEnds)
{
    // A command challenge with a run id: the caller shows the run.
    open(R"({"challenge_id": "ch-1", "run_id": "run-1", "rungs": {"sms": {"available": true, "masked": "•• 42"}}})");
    enterCode();
    // The error body names no run, so the result below takes "run-1" from the challenge. This
    // answer stays registered and serves the second sheet too.
    server.on("POST", u"/stepup/ch-1/code/verify"_s, always(502, kEndingBody("dispatch_failed")));
    EXPECT_EQ(verify(u"123456"_s), nullptr);
    EXPECT_EQ(result(), (QVariantMap{{u"challengeId"_s, u"ch-1"_s}, {u"runId"_s, u"run-1"_s}}));

    // Without a run id: the sheet ends with the code's sentence.
    open(R"({"challenge_id": "ch-1", "rungs": {"sms": {"available": true, "masked": "•• 42"}}})");
    enterCode();
    // Null here as well: the sheet ends itself and shows the sentence, so the code entry has no
    // failure to display.
    EXPECT_EQ(verify(u"123456"_s), nullptr);
    EXPECT_TRUE(closed->isEmpty());
    EXPECT_TRUE(model->ended());
    EXPECT_EQ(model->stage(), Stage::Choose);
    EXPECT_EQ(model->errorText(),
              u"The command was not sent to the site, so nothing changed. Start again to try once more."_s);

    // Any other refusal stays with the code entry, which shows it.
    open(R"({"challenge_id": "ch-1", "rungs": {"sms": {"available": true, "masked": "•• 42"}}})");
    enterCode();
    server.on("POST", u"/stepup/ch-1/code/verify"_s,
              always(400, R"({"detail": {"code": "code_invalid", "attempts_left": 1}})"));
    // A wrong code does not end the challenge, so the exception goes on to the code entry and the
    // user can type another.
    EXPECT_NE(verify(u"123456"_s), nullptr);
    EXPECT_EQ(model->stage(), Stage::Code);
    EXPECT_FALSE(model->ended());
}

TEST_F(Sheet, ConsumedChallengeReadsTheStatus)
{
    // "Consumed" alone does not say how the challenge was used up, so the sheet asks for the
    // status. Only verified or consumed with a run id closes it; the status's run id comes first,
    // then the challenge's. A denied or expired status ends the sheet even when the challenge has
    // a run id.
    const struct {
        const char *challenge;
        QByteArray status;
        std::optional<QString> closedWithRun; // none: ended
        QString message;
    } cases[] = {
        // Verified, no run id anywhere (the security section's challenge).
        {R"({"challenge_id": "ch-1", "rungs": {"sms": {"available": true}}})", R"({"status": "verified"})",
         std::nullopt, u"This verification was already used. Start again."_s},
        // Verified with the status's run id, else the challenge's.
        {R"({"challenge_id": "ch-1", "rungs": {"sms": {"available": true}}})",
         R"({"status": "verified", "run_id": "run-s"})", u"run-s"_s, {}},
        {R"({"challenge_id": "ch-1", "run_id": "run-c", "rungs": {"sms": {"available": true}}})",
         R"({"status": "consumed"})", u"run-c"_s, {}},
        // Denied or expired meanwhile: the matching sentence, no run.
        {R"({"challenge_id": "ch-1", "run_id": "run-c", "rungs": {"sms": {"available": true}}})",
         R"({"status": "denied"})", std::nullopt, u"Denied on your other device."_s},
        {R"({"challenge_id": "ch-1", "run_id": "run-c", "rungs": {"sms": {"available": true}}})",
         R"({"status": "expired"})", std::nullopt, u"This verification expired. Start again."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        // Registered before the code is verified, because the sheet reads the status as part of
        // handling the 409.
        server.on("GET", u"/stepup/ch-1/status"_s, always(200, c.status));
        server.on("POST", u"/stepup/ch-1/code/verify"_s, always(409, kEndingBody("challenge_consumed")));
        open(c.challenge);
        enterCode();
        EXPECT_EQ(verify(u"123456"_s), nullptr);
        if (c.closedWithRun) {
            // On a sheet that never closed the map is empty and this gives an empty string, so the
            // comparison fails as it should.
            EXPECT_EQ(result().value(u"runId"_s).toString(), *c.closedWithRun);
        } else {
            EXPECT_TRUE(closed->isEmpty());
            EXPECT_TRUE(model->ended());
            EXPECT_EQ(model->errorText(), c.message);
        }
    }
}

TEST_F(Sheet, ResendAsksForTheSameWayAgain)
{
    open(kAllWays);
    enterCode();
    // This answer leaves out the masked number, which a resend can do without.
    server.on("POST", u"/stepup/ch-1/code/send"_s, always(200, R"({"sent": true, "resend_after_s": 45})"));
    // The wait from the answer is handed back to the code entry, which starts its countdown with
    // it.
    EXPECT_EQ(korvo::testing::runTask(model->resend()), 45s);
    // The sheet remembers that SMS was chosen, so the code entry can ask again without naming a
    // way.
    EXPECT_EQ(QJsonDocument::fromJson(server.requests().last().body).object(), json(R"({"rung": "sms"})"));
    server.on("POST", u"/stepup/ch-1/code/send"_s, always(200, R"({"sent": false})"));
    // As with the first send, "sent": false counts as a refusal. Here it is thrown, because the
    // code entry and not the sheet shows the sentence.
    EXPECT_THROW(korvo::testing::runTask(model->resend()), StepUpException);

    // Leaving the code stage returns to the list and does not close the sheet, so another way can
    // be chosen.
    model->back();
    EXPECT_EQ(model->stage(), Stage::Choose);
}

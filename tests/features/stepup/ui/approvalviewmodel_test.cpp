// The approval screen's state and actions against a fake backend: outcomes,
// deny and approve, the refused id and leaving through the router.
#include "features/stepup/ui/approvalviewmodel.h"
#include "stepupuifixture.h"

#include "errors/recordingreporter.h"
#include "router/fakerouterenvironment.h"
#include "routing/approuter.h"
#include "routerview.h"

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;
using Outcome = ApprovalOutcome;
using Status = ScreenPhase;

namespace {

// Drives the model without any QML. A test may call open() several times: the new model replaces
// the one before it, so outcomes and errors of an earlier step do not carry over.
class Approval : public StepUpUiFixture {
protected:
    // Opens the screen's model on challenge "ch-1" whose GET answers `info`.
    void open(const QByteArray &info, const QString &id = u"ch-1"_s)
    {
        // The answer must be in place before the model is attached, because attaching starts the
        // read.
        server.on("GET", u"/stepup/"_s + id, always(200, info));
        model = std::make_unique<ApprovalViewModel>();
        // The id is set before attaching, so the first read already goes to the right challenge.
        model->setChallengeId(id);
        model->attachTo(*container);
        // The headline and canApprove depend on the loaded request and on the bridge's answer, so
        // both must be in before a test looks. The second half waits for an answer to exist, not
        // for a yes: open() also has to return on a device without a passkey.
        ASSERT_TRUE(waitUntil([&] { return model->status().phase != Status::loading && model->hasPasskey(); },
                              u"model->status().phase != Status::loading && model->hasPasskey()"_s));
    }
    // Expiry `seconds` from the virtual clock's now, as the backend writes it.
    QByteArray pendingExpiringIn(int seconds, const char *extra = "") const
    {
        // The extra text is placed inside the object right after the expiry, so it has to begin
        // with a comma.
        return u"{\"status\": \"pending\", \"expires_at\": \"%1\"%2}"_s
            .arg(clock.nowUtc().addSecs(seconds).toString(Qt::ISODate), QString::fromUtf8(extra))
            .toUtf8();
    }

    std::unique_ptr<ApprovalViewModel> model;
};

// A fragment and not JSON by itself: the leading comma joins it to the status before it, and the
// caller adds the closing brace.
const char *kPasskeyOptions = R"(, "passkey_options": {"challenge": "abc"})";

} // namespace

TEST_F(Approval, PendingWithoutAPasskeyOffersDenyAndDone)
{
    open(R"({"status": "pending", "client": "North Basin", "command": {"label": "Start pump 2"}})");
    EXPECT_EQ(model->status().phase, Status::ready);
    EXPECT_EQ(model->state().outcome, Outcome::pending);
    EXPECT_EQ(model->state().headline,
              u"This device has no passkey, so it cannot approve. Approve from a device that has one, or use a "
              u"texted or emailed code on the device that asked."_s);
    EXPECT_TRUE(model->state().offersDeny);
    EXPECT_FALSE(model->state().canApprove);
    // Stops the test here if the count is wrong, since the next line reads the row at index 1.
    ASSERT_EQ(model->state().rows.size(), 2);
    EXPECT_EQ(model->state().rows[1].value, u"North Basin"_s);
    model->approve(); // nothing to approve with
    // Gives a wrongly started approval the chance to reach the bridge before the prompts are
    // counted.
    settle();
    EXPECT_EQ(bridge->prompts, 0);
}

TEST_F(Approval, LoadedStatusesAndThePassedExpiry)
{
    // "verified" and "consumed" share one outcome: in both cases the request has been approved
    // already and this screen has nothing left to decide.
    const struct {
        QByteArray info;
        Outcome outcome;
        QString headline;
    } cases[] = {
        {R"({"status": "denied"})", Outcome::denied, u"Denied. Nothing was sent to the equipment."_s},
        {R"({"status": "verified"})", Outcome::consumed, u"This request was already approved."_s},
        {R"({"status": "consumed"})", Outcome::consumed, u"This request was already approved."_s},
        {R"({"status": "expired"})", Outcome::expired,
         u"This request expired. Nothing was sent. Start again from the device that asked."_s},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.info.toStdString());
        open(c.info, u"case-%1"_s.arg(++n)); // one member of the family per request
        EXPECT_EQ(model->state().outcome, c.outcome);
        EXPECT_EQ(model->state().headline, c.headline);
        EXPECT_FALSE(model->state().offersDeny);
        EXPECT_FALSE(model->state().canApprove);
    }

    // Still pending at the backend, but its time is up: expired, no expiry row.
    open(pendingExpiringIn(90), u"late"_s);
    // The row counts whole minutes, rounded down: 90 seconds give 1 min. After 60 seconds have
    // passed, the 30 that remain fall under "less than a minute".
    EXPECT_EQ(model->state().rows.last().title, u"Expires in 1 min"_s);
    clock.advance(60'000);
    EXPECT_EQ(model->state().rows.last().title, u"Expires in less than a minute"_s);
    // 60 and 30 seconds use up the 90, and with exactly 0 left the request already counts as
    // expired. The change comes from the clock alone; the backend's answer still says pending.
    clock.advance(30'000);
    EXPECT_EQ(model->state().outcome, Outcome::expired);
    EXPECT_EQ(model->state().rows.size(), 1);
    EXPECT_FALSE(model->state().offersDeny);
}

TEST_F(Approval, DenyAndItsRefusals)
{
    open(R"({"status": "pending"})");
    server.on("POST", u"/stepup/ch-1/deny"_s, always(200, R"({"ok": true})"));
    model->deny();
    // Busy is set by the time deny() returns, so the wait below cannot end before the request has
    // run.
    EXPECT_TRUE(model->busy());
    ASSERT_TRUE(waitUntil([&] { return !model->busy(); }, u"!model->busy()"_s));
    EXPECT_EQ(model->state().outcome, Outcome::denied);
    EXPECT_EQ(model->state().headline, u"Denied. Nothing was sent to the equipment."_s);
    EXPECT_FALSE(model->state().offersDeny);

    // The HTTP status is 409 in every case, so the code in the body decides. An expired or
    // consumed challenge closes the request, while an unavailable service leaves it pending for
    // another try.
    const struct {
        QByteArray body;
        Outcome outcome;
        QString error;
    } refusals[] = {
        {R"({"detail": {"code": "challenge_expired"}})", Outcome::expired,
         u"This verification expired. Start again."_s},
        {R"({"detail": {"code": "challenge_consumed"}})", Outcome::consumed,
         u"This verification was already used. Start again."_s},
        {R"({"detail": {"code": "stepup_unavailable"}})", Outcome::pending,
         u"Verification is unavailable right now. Try again in a moment."_s},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.body.toStdString());
        open(R"({"status": "pending"})");
        server.on("POST", u"/stepup/ch-1/deny"_s, always(409, r.body));
        model->deny();
        ASSERT_TRUE(waitUntil([&] { return !model->busy(); }, u"!model->busy()"_s));
        EXPECT_EQ(model->state().outcome, r.outcome);
        EXPECT_EQ(model->errorText(), r.error);
    }
}

TEST_F(Approval, ApproveWithThisDevicesPasskey)
{
    // Set before open(), which waits for the bridge's answer and would otherwise record a no.
    bridge->available = true;
    open(QByteArray(R"({"status": "pending")") + kPasskeyOptions + "}");
    EXPECT_TRUE(model->state().canApprove);
    EXPECT_EQ(model->state().headline, u"Approving sends this command to the equipment. Only approve it if you asked "
                                 u"for it, or know who did."_s);
    EXPECT_EQ(ApprovalViewModel::approveSpokenLabel(), u"Approve: Use Windows Hello"_s);

    server.on("POST", u"/stepup/ch-1/passkey"_s, always(200, R"({"status": "verified", "run_id": "r"})"));
    model->approve();
    ASSERT_TRUE(waitUntil([&] { return !model->busy(); }, u"!model->busy()"_s));
    EXPECT_EQ(model->state().outcome, Outcome::approved);
    // The bridge's credential is sent wrapped in a "credential" field, not as the bare body.
    EXPECT_EQ(QJsonDocument::fromJson(server.requests().last().body).object(),
              json(R"({"credential": {"id": "cred-1"}})"));

    // An answer other than "verified": still pending, with a sentence.
    open(QByteArray(R"({"status": "pending")") + kPasskeyOptions + "}");
    // HTTP 200 is not enough to count as approved; the status in the body must be "verified".
    server.on("POST", u"/stepup/ch-1/passkey"_s, always(200, R"({"status": "pending"})"));
    model->approve();
    ASSERT_TRUE(waitUntil([&] { return !model->busy(); }, u"!model->busy()"_s));
    EXPECT_EQ(model->state().outcome, Outcome::pending);
    EXPECT_EQ(model->errorText(), u"Couldn't approve. Try again."_s);

    // Handed to the site without knowing what happened.
    open(QByteArray(R"({"status": "pending")") + kPasskeyOptions + "}");
    // An unknown dispatch gets an outcome of its own. Showing it as pending would invite a second
    // approval of a command that may already have arrived, and showing it as approved would
    // promise too much.
    server.on("POST", u"/stepup/ch-1/passkey"_s, always(502, R"({"detail": {"code": "dispatch_unknown"}})"));
    model->approve();
    ASSERT_TRUE(waitUntil([&] { return !model->busy(); }, u"!model->busy()"_s));
    EXPECT_EQ(model->state().outcome, Outcome::handedOff);
    EXPECT_EQ(model->errorText(), u"The command may or may not have reached the site. Its record is being "
                                  u"confirmed — check the run before trying again."_s);

    // A dismissed prompt leaves everything as it was.
    open(QByteArray(R"({"status": "pending")") + kPasskeyOptions + "}");
    bridge->ceremony = []() -> QJsonObject { throw PasskeyCancelledException(); };
    // The approvals above posted to the same path, so the count is compared with its value before
    // the prompt and not with 0.
    const int posts = requestsTo("POST", u"/stepup/ch-1/passkey"_s);
    model->approve();
    ASSERT_TRUE(waitUntil([&] { return !model->busy(); }, u"!model->busy()"_s));
    EXPECT_EQ(model->state().outcome, Outcome::pending);
    EXPECT_EQ(model->errorText(), QString());
    EXPECT_EQ(requestsTo("POST", u"/stepup/ch-1/passkey"_s), posts);
}

TEST_F(Approval, LoadFailuresAndRefusedIds)
{
    server.on("GET", u"/stepup/gone"_s, always(404, R"({"detail": {"code": "challenge_expired"}})"));
    // open() does not fit here: it registers a 200 answer and waits for the passkey answer as
    // well, while this test only needs the failed phase.
    model = std::make_unique<ApprovalViewModel>();
    model->setChallengeId(u"gone"_s);
    model->attachTo(*container);
    ASSERT_TRUE(waitUntil([&] { return model->status().phase == Status::failed; }, u"model->status().phase == Status::failed"_s));
    EXPECT_EQ(model->status().errorText, u"This verification expired. Start again."_s);
    EXPECT_FALSE(model->state().offersDeny);

    // Forget the read of "gone", so that the check at the end speaks for the refused ids alone.
    server.clearRequests();
    // Each of these would change the path or break it. Put into the URL, "../me/security" gives
    // /stepup/../me/security, which resolves to /me/security, a different endpoint.
    for (const QString &id : {u"../me/security"_s, u".."_s, u""_s, u"a/b"_s, u"a b"_s}) {
        SCOPED_TRACE(id.toStdString());
        model = std::make_unique<ApprovalViewModel>();
        model->setChallengeId(id);
        model->attachTo(*container);
        // What is tested is a request that must not happen, so there is no event to wait for.
        settle();
        EXPECT_EQ(model->status().phase, Status::failed);
        EXPECT_EQ(model->status().errorText, u"Couldn't load this request."_s);
        // Denying uses the id in a path too, so it must hold back a refused id just as the load
        // does.
        model->deny();
        settle();
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(Approval, AFailureNobodyCatchesIsReportedFromTheGuardedScope)
{
    // Created before the container that fails, so that it is there to receive the report.
    korvo::testing::RecordingReporter reporter;
    // The failing bridge has to be an override of the container, so the fixture's own container is
    // closed down and replaced by one that has it.
    container->dispose();
    container = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(tolvanStepUpClientProvider, client),
        overrideWith(passkeyBridgeProvider, [](Ref &) -> std::shared_ptr<PasskeyBridge> {
            // Thrown while the provider is being built, so there is no bridge at all, as opposed
            // to one that answers no.
            throw std::runtime_error("no passkey bridge");
        }),
    });
    server.on("GET", u"/stepup/ch-1"_s, always(200, pendingExpiringIn(60)));
    model = std::make_unique<ApprovalViewModel>();
    model->setChallengeId(u"ch-1"_s);
    // Attached by hand because open() waits for a passkey answer, and here none will come.
    model->attachTo(*container);
    settle();
    // Comparing whole lists also proves that the failure is reported exactly once.
    EXPECT_EQ(reporter.contexts(), QStringList{u"zone"_s});
    EXPECT_EQ(reporter.messages(), QStringList{u"no passkey bridge"_s});
}

TEST_F(Approval, DoneGoesBackOrHome)
{
    namespace fake = korvo::routing::test;
    auto state = std::make_shared<fake::FakeState>();
    state->snapshot = fake::signedIn();
    routing::AppRouter router(std::make_unique<fake::FakeRouterEnvironment>(state));
    // The view keeps a plain pointer to the router. Being declared after it, the view is destroyed
    // first.
    routing::RouterView view;
    view.setRouter(&router);
    open(R"({"status": "denied"})");

    // Opened at the root (from a notification): home.
    router.go(u"/approve/ch-1"_s);
    ASSERT_EQ(router.location(), u"/approve/ch-1"_s);
    // Having nothing to pop is what sends leave() home in this half of the test.
    ASSERT_FALSE(router.canPop());
    model->leave(&view);
    EXPECT_EQ(router.location(), u"/"_s);

    // Opened over another page: back to it.
    router.push(u"/approve/ch-1"_s);
    // Home and the approval page lie on the stack. The location after leaving is "/" in both
    // halves, so the stack going from 2 to 1 is what shows that the page was really removed.
    ASSERT_EQ(router.branchStack(0).size(), 2);
    model->leave(&view);
    EXPECT_EQ(router.location(), u"/"_s);
    EXPECT_EQ(router.branchStack(0).size(), 1);
}

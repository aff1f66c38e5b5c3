// The overview notifier: the view-as gate before every write, the reload
// after a successful one, and the passkey steps with this device's preference.
#include "securityfixture.h"

#include "features/stepup/data/stepupexception.h"
#include "session/viewingas.h"

#include <functional>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Holds exactly one passkey, so a test can tell this answer from an empty one by passkeys.size()
// being 1 or 0.
const QByteArray withPasskey = R"({"passkeys":[{"id":"pk-1","name":"Laptop"}],"passkey_login_enabled":true})";

using Write = std::function<QCoro::Task<>(SecurityOverviewNotifier &)>;

// One row of the table that the refusal test and the reload test both walk. `reloads` says whether
// a success must cost one further overview read, and `name` goes into the trace, so a failure
// inside the loop names its row.
struct WriteCase {
    const char *name;
    Write write;
    bool reloads;
};

// Each lambda takes the notifier as an argument and captures nothing, so its coroutine has no
// closure state that could die before it ends. The lambdas that co_await drop the call's result,
// which lets every row share the one Task<> signature.
QList<WriteCase> writeCases()
{
    // A new write on the notifier belongs here too: both the view-as gate and the reload rule are
    // checked through this list alone. Two of the nine rows expect no reload, sending the phone
    // code and asking for a challenge.
    return {
        {"phoneVerifySend", [](SecurityOverviewNotifier &n) -> QCoro::Task<> { co_await n.phoneVerifySend(); },
         false},
        {"setPasskeyLogin", [](SecurityOverviewNotifier &n) { return n.setPasskeyLogin(true); }, true},
        {"phoneVerify", [](SecurityOverviewNotifier &n) { return n.phoneVerify(u"123456"_s); }, true},
        {"addPasskey", [](SecurityOverviewNotifier &n) -> QCoro::Task<> { co_await n.addPasskey(u"Desk"_s); },
         true},
        {"renamePasskey", [](SecurityOverviewNotifier &n) { return n.renamePasskey(u"pk-1"_s, u"Work"_s); }, true},
        {"deletePasskey", [](SecurityOverviewNotifier &n) { return n.deletePasskey(u"pk-1"_s, u"ch-1"_s); }, true},
        {"securityChallenge",
         [](SecurityOverviewNotifier &n) -> QCoro::Task<> { co_await n.securityChallenge(); }, false},
        {"allowApprover", [](SecurityOverviewNotifier &n) { return n.allowApprover(u"dev-1"_s); }, true},
        {"removeApprover", [](SecurityOverviewNotifier &n) { return n.removeApprover(u"dev-1"_s); }, true},
    };
}

class SecurityOverviewTest : public SecurityFixture {};

} // namespace

TEST_F(SecurityOverviewTest, BuildLoadsTheOverview)
{
    // Set before start(), because start() already performs the first read.
    overviewBody = withPasskey;
    start();
    ASSERT_TRUE(state().hasValue());
    EXPECT_EQ(state().value().passkeys.size(), 1);
    EXPECT_TRUE(state().value().passkeyLoginEnabled);
    EXPECT_EQ(reads(), 1);
}

TEST_F(SecurityOverviewTest, EveryWriteIsRefusedWhileViewingAsWithoutActions)
{
    start();
    viewAs(false);
    for (const WriteCase &write : writeCases()) {
        SCOPED_TRACE(write.name);
        try {
            // runTask rethrows what the task threw. If the write completes, the next line records
            // the failure; an exception of another type passes the catch below and fails the test
            // as well.
            runTask(write.write(notifier()));
            ADD_FAILURE() << "not refused";
        } catch (const ActingReadOnlyException &refusal) {
            EXPECT_TRUE(refusal.message().startsWith(u"You"_s));
            EXPECT_TRUE(refusal.message().contains(u"Ann"_s));
        }
    }
    // Zero requests over all nine rows shows that the gate stands before the network call, not
    // behind it.
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(reads(), 1) << "no reload after a refusal";
    // addPasskey must be refused before the authenticator prompts, and neither it nor
    // setPasskeyLogin may touch this device's preference.
    EXPECT_TRUE(bridge->registered.isEmpty());
    EXPECT_TRUE(preference->writes.isEmpty());

    // Reading still works while viewing as someone.
    runTask(notifier().reload());
    // The first read came from start(), the second from the explicit reload; the refused writes
    // added none.
    EXPECT_EQ(reads(), 2);
    EXPECT_TRUE(state().hasValue());

    // Still viewing as someone, but now with actions: the gate depends on that permission, not on
    // view-as alone.
    viewAs(true);
    runTask(notifier().allowApprover(u"dev-1"_s));
    EXPECT_EQ(sent("POST", u"/me/security/approver/dev-1/allow"_s).size(), 1);
}

TEST_F(SecurityOverviewTest, SuccessfulWritesReloadExceptChallengeAndCodeSend)
{
    overviewBody = withPasskey;
    start();
    for (const WriteCase &write : writeCases()) {
        SCOPED_TRACE(write.name);
        // The counts run on through the loop, so each row is measured against its own start. With
        // one read so far, phoneVerifySend must leave it at 1 and setPasskeyLogin then raise it to
        // 2.
        const qsizetype readsBefore = reads();
        const qsizetype writesBefore = writes();
        runTask(write.write(notifier()));
        // A lower bound, because addPasskey posts twice: once for the options and once for the
        // credential.
        EXPECT_GE(writes(), writesBefore + 1);
        EXPECT_EQ(reads(), readsBefore + (write.reloads ? 1 : 0));
        // The write's task ends only after its reload has, so no loading state may be left once
        // runTask returns.
        EXPECT_FALSE(state().isLoading());
    }

    // The reload's answer becomes the state.
    overviewBody = R"({"passkeys":[],"email":{"masked":"a•••@x.io"}})";
    runTask(notifier().removeApprover(u"dev-1"_s));
    EXPECT_EQ(state().value().emailMasked, u"a•••@x.io"_s);
    EXPECT_TRUE(state().value().passkeys.isEmpty());
}

TEST_F(SecurityOverviewTest, AFailedWriteSkipsTheReloadAndAFailedReloadDoesNotFailTheWrite)
{
    start();
    // Replaces the answer for this one path; the other writes keep succeeding, which the second
    // half of the test needs.
    server.on("DELETE", u"/me/security/approver/dev-1"_s, [](const RecordedRequest &) {
        return ScriptedResponse{404, {}, R"({"detail":{"code":"device_not_found"}})"};
    });
    try {
        runTask(notifier().removeApprover(u"dev-1"_s));
        ADD_FAILURE() << "no failure";
    } catch (const StepUpException &failure) {
        EXPECT_EQ(failure.status(), 404);
        EXPECT_EQ(failure.code(), u"device_not_found"_s);
    }
    // Still the read made by start(): the reload sits behind the write's success.
    EXPECT_EQ(reads(), 1);

    // From here the write is accepted and only the read after it fails. The failure must land in
    // the state as an error, while runTask returns without throwing.
    overviewStatus = 503;
    runTask(notifier().allowApprover(u"dev-1"_s)); // completes
    EXPECT_EQ(reads(), 2);
    EXPECT_TRUE(state().hasError());
    EXPECT_FALSE(state().isLoading());

    // A later reload recovers, and never throws either way.
    overviewStatus = 200;
    runTask(notifier().reload());
    EXPECT_TRUE(state().hasValue());
    EXPECT_FALSE(state().hasError());
}

TEST_F(SecurityOverviewTest, AReloadKeepsThePreviousOverviewWhileLoading)
{
    overviewBody = withPasskey;
    start();
    overviewBody = "{}";
    // The task runs up to its first suspension as it is created, so the state is already loading
    // here although the event loop has not turned yet.
    auto reload = Future<void>::fromTask(notifier().reload());
    // A copy, taken before the answer can arrive. It must be loading and still hold the old value,
    // one passkey, although the server will now answer with none.
    const AsyncValue<SecurityOverview> during = state();
    EXPECT_TRUE(during.isLoading());
    ASSERT_TRUE(during.hasValue());
    EXPECT_EQ(during.value().passkeys.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return reload.isSettled(); }, u"reload.isSettled()"_s));
    EXPECT_FALSE(state().isLoading());
    EXPECT_TRUE(state().value().passkeys.isEmpty());
}

TEST_F(SecurityOverviewTest, AnOlderReloadThatAnswersLastIsDropped)
{
    start();
    // The older reload's answer waits at the server until the newer one has ended.
    server.enqueue("GET", u"/me/security"_s, ScriptedResponse{200, {}, withPasskey});
    // The queued answers go out in request order: the older reload gets the overview with a
    // passkey, the newer one the empty overview.
    server.enqueue("GET", u"/me/security"_s, ScriptedResponse{200, {}, "{}"});
    server.setHoldAnswers(true);
    auto first = Future<void>::fromTask(notifier().reload());
    // Waiting until the first request is held makes sure it took the first queued answer before
    // the second request is sent.
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }, u"the older reload held"_s));
    // Switched off before the second reload, so that one is answered at once while the first stays
    // held.
    server.setHoldAnswers(false);
    auto second = Future<void>::fromTask(notifier().reload());
    ASSERT_TRUE(waitUntil([&] { return second.isSettled(); }, u"the newer reload"_s));
    server.releaseHeld();
    // A dropped answer must still let its own task end; a caller awaiting the older reload would
    // hang otherwise.
    ASSERT_TRUE(waitUntil([&] { return first.isSettled(); }, u"the older reload"_s));
    ASSERT_TRUE(state().hasValue());
    EXPECT_FALSE(state().isLoading());
    // If the late answer were taken over, one passkey would show here.
    EXPECT_TRUE(state().value().passkeys.isEmpty()) << "the older answer overwrote the newer one";
}

TEST_F(SecurityOverviewTest, AddingTheFirstPasskeyTurnsPasskeySignInOn)
{
    start();
    server.on("POST", u"/me/security/passkeys/options"_s, [](const RecordedRequest &) {
        return ScriptedResponse{200, {}, R"({"challenge_id":"reg-7","options":{"rp":{"id":"fernlo.example"}}})"};
    });
    server.on("POST", u"/me/security/passkeys"_s, [](const RecordedRequest &) {
        return ScriptedResponse{201, {}, R"({"passkey":{"id":"pk-9","name":"Desk"}})"};
    });
    // Changed only after start(): the add begins from the overview loaded before, and its reload
    // brings one passkey. That makes the second add below a further one.
    overviewBody = withPasskey;

    const PasskeySummary added = runTask(notifier().addPasskey(u"Desk"_s));
    // The id comes from the answer to the submit, pk-9, and not from the reloaded overview, which
    // lists pk-1.
    EXPECT_EQ(added.id, u"pk-9"_s);
    ASSERT_EQ(bridge->registered.size(), 1);
    // The authenticator gets the inner `options` object alone; the challenge id stays with the
    // notifier, which sends it back with the credential.
    EXPECT_EQ(bridge->registered.first(), (QJsonObject{{u"rp"_s, QJsonObject{{u"id"_s, u"fernlo.example"_s}}}}));
    const auto submits = sent("POST", u"/me/security/passkeys"_s);
    ASSERT_EQ(submits.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(submits.first().body).object();
    EXPECT_EQ(body.value(u"challenge_id"_s).toString(), u"reg-7"_s);
    EXPECT_EQ(body.value(u"credential"_s).toObject().value(u"id"_s).toString(), u"cred-1"_s);
    EXPECT_EQ(body.value(u"name"_s).toString(), u"Desk"_s);
    // Without a step-up id the header is left out altogether, not sent empty.
    EXPECT_FALSE(sent("POST", u"/me/security/passkeys/options"_s).first().headers.contains("x-step-up"));
    EXPECT_EQ(preference->writes, QList<bool>{true});
    EXPECT_EQ(state().value().passkeys.size(), 1) << "reloaded";

    // A further passkey: the step-up goes with the options, the preference is left alone.
    runTask(notifier().addPasskey(u"Second"_s, u"ch-5"_s));
    EXPECT_EQ(sent("POST", u"/me/security/passkeys/options"_s).last().headers.value("x-step-up"), "ch-5");
    // A second write would make this list {true, true}.
    EXPECT_EQ(preference->writes, QList<bool>{true});
}

TEST_F(SecurityOverviewTest, AnOverviewThatFailedToLoadCountsAsNoPasskeys)
{
    // The state then has an error and no value, so there is no passkey list to consult. The add
    // goes through and counts as the first, which turns the preference on.
    overviewStatus = 500;
    start();
    ASSERT_TRUE(state().hasError());
    runTask(notifier().addPasskey(u"Desk"_s));
    EXPECT_EQ(preference->writes, QList<bool>{true});
}

TEST_F(SecurityOverviewTest, AFailedPasskeyPromptEndsTheAddBeforeAnythingIsStored)
{
    start();
    bridge->failure = std::make_exception_ptr(PasskeyCancelledException());
    EXPECT_THROW(runTask(notifier().addPasskey(u"Desk"_s)), PasskeyCancelledException);
    // The options were fetched before the prompt failed, and everything after the prompt is
    // skipped: the submit, the preference and the reload.
    EXPECT_EQ(sent("POST", u"/me/security/passkeys/options"_s).size(), 1);
    EXPECT_TRUE(sent("POST", u"/me/security/passkeys"_s).isEmpty());
    EXPECT_TRUE(preference->writes.isEmpty());
    EXPECT_EQ(reads(), 1);
}

TEST_F(SecurityOverviewTest, PasskeySignInPreferenceFollowsOnlyAnAcceptedChange)
{
    start();
    runTask(notifier().setPasskeyLogin(false));
    EXPECT_EQ(preference->writes, QList<bool>{false});

    server.on("PUT", u"/me/security/passkey-login"_s, [](const RecordedRequest &) {
        return ScriptedResponse{409, {}, R"({"detail":{"code":"passkey_login_disabled"}})"};
    });
    EXPECT_THROW(runTask(notifier().setPasskeyLogin(true)), StepUpException);
    // The rejected change to true leaves the single entry from before. The preference is written
    // after the server's yes, so the device cannot drift from the account.
    EXPECT_EQ(preference->writes, QList<bool>{false});
}

TEST(SecurityProviders, SectionVisibilityFollowsViewAs)
{
    ProviderContainer container;
    // Holding the subscription keeps the provider alive and following its source between the reads
    // below.
    const auto keep = container.listen(securitySectionVisibleProvider, [](bool) {});
    EXPECT_TRUE(container.read(securitySectionVisibleProvider));
    container.read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s, true));
    // Lets the queued provider updates run before the value is read again.
    runPendingTurns();
    EXPECT_FALSE(container.read(securitySectionVisibleProvider));
    container.read(actingAsProvider.notifier()).expire();
    runPendingTurns();
    EXPECT_TRUE(container.read(securitySectionVisibleProvider));
}

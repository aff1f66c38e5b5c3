// The dev backend's site commands: the demo commands with the caller's
// readiness, a challenge that checks the confirmation, the role and the
// readiness, and a run that starts once its step-up is approved and then
// advances step by step with the clock, one command failing at its second.
#include "commandroutes.h"
#include "securityroutes.h"
#include "signinroutes.h"

#include "features/site_ops/data/sitecommandmodels.h"

#include "devbackendtest.h"

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Drives the command routes over HTTPS through the life of a run. A command's listed text is
// hashed into a confirmation, which opens a challenge and yields a run id. The challenge is
// approved through the dev route, and the run is then read back as it advances. Both route objects
// share the fixture's virtual clock, so tests advance time instead of waiting. The security routes
// are built first because the command routes take them as an argument, and both are added before
// listen().
class DevBackendCommands : public korvo::test::DevBackendTest {
protected:
    void SetUp() override
    {
        DevBackendTest::SetUp();
        // Written before the security routes are built, since they take it. approvedRun() later
        // sends the same token to approve a challenge.
        devToken = folder.writeStepUpToken();
        security = std::make_unique<dev::SecurityRoutes>(backend, *identity, demo, devToken, [](const QString &) {}, time);
        commands = std::make_unique<dev::CommandRoutes>(backend, *identity, *security, time);
        listen();
        token = idTokenOf(demo.email);
    }

    korvo::test::DevAnswer signedIn(const QByteArray &method, const QString &rawPath, const QByteArray &body = {})
    {
        return send(method, rawPath, {{"Authorization", "Bearer " + token}, {"X-Device-Id", "dev-test"}}, body);
    }
    // Reads the text from the live list and hashes it, so the confirmation matches what the server
    // currently shows. An id that isn't listed gives an empty body.
    QByteArray confirmation(const QString &commandId)
    {
        const auto list = signedIn("GET", u"/clients/north-basin/commands"_s);
        for (const QJsonValue &command : list.body[u"commands"_s].toArray()) {
            if (command[u"id"_s] == commandId) {
                const QJsonObject body{{u"confirmed_at"_s, confirmedAtText(time.nowUtc())},
                                       {u"confirmation_text_sha256"_s,
                                        confirmationTextSha256(command[u"confirmation_text"_s].toString())}};
                return QJsonDocument(body).toJson();
            }
        }
        return {};
    }
    // A status other than 200 is recorded as a failure but does not stop the test. The run is then
    // parsed from whatever the answer holds.
    CommandRun runOf(const QString &runId)
    {
        const auto answer = signedIn("GET", u"/clients/north-basin/commands/runs/"_s + runId);
        EXPECT_EQ(answer.status, 200);
        return CommandRun::fromJson(answer.body[u"run"_s].toObject());
    }
    // Opens the command's challenge, approves it as the other device; the run id.
    QString approvedRun(const QString &commandId)
    {
        const auto opened = signedIn("POST", u"/clients/north-basin/commands/%1/challenge"_s.arg(commandId),
                                     confirmation(commandId));
        EXPECT_EQ(opened.status, 201);
        const QString runId = opened.body[u"run_id"_s].toString();
        // Until the challenge is approved the run exists but has not started.
        EXPECT_EQ(runOf(runId).status, CommandRunStatus::sending);
        const QString challenge = opened.body[u"challenge_id"_s].toString();
        // Approval goes by the dev token alone, without the user's bearer token.
        EXPECT_EQ(send("POST", u"/dev/stepup/%1/approve"_s.arg(challenge), {{"X-Dev-Token", devToken}}).status, 200);
        // The next look at the run finds it started.
        EXPECT_EQ(runOf(runId).status, CommandRunStatus::running);
        return runId;
    }

    QByteArray devToken;
    QByteArray token;
    // Declared before `commands`, which refers to it, so it is destroyed after it.
    std::unique_ptr<dev::SecurityRoutes> security;
    std::unique_ptr<dev::CommandRoutes> commands;
};

} // namespace

TEST_F(DevBackendCommands, ListsTheSitesCommandsWithHistory)
{
    // Without a token the answer is 401. With one, an unknown site gives 404.
    EXPECT_EQ(send("GET", u"/clients/north-basin/commands"_s).status, 401);
    EXPECT_EQ(signedIn("GET", u"/clients/elsewhere/commands"_s).status, 404);
    const auto list = signedIn("GET", u"/clients/north-basin/commands"_s);
    ASSERT_EQ(list.status, 200);
    const SiteCommandList read = SiteCommandList::fromJson(list.body);
    // Has to stop the test on a mismatch, because the lines below index into the list.
    ASSERT_EQ(read.commands.size(), 3);
    EXPECT_TRUE(read.factors.ready);
    EXPECT_TRUE(read.commands[0].armedReady);
    EXPECT_EQ(read.commands[1].floor, FlRole::manager);
    EXPECT_FALSE(read.commands[2].armedReady);

    const auto runs = signedIn("GET", u"/clients/north-basin/commands/runs"_s);
    QList<CommandRun> all;
    for (const QJsonValue &run : runs.body[u"runs"_s].toArray())
        all << CommandRun::fromJson(run.toObject());
    EXPECT_EQ(newestRunPerCommand(all).value(u"start-transfer-pump-p2"_s).id, u"run_nb_0412"_s);
    const auto history = signedIn("GET", u"/clients/north-basin/commands/start-transfer-pump-p2/history"_s);
    ASSERT_EQ(history.body[u"runs"_s].toArray().size(), 2);
    // The history holds two runs, and this reads the second.
    EXPECT_EQ(CommandRun::fromJson(history.body[u"runs"_s][1].toObject()).source, CommandRunSource::vektal);
}

TEST_F(DevBackendCommands, ChallengeRefusals)
{
    const auto code = [](const korvo::test::DevAnswer &a) { return a.body[u"detail"_s][u"code"_s].toString(); };
    // Well formed and confirmed at the current time, but with the hash of a different text, so
    // only the changed text can cause the 409.
    const QByteArray stale = QJsonDocument(QJsonObject{{u"confirmed_at"_s, confirmedAtText(time.nowUtc())},
                                                       {u"confirmation_text_sha256"_s, confirmationTextSha256(u"old"_s)}})
                                 .toJson();
    const auto changed = signedIn("POST", u"/clients/north-basin/commands/start-transfer-pump-p2/challenge"_s, stale);
    EXPECT_EQ(changed.status, 409);
    EXPECT_EQ(code(changed), u"command_changed"_s);
    // The demo user is a manager: the client-admin command is refused.
    const auto role = signedIn("POST", u"/clients/north-basin/commands/raise-chlorine-setpoint/challenge"_s,
                               confirmation(u"raise-chlorine-setpoint"_s));
    EXPECT_EQ(code(role), u"role_insufficient"_s);
    // The same stale body gets a different code here: a missing command is reported as such, not
    // as a changed one.
    EXPECT_EQ(code(signedIn("POST", u"/clients/north-basin/commands/gone/challenge"_s, stale)), u"command_not_available"_s);
}

TEST_F(DevBackendCommands, AnApprovedRunAdvancesToItsEnd)
{
    const QString runId = approvedRun(u"start-transfer-pump-p2"_s);
    CommandRun run = runOf(runId);
    EXPECT_EQ(run.status, CommandRunStatus::running);
    EXPECT_TRUE(run.stepResults.isEmpty());
    EXPECT_EQ(run.requestedByEmail, demo.email);
    // One step takes 2,000 ms of virtual time: no results at the start, one after 2 s, and both,
    // with the run succeeded, after 4 s.
    time.advance(2'000);
    EXPECT_EQ(runOf(runId).stepResults.size(), 1);
    time.advance(2'000);
    run = runOf(runId);
    EXPECT_EQ(run.status, CommandRunStatus::succeeded);
    EXPECT_EQ(run.stepResults.size(), 2);
    EXPECT_EQ(signedIn("GET", u"/clients/north-basin/commands/runs/nope"_s).status, 404);
}

TEST_F(DevBackendCommands, TheBackwashFailsAtItsSecondStep)
{
    const QString runId = approvedRun(u"backwash-filter-3"_s);
    // Two step lengths, turned from seconds into milliseconds. That is just enough to reach the
    // failing second step.
    time.advance(2 * dev::DemoCommands::stepSeconds * 1000);
    const CommandRun run = runOf(runId);
    EXPECT_EQ(run.status, CommandRunStatus::partial);
    // Three results after the time of two steps: the failure ends the run, and the third step is
    // recorded as skipped at once instead of waiting for its turn.
    ASSERT_EQ(run.stepResults.size(), 3);
    EXPECT_EQ(run.stepResults[1].status, u"failed"_s);
    EXPECT_EQ(run.stepResults[1].error, u"verify_failed"_s);
    EXPECT_EQ(run.stepResults[1].written, PlcWritten::unknown);
    EXPECT_EQ(run.stepResults[2].status, u"skipped"_s);
}

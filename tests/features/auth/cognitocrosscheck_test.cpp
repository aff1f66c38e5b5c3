// The fake identity provider against the reference client library of the
// protocol (tools/cognito-check, run under node), so that our client and our
// fake cannot agree on a mistake: the library signs in to the fake, and our
// client signs in with the password the library set.
#include "features/auth/data/cognitoauthservice.h"

#include "idp/fakeidpserver.h"

#include "cognitotesthelpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::FakeIdentityProvider;
using korvo::testing::FakeIdpServer;

namespace {

// Runs the reference client as a node process against a fake provider living in the test process,
// and compares what both sides report. Each test prepares accounts or reset codes, starts a script
// through runNode() and reads its exit code and the JSON it prints; two tests then let our own
// service use the password that was set. The provider answers on the test's thread, so the Qt loop
// has to spin for as long as node runs.
const QString crossCheckPoolId = u"eu-west-1_CrossCheck"_s;
const QString crossCheckClientId = u"node-client"_s;

struct NodeRun {
    // Stands for "no run yet"; runNode() replaces it with the exit code of the process.
    int exitCode = -1;
    QJsonObject result;
};

class CognitoCrossCheckTest : public ::testing::Test {
protected:
    // SetUp and not a constructor, because the fatal assertions need a void function. When one
    // fails, gtest skips the test body.
    void SetUp() override
    {
        m_node = QStandardPaths::findExecutable(u"node"_s);
        // A missing tool fails the test instead of skipping it, so the cross-check cannot drop out
        // unnoticed.
        ASSERT_FALSE(m_node.isEmpty()) << "node is not installed: run scripts/setup.sh";
        ASSERT_TRUE(QDir(m_checkDir).exists(u"node_modules/amazon-cognito-identity-js"_s))
            << "the reference client is not installed in " << m_checkDir.toStdString() << ": run scripts/setup.sh";
        ASSERT_TRUE(idp.start());
        idp.provider().addUser({.email = u"ana@plant.test"_s, .password = u"Ana-Pass-1"_s, .username = u"ana-uuid"_s});
        idp.provider().addUser({.email = u"new@plant.test"_s, .password = u"Temp-Pass-1"_s, .mustSetNewPassword = true});
    }

    // Takes the email and password, plus a new password as third entry when the account has to set
    // one.
    NodeRun signInWithNode(const QStringList &credentials) { return runNode(u"signin.js"_s, credentials); }
    // Takes the email, the reset code and the new password, in this order.
    NodeRun resetWithNode(const QStringList &arguments) { return runNode(u"reset.js"_s, arguments); }

    NodeRun runNode(const QString &script, const QStringList &arguments)
    {
        QProcess process;
        process.setWorkingDirectory(m_checkDir);
        // The scripts read their arguments by position: endpoint, pool and client first, then
        // those of the test.
        process.start(m_node, QStringList{script, idp.endpoint().toString(), crossCheckPoolId, crossCheckClientId} + arguments);
        // The fake answers on this thread's loop: spin it while node runs.
        const bool ended = korvo::test::spinUntil([&] { return process.state() == QProcess::NotRunning; }, 60'000);
        if (!ended) {
            // The process is a local object, so it is ended and waited for here rather than
            // destroyed while still running. The test goes on with whatever output there was.
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "node did not finish";
        }
        const QByteArray output = process.readAllStandardOutput();
        const QByteArray errors = process.readAllStandardError();
        // Any text on the error stream fails the test, even when the exit code is 0.
        EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
        // Output that is not a JSON object becomes an empty one, so the checks of the callers fail
        // on missing values instead of crashing.
        return {process.exitCode(), QJsonDocument::fromJson(output.trimmed()).object()};
    }

    FakeIdpServer idp{FakeIdentityProvider::Options{crossCheckPoolId, crossCheckClientId, {}, "cross-check-key", 3600, false}};

private:
    QString m_node;
    // The directory comes from the build as a macro, so the test does not depend on where it is
    // started.
    QString m_checkDir = QStringLiteral(KORVO_COGNITO_CHECK_DIR);
};

} // namespace

TEST_F(CognitoCrossCheckTest, ReferenceClientSignsInBySrp)
{
    const NodeRun run = signInWithNode({u"ana@plant.test"_s, u"Ana-Pass-1"_s});
    EXPECT_EQ(run.exitCode, 0) << QJsonDocument(run.result).toJson().toStdString();
    EXPECT_TRUE(run.result.value(u"ok"_s).toBool());
    EXPECT_EQ(run.result.value(u"idToken"_s).toObject().value(u"email"_s).toString(), u"ana@plant.test"_s);
    EXPECT_TRUE(run.result.value(u"hasRefreshToken"_s).toBool());
}

TEST_F(CognitoCrossCheckTest, ReferenceClientSeesTheRefusals)
{
    // A wrong password and an unknown account must reach the library as two different codes, which
    // it takes from the error type of the answer.
    const struct {
        QString email;
        QString password;
        QString code;
    } cases[] = {
        {u"ana@plant.test"_s, u"Ana-Pass-2"_s, u"NotAuthorizedException"_s},
        {u"nobody@plant.test"_s, u"Ana-Pass-1"_s, u"UserNotFoundException"_s},
    };
    for (const auto &c : cases) {
        const NodeRun run = signInWithNode({c.email, c.password});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.result.value(u"code"_s).toString(), c.code) << c.email.toStdString();
    }
}

TEST_F(CognitoCrossCheckTest, NewPasswordSetByTheReferenceClientSignsOurClientIn)
{
    // The third entry is the password the script sets when it meets the challenge.
    const NodeRun run = signInWithNode({u"new@plant.test"_s, u"Temp-Pass-1"_s, u"Fresh-Pass-2"_s});
    EXPECT_EQ(run.exitCode, 0) << QJsonDocument(run.result).toJson().toStdString();
    // The script reports the challenge it met, which shows that the password was not simply
    // accepted at once.
    EXPECT_EQ(run.result.value(u"challenge"_s).toString(), u"NEW_PASSWORD_REQUIRED"_s);

    // The issuer stays empty and the browser null: a password sign-in needs neither. Clock and
    // timers are the real ones here.
    CognitoAuthService service(nullptr, CognitoSettings{crossCheckPoolId, crossCheckClientId, idp.endpoint().toString(), {}}, nullptr,
                               defaultClock(), defaultTimerFactory());
    const PasswordLoginResult result = korvo::test::run(service.loginWithPassword(u"new@plant.test"_s, u"Fresh-Pass-2"_s));
    ASSERT_TRUE(std::holds_alternative<PasswordLoginSuccess>(result));
    EXPECT_EQ(FakeIdentityProvider::tokenPayload(std::get<PasswordLoginSuccess>(result).tokens.idToken)
                  .value(u"email"_s)
                  .toString(),
              u"new@plant.test"_s);
}

TEST_F(CognitoCrossCheckTest, ResetsAgreeBothWays)
{
    // The reference client confirms a reset code; our client signs in with the new password.
    idp.provider().addResetCode(u"ana@plant.test"_s, u"123456"_s, 600);
    // A wrong code goes first, and must leave the right one usable for the next run.
    const NodeRun wrong = resetWithNode({u"ana@plant.test"_s, u"654321"_s, u"Next-Pass-3"_s});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(wrong.result.value(u"code"_s).toString(), u"CodeMismatchException"_s);
    const NodeRun right = resetWithNode({u"ana@plant.test"_s, u"123456"_s, u"Next-Pass-3"_s});
    EXPECT_EQ(right.exitCode, 0) << QJsonDocument(right.result).toJson().toStdString();

    CognitoAuthService service(nullptr, CognitoSettings{crossCheckPoolId, crossCheckClientId, idp.endpoint().toString(), {}}, nullptr,
                               defaultClock(), defaultTimerFactory());
    EXPECT_TRUE(std::holds_alternative<PasswordLoginSuccess>(
        korvo::test::run(service.loginWithPassword(u"ana@plant.test"_s, u"Next-Pass-3"_s))));

    // Our client confirms a reset code; the reference client signs in with the new password.
    idp.provider().addResetCode(u"ana@plant.test"_s, u"777777"_s, 600);
    EXPECT_EQ(korvo::test::run(service.confirmPasswordReset(u"ana@plant.test"_s, u"777777"_s, u"Last-Pass-4"_s)),
              PasswordResetResult::ok);
    // Succeeds only if our client's reset really changed the password in the provider, beyond
    // returning ok.
    const NodeRun signIn = signInWithNode({u"ana@plant.test"_s, u"Last-Pass-4"_s});
    EXPECT_EQ(signIn.exitCode, 0) << QJsonDocument(signIn.result).toJson().toStdString();
}

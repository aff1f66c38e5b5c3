// The dev backend's security and step-up routes, started in-process over TLS
// with the certificates that set-up makes: the ID-token check, the printed
// codes, raw path segments through QHttpServer, and the dev routes that
// answer as the other device.
#include "securityroutes.h"
#include "signinroutes.h"

#include "security/fakesecuritybackend.h"

#include "devbackendtest.h"

#include <QRegularExpression>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::spinUntil;

namespace {

class DevBackendSecurity : public korvo::test::DevBackendTest {
protected:
    // The step-up token is written first because the security routes are built with it. Their
    // printed lines are collected for the tests, and the links that the sign-in routes would mail
    // are dropped.
    void SetUp() override
    {
        DevBackendTest::SetUp();
        devToken = folder.writeStepUpToken();
        signIn = std::make_unique<dev::SignInRoutes>(backend, *identity, demo, [](const QString &, const QUrl &) {});
        routes = std::make_unique<dev::SecurityRoutes>(
            backend, *identity, demo, devToken, [this](const QString &line) { printed.append(line); }, time);
        listen();
    }

    QByteArray idToken() { return idTokenOf(demo.email); }

    // Sends the stored token and not a fresh one, so a test has to fill the token member before
    // its first call.
    korvo::test::DevAnswer signedIn(const QByteArray &method, const QString &rawPath, const QByteArray &body = {})
    {
        return send(method, rawPath, {{"Authorization", "Bearer " + token}, {"X-Device-Id", "dev-test"}}, body);
    }
    // Carries the dev token and no bearer token, as a call from the command line would, so these
    // routes have to work without a signed-in user.
    korvo::test::DevAnswer devCall(const QString &rawPath, const QByteArray &tokenHeader)
    {
        return send("POST", rawPath, {{"X-Dev-Token", tokenHeader}});
    }

    QByteArray devToken;
    QByteArray token;
    std::unique_ptr<dev::SignInRoutes> signIn;
    std::unique_ptr<dev::SecurityRoutes> routes;
    QStringList printed;
};

} // namespace

TEST_F(DevBackendSecurity, TheRoutesNeedASignedInTokenAndServeThatUsersSettings)
{
    EXPECT_EQ(send("GET", u"/me/security"_s).status, 401);
    // The challenge x does not exist either, but the answer is 401 and not 404, so the token is
    // checked before the challenge is looked up.
    EXPECT_EQ(send("POST", u"/stepup/x/code/send"_s, {{"Authorization", "Bearer nonsense"}}).status, 401);

    token = idToken();
    const korvo::test::DevAnswer overview = signedIn("GET", u"/me/security"_s);
    ASSERT_EQ(overview.status, 200);
    // The full address belongs to the caller, yet the answer shows just its first letter and the
    // domain.
    EXPECT_EQ(overview.body[u"email"_s][u"masked"_s], u"d•••@demo.fernlo.example"_s);
    EXPECT_EQ(overview.body[u"approval_devices"_s][0][u"this_device"_s], true);
    EXPECT_EQ(overview.body[u"phone"_s][u"source_client"_s], u"north-basin"_s);

    // A segment's escapes reach the fake as sent and are decoded there once.
    routes->backendOf(demo.email).user().approvers.append(
        {u"tab/1"_s, u"Tablet"_s, u"ios"_s, time.nowUtc(), u"command"_s, false});
    // The id tab/1 contains a slash and travels as tab%2F1. Decoded before the path is split, it
    // would become two segments and miss the route.
    EXPECT_EQ(signedIn("DELETE", u"/me/security/approver/tab%2F1"_s).status, 204);
    EXPECT_EQ(routes->backendOf(demo.email).user().removedApprovers.last().deviceId, u"tab/1"_s);
}

TEST_F(DevBackendSecurity, CodesArePrintedAndTheDevRoutesAnswerAsTheOtherDevice)
{
    token = idToken();
    // All step-up paths for this challenge are built from the id, so the test stops if it came
    // back empty.
    const QString id = signedIn("POST", u"/me/security/challenge"_s).body[u"challenge_id"_s].toString();
    ASSERT_FALSE(id.isEmpty());
    ASSERT_EQ(signedIn("POST", u"/stepup/%1/code/send"_s.arg(id), R"({"rung":"email"})").status, 200);
    // The anchors demand the whole line, with the address masked and exactly six digits. Only the
    // form of the code is checked, as the challenge is answered by push further down.
    const QRegularExpression codeLine(u"^step-up code for email d•••@demo\\.fernlo\\.example: (\\d{6})$"_s);
    const auto line = std::find_if(printed.cbegin(), printed.cend(),
                                   [&](const QString &l) { return codeLine.match(l).hasMatch(); });
    ASSERT_NE(line, printed.cend()) << printed.join(u'\n').toStdString();

    // Pushed, then approved from the command line.
    EXPECT_EQ(signedIn("POST", u"/stepup/%1/push"_s.arg(id)).body[u"sent"_s], 1);
    // Tried with an empty token and with one that differs only in its first character. The change
    // is made on a copy, so the right token still works on the next call.
    EXPECT_EQ(devCall(u"/dev/stepup/%1/approve"_s.arg(id), {}).status, 403);
    EXPECT_EQ(devCall(u"/dev/stepup/%1/approve"_s.arg(id), QByteArray(devToken).replace(0, 1, "x")).status, 403);
    EXPECT_EQ(devCall(u"/dev/stepup/%1/approve"_s.arg(id), devToken).body[u"status"_s], u"verified"_s);
    const korvo::test::DevAnswer status = signedIn("GET", u"/stepup/%1/status"_s.arg(id));
    EXPECT_EQ(status.body[u"status"_s], u"verified"_s);
    // A code was sent by email too, but the status names push, the rung that was really answered.
    EXPECT_EQ(status.body[u"verified_rung"_s], u"push"_s);
    // The challenge is already verified, so denying it now is a conflict and can't undo the
    // approval. An unknown id gives 404.
    EXPECT_EQ(devCall(u"/dev/stepup/%1/deny"_s.arg(id), devToken).status, 409);
    EXPECT_EQ(devCall(u"/dev/stepup/nope/deny"_s, devToken).status, 404);

    // A command waiting for approval, as the approval screen reads it.
    const korvo::test::DevAnswer made = devCall(u"/dev/stepup/command-request"_s, devToken);
    ASSERT_EQ(made.status, 201);
    // A second challenge, separate from the one verified above, so it is still open to be denied.
    const QString command = made.body[u"challenge_id"_s].toString();
    EXPECT_EQ(made.body[u"location"_s], u"/approve/"_s + command);
    EXPECT_TRUE(printed.contains(u"command step-up for %1: start the app with KORVO_DEV_OPEN=/approve/%2 to answer it"_s.arg(demo.email, command)));
    // The dev call made this challenge without a signed-in user, and the demo user's token can
    // read it, so it was made for that account.
    const korvo::test::DevAnswer info = signedIn("GET", u"/stepup/"_s + command);
    EXPECT_EQ(info.body[u"client"_s], u"north-basin"_s);
    EXPECT_EQ(info.body[u"command"_s][u"label"_s], u"Start transfer pump P2"_s);
    EXPECT_EQ(info.body[u"requested_from"_s][u"device_label"_s], u"Pixel 8"_s);
    // The denial is checked twice: in the answer to the dev call, and then in the status that the
    // waiting app would ask for.
    EXPECT_EQ(devCall(u"/dev/stepup/%1/deny"_s.arg(command), devToken).body[u"status"_s], u"denied"_s);
    EXPECT_EQ(signedIn("GET", u"/stepup/%1/status"_s.arg(command)).body[u"status"_s], u"denied"_s);
}

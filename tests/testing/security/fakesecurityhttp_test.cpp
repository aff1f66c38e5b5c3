// The fake security backend served by FakeHttpServer: raw paths reach it
// still encoded, headers and bodies cross, and the optional check refuses.
#include "security/fakesecurityhttp.h"

#include "security/fakesecuritybackend.h"

#include "http/spin.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// The outcome of one exchange. The status reads 0 when the reply carries no HTTP status, and the
// body is an empty object when the payload is not a JSON object.
struct HttpAnswer {
    int status = 0;
    QJsonObject body;
};

class FakeSecurityHttpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Codes the backend sends are collected here, so a test can read the code and post it back
        // for verification.
        backend.setCodeSink([this](const FakeSentCode &code) { codes.append(code); });
        // The check compares the whole header value, so only the exact text "Bearer good" is let
        // through. send() uses it by default, and a test passes another value to be refused.
        serveFakeSecurity(server, backend, [](const RecordedRequest &request) {
            return request.headers.value("authorization") == "Bearer good";
        });
        ASSERT_TRUE(server.listen());
    }

    HttpAnswer send(const QByteArray &method, const QString &rawPath, const QByteArray &body = {},
                const QByteArray &authorization = "Bearer good")
    {
        // The path must come in already encoded. StrictMode gives an invalid URL for malformed
        // input instead of repairing it, so escapes such as %2F and %252F go out as written.
        QNetworkRequest request(QUrl(server.baseUrl().toString() + rawPath, QUrl::StrictMode));
        request.setRawHeader("Authorization", authorization);
        request.setRawHeader("X-Device-Id", "dev-http");
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
        std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, method, body));
        // The ASSERT_ macros need a void function. A timeout after 5 seconds is therefore only
        // recorded, and the helper still returns what the reply holds.
        EXPECT_TRUE(spinUntil([&] { return reply->isFinished(); }, 5000));
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                QJsonDocument::fromJson(reply->readAll()).object()};
    }

    FakeSecurityBackend backend{FakeSecurityUser::demo(u"north-basin"_s, u"d•••@demo.fernlo.example"_s,
                                                       QDateTime::currentDateTimeUtc())};
    FakeHttpServer server;
    QNetworkAccessManager network;
    QList<FakeSentCode> codes;
};

} // namespace

TEST_F(FakeSecurityHttpTest, AChallengeIsCompletedOverTheWire)
{
    // The same id serves three times: as a path segment for sending the code, again for verifying
    // it, and as the X-Step-Up header on the guarded deletion.
    const QString id = send("POST", u"/me/security/challenge"_s).body[u"challenge_id"_s].toString();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(send("POST", u"/stepup/%1/code/send"_s.arg(id), R"({"rung":"email"})").status, 200);
    ASSERT_EQ(codes.size(), 1);
    const HttpAnswer verified = send("POST", u"/stepup/%1/code/verify"_s.arg(id),
                                 QJsonDocument(QJsonObject{{u"code"_s, codes[0].code}}).toJson());
    EXPECT_EQ(verified.status, 200);
    EXPECT_EQ(verified.body[u"status"_s], u"verified"_s);

    const QString passkey = backend.user().passkeys[0].id;
    // Built by hand because send() has no way to add the X-Step-Up header that carries the
    // verified challenge.
    QNetworkRequest guarded(QUrl(server.baseUrl().toString() + u"/me/security/passkeys/"_s + passkey));
    guarded.setRawHeader("Authorization", "Bearer good");
    guarded.setRawHeader("X-Step-Up", id.toLatin1());
    std::unique_ptr<QNetworkReply> reply(network.deleteResource(guarded));
    ASSERT_TRUE(spinUntil([&] { return reply->isFinished(); }, 5000));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 204);
    EXPECT_EQ(backend.user().passkeys.size(), 1);
}

TEST_F(FakeSecurityHttpTest, EncodedSegmentsAreDecodedOnceAndTheCheckRefuses)
{
    // The stored id contains a real slash and the literal text %2F. On the wire it is a%2Fb%252F:
    // one decoding gives a/b%2F, while a second would give a/b/ and miss this approver.
    backend.user().approvers.append({u"a/b%2F"_s, u"Tablet"_s, u"ios"_s, QDateTime::currentDateTimeUtc(),
                                     u"command"_s, false});
    EXPECT_EQ(send("DELETE", u"/me/security/approver/a%2Fb%252F"_s).status, 204);
    EXPECT_EQ(backend.user().removedApprovers.last().deviceId, u"a/b%2F"_s);

    const HttpAnswer refused = send("GET", u"/me/security"_s, {}, "Bearer bad");
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(refused.body[u"detail"_s], u"not_authenticated"_s);
    EXPECT_EQ(send("GET", u"/me/security"_s).body[u"approval_devices"_s][0][u"this_device"_s], true);
}

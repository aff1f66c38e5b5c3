// The error model: the body readers and the mapping from HTTP failures to
// the app's failures, by failure kind and by status.
#include "core/network/errorbody.h"
#include "core/network/jsontext.h"
#include "core/network/maphttpexception.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The parse result is dereferenced unchecked, so the text must be valid JSON. A bare string or
// null is valid too, as the cases below use.
QJsonValue json(const char *text) { return *parseJson(QByteArray(text)); }

// The request goes into both the failure and its response, as with a real answer. The default path
// is the one that the API error checks expect back.
HttpFailure withStatus(int status, const QJsonValue &body, const QString &path = u"/me/devices"_s)
{
    RequestOptions request;
    request.path = path;
    HttpResponse response;
    response.statusCode = status;
    response.data = body;
    response.request = request;
    return HttpFailure(HttpFailureKind::badResponse, request, response, u"The server answered"_s);
}

// A response exists only when a status is given; without one the failure looks like a request that
// got no answer at all.
HttpFailure ofKind(HttpFailureKind kind, QString message = {}, std::optional<int> status = std::nullopt)
{
    RequestOptions request;
    request.path = u"/x"_s;
    std::optional<HttpResponse> response;
    if (status) {
        response.emplace();
        response->statusCode = *status;
    }
    return HttpFailure(kind, request, response, std::move(message));
}

} // namespace

// Both readers run on each body, so every case also shows that the one which finds nothing gives
// an empty optional rather than an empty text.
TEST(ErrorBody, ReadsTopLevelAndNestedShapesAndIgnoresAnythingElse)
{
    struct Case {
        const char *body;
        std::optional<QString> code;
        std::optional<QString> detail;
    };
    // A code or detail counts only if it is text: 7, 42 and null are treated as absent. A body
    // that is an array, a plain string or null has neither.
    const Case cases[] = {
        {R"({"detail":"Already taken"})", std::nullopt, u"Already taken"_s},
        {R"({"code":"c1","detail":"d1"})", u"c1"_s, u"d1"_s},
        {R"({"detail":{"code":"impersonating_read_only","detail":"Viewing as Ann"}})", u"impersonating_read_only"_s,
         u"Viewing as Ann"_s},
        // The nested object has no text code or detail: the top-level code,
        // and no detail (the top-level one is an object).
        {R"({"code":"top","detail":{"detail":42}})", u"top"_s, std::nullopt},
        {R"({"code":7,"detail":null})", std::nullopt, std::nullopt},
        {R"(["code","detail"])", std::nullopt, std::nullopt},
        {R"("plain text")", std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        // Names the body in any failure message, since the checks are the same for each case.
        SCOPED_TRACE(c.body);
        EXPECT_EQ(tolvanErrorCode(json(c.body)), c.code);
        EXPECT_EQ(tolvanErrorDetail(json(c.body)), c.detail);
    }
    // An undefined value is what Qt gives for a key that is not there; it must read as no code,
    // just as null does.
    EXPECT_EQ(tolvanErrorCode(QJsonValue(QJsonValue::Undefined)), std::nullopt);
}

// Goes through 401, 403, 409 and then a sample of other statuses, each of which maps to its own
// type or wording.
TEST(MapHttpException, MapsStatusesByTheTable)
{
    {
        // The body carries the code that means read-only on a 403. On a 401 it has no effect: the
        // status decides and the reason is expired.
        const auto mapped = mapHttpException(withStatus(401, json(R"({"code":"impersonating_read_only"})")));
        const auto *auth = dynamic_cast<const AuthException *>(mapped.get());
        // The cast gives null for any other type, so this has to stop the test before the pointer
        // is used.
        ASSERT_TRUE(auth);
        EXPECT_EQ(auth->message(), u"Unauthorized"_s);
        EXPECT_EQ(auth->reason(), AuthFailureReason::expired);
    }
    struct Forbidden {
        const char *body;
        QString message;
        AuthFailureReason reason;
    };
    // The reason follows the code, and the message follows the detail only for the read-only code.
    // So "Viewing as Ann" text is shown, a missing detail falls back to "Forbidden", and the "No"
    // sent with an unknown code is not shown.
    for (const Forbidden &c : {
             Forbidden{R"({"detail":{"code":"impersonating_read_only","detail":"Read-only while viewing as Ann"}})",
                       u"Read-only while viewing as Ann"_s, AuthFailureReason::actingReadOnly},
             Forbidden{R"({"code":"impersonating_read_only"})", u"Forbidden"_s, AuthFailureReason::actingReadOnly},
             Forbidden{R"({"code":"nope","detail":"No"})", u"Forbidden"_s, AuthFailureReason::unauthorized},
         }) {
        SCOPED_TRACE(c.body);
        const auto mapped = mapHttpException(withStatus(403, json(c.body)));
        const auto *auth = dynamic_cast<const AuthException *>(mapped.get());
        ASSERT_TRUE(auth);
        EXPECT_EQ(auth->message(), c.message);
        EXPECT_EQ(auth->reason(), c.reason);
    }
    // A 409 shows the server's detail whatever the code is. A body without one, here an array and
    // a plain string, gets the fixed sentence.
    for (const auto &[body, message] : {std::pair{R"({"code":"x","detail":"Someone else moved it"})", u"Someone else moved it"_s},
                                        std::pair{R"(["a"])", u"That has already changed."_s},
                                        std::pair{R"("text")", u"That has already changed."_s}}) {
        SCOPED_TRACE(body);
        const auto mapped = mapHttpException(withStatus(409, json(body)));
        ASSERT_TRUE(dynamic_cast<const ConflictException *>(mapped.get()));
        EXPECT_EQ(mapped->message(), message);
    }
    // These share one form: 404 gives "API error: 404", and the detail "x" in the body is left out
    // of the message. The path is kept to tell which call failed.
    for (int status : {400, 404, 410, 500, 503}) {
        const auto mapped = mapHttpException(withStatus(status, json(R"({"detail":"x"})")));
        const auto *api = dynamic_cast<const ApiException *>(mapped.get());
        ASSERT_TRUE(api) << status;
        EXPECT_EQ(api->message(), u"API error: "_s + QString::number(status));
        EXPECT_EQ(api->path(), u"/me/devices"_s);
    }
}

// Failures without a usable answer all become a NetworkException; the table fixes which message
// each kind ends up with.
TEST(MapHttpException, MapsFailureKindsByTheTable)
{
    struct Case {
        HttpFailure failure;
        QString message;
        std::optional<int> status;
    };
    // Time-outs and connection errors replace their own text, so "slow" becomes "Connection timed
    // out". The cancelled and certificate cases keep theirs, and an empty message becomes "Unknown
    // network error".
    const Case cases[] = {
        {ofKind(HttpFailureKind::connectionTimeout, u"slow"_s), u"Connection timed out"_s, std::nullopt},
        {ofKind(HttpFailureKind::sendTimeout), u"Connection timed out"_s, std::nullopt},
        // An answer had begun: its status is kept.
        {ofKind(HttpFailureKind::receiveTimeout, {}, 200), u"Connection timed out"_s, 200},
        {ofKind(HttpFailureKind::connectionError, u"Connection refused"_s), u"No network connection"_s, std::nullopt},
        {ofKind(HttpFailureKind::cancelled), u"Unknown network error"_s, std::nullopt},
        {ofKind(HttpFailureKind::cancelled, u"Left the screen"_s), u"Left the screen"_s, std::nullopt},
        {ofKind(HttpFailureKind::badCertificate, u"Certificate refused"_s), u"Certificate refused"_s, std::nullopt},
        {ofKind(HttpFailureKind::unknown), u"Unknown network error"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(httpFailureKindName(c.failure.kind()).toStdString());
        const auto mapped = mapHttpException(c.failure);
        const auto *network = dynamic_cast<const NetworkException *>(mapped.get());
        ASSERT_TRUE(network);
        EXPECT_EQ(network->message(), c.message);
        // Compares optionals, so a status that turned up where none is expected fails the check as
        // well.
        EXPECT_EQ(network->statusCode(), c.status);
    }
}

// Checks that the concrete type survives the throw, so that callers can catch either it or the
// base class.
TEST(MapHttpException, ThrowsTheMappedTypeItself)
{
    // The null body also shows that a status alone is enough to pick the type.
    EXPECT_THROW(throwMapped(withStatus(409, QJsonValue())), ConflictException);
    try {
        // Caught by reference to the base, which keeps the thrown object whole; message() and
        // what() must then give the same text, one as a QString and one as plain characters.
        throwMapped(withStatus(403, QJsonValue()));
    } catch (const AppException &e) {
        EXPECT_EQ(e.message(), u"Forbidden"_s);
        EXPECT_STREQ(e.what(), "Forbidden");
    }
}

// A refused call's whole answer as the clients read it: the body decoded by
// its content type, then mapped to the app's failure, and read by the
// step-up and notify clients for their own fields. The input's first line is
// "<status> <content type>", the rest the body.
#include "harness.h"

#include "core/network/appexception.h"
#include "core/network/errorbody.h"
#include "core/network/httpfailure.h"
#include "core/network/maphttpexception.h"
#include "data/notify/notifyexception.h"
#include "features/stepup/data/stepupexception.h"

namespace korvo::fuzz {

namespace {

// Splits the input at the first line feed, and that line at its first space. "403
// application/json", a line feed and "{}" give status 403, that content type and a two-byte body.
HttpResponse responseOf(const QByteArray &input)
{
    // Without a line feed the whole input is the status line and the body stays empty.
    const qsizetype lineEnd = input.indexOf('\n');
    const QByteArray line = lineEnd < 0 ? input : input.left(lineEnd);
    const qsizetype space = line.indexOf(' ');
    HttpResponse response;
    // Text that is no number gives status 0, which the mapping must handle like any other status.
    response.statusCode = line.left(space < 0 ? line.size() : space).trimmed().toInt();
    const QString contentType = space < 0 ? QString() : QString::fromUtf8(line.mid(space + 1)).trimmed();
    // Without a content type no header is added, so the answer looks like one that carries none.
    if (!contentType.isEmpty())
        response.headers.add(QStringLiteral("Content-Type"), contentType);
    response.body = lineEnd < 0 ? QByteArray() : input.mid(lineEnd + 1);
    response.data = decodeBody(response.body, contentType);
    return response;
}

// Maps the answer twice, first as a bad response and then as a receive time-out, and checks the
// type that comes back. The expected code and detail are read from the same decoded body with the
// backend's own readers.
void checkMapped(const HttpResponse &response)
{
    const HttpFailure failure(HttpFailureKind::badResponse, RequestOptions{}, response);
    const std::shared_ptr<const AppException> mapped = mapHttpException(failure);
    require(mapped != nullptr, "a refusal maps to no failure");
    require(!mapped->message().isEmpty(), "a mapped failure without a message");
    const int status = response.statusCode;
    if (status == 401 || status == 403) {
        const auto *auth = dynamic_cast<const AuthException *>(mapped.get());
        require(auth != nullptr, "401 and 403 are sign-in failures");
        // Both sides are compared, so the read-only reason may neither be missing on a 403 with
        // this code nor appear without it. A 401 carrying the same code does not count.
        const bool readOnly = status == 403 && tolvanErrorCode(response.data) == QStringLiteral("impersonating_read_only");
        require((auth->reason() == AuthFailureReason::actingReadOnly) == readOnly,
                "only the backend's read-only code is the acting read-only failure");
    } else if (status == 409) {
        const auto *conflict = dynamic_cast<const ConflictException *>(mapped.get());
        require(conflict != nullptr, "409 is a conflict");
        require(conflict->message() == tolvanErrorDetail(response.data).value_or(QStringLiteral("That has already changed.")),
                "a conflict shows the backend's detail, else its own text");
    } else {
        // Statuses outside the failure range, such as 0 or 200, land here too.
        require(dynamic_cast<const ApiException *>(mapped.get()) != nullptr, "any other status is an API failure");
    }
    // A time-out with the same answer stays a time-out.
    const std::shared_ptr<const AppException> timedOut =
        mapHttpException(HttpFailure(HttpFailureKind::receiveTimeout, RequestOptions{}, response));
    // The answer attached may hold any status, 401 included; the failure kind has to win over it.
    require(dynamic_cast<const NetworkException *>(timedOut.get()) != nullptr, "a time-out is a network failure");
}

} // namespace

// Checks the decoding first, since the mapping and both clients read the decoded value.
int errorAnswers(const uint8_t *data, size_t size)
{
    const HttpResponse response = responseOf(bytes(data, size));
    // An empty body has to decode to null under any content type.
    if (response.body.isEmpty())
        require(response.data.isNull(), "an empty body decodes to something");
    else if (!response.data.isString())
        require(response.data.isObject() || response.data.isArray() || response.data.isDouble()
                    || response.data.isBool() || response.data.isNull(),
                "a body decodes to neither JSON nor text");
    checkMapped(response);

    // Built from the same response as in the mapping check, so the clients are compared on
    // identical data.
    const HttpFailure failure(HttpFailureKind::badResponse, RequestOptions{}, response);
    const StepUpException stepUp = stepUpFailure(failure);
    require(stepUp.status() == failure.statusCode(), "the step-up failure loses the status");
    require(stepUp.code() == tolvanErrorCode(response.data) && stepUp.detail() == tolvanErrorDetail(response.data),
            "the step-up failure reads another code or detail");
    require(stepUp.toString().startsWith(QStringLiteral("StepUpException(")), "the step-up text form");

    const NotifyException notify = notifyFailure(failure);
    require(notify.status() == failure.statusCode(), "the notify failure loses the status");
    require(!notify.text().isEmpty(), "a notify failure without a text");
    // The client's own message is optional, but when present it may not be blank; the text above
    // is required either way.
    require(!notify.message() || !notify.message()->trimmed().isEmpty(), "an empty notify message");
    return 0;
}

} // namespace korvo::fuzz

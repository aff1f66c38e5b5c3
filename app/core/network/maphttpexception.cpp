/*
 * Chooses the app exception for a failed call. Time-outs are tested first, then answers with a
 * failing status, then lost connections, and whatever remains becomes a general network failure
 * carrying its own message. Callers can take the exception as a shared pointer or have it thrown.
 */
#include "core/network/maphttpexception.h"

#include "core/network/errorbody.h"

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

std::shared_ptr<const AppException> fromStatus(const HttpFailure &failure, const HttpResponse &response)
{
    const int status = response.statusCode;
    switch (status) {
    case 401:
        return std::make_shared<AuthException>(u"Unauthorized"_s, AuthFailureReason::expired);
    case 403:
        // Only this error code tells a read-only view-as session from an ordinary refusal. It
        // alone shows the server's detail text; the other 403 answers get a fixed message.
        if (tolvanErrorCode(response.data) == u"impersonating_read_only"_s)
            return std::make_shared<AuthException>(tolvanErrorDetail(response.data).value_or(u"Forbidden"_s),
                                                   AuthFailureReason::actingReadOnly);
        return std::make_shared<AuthException>(u"Forbidden"_s, AuthFailureReason::unauthorized);
    case 409:
        return std::make_shared<ConflictException>(
            tolvanErrorDetail(response.data).value_or(u"That has already changed."_s));
    default:
        return std::make_shared<ApiException>(u"API error: "_s + QString::number(status), failure.request().path);
    }
}

} // namespace

std::shared_ptr<const AppException> mapHttpException(const HttpFailure &failure)
{
    const HttpFailureKind kind = failure.kind();
    if (isTimeout(kind))
        return std::make_shared<NetworkException>(u"Connection timed out"_s, failure.statusCode());
    // A badResponse without an answer has no status to go by and falls through to the last return.
    if (kind == HttpFailureKind::badResponse && failure.response())
        return fromStatus(failure, *failure.response());
    if (kind == HttpFailureKind::connectionError)
        return std::make_shared<NetworkException>(u"No network connection"_s);
    return std::make_shared<NetworkException>(failure.message().isEmpty() ? u"Unknown network error"_s
                                                                          : failure.message());
}

// A plain throw of the dereferenced pointer would use its static type, AppException, and lose the
// derived one, so the object raises itself.
void throwMapped(const HttpFailure &failure)
{
    mapHttpException(failure)->raise();
    std::terminate(); // raise() never returns
}

} // namespace korvo

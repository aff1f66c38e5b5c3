/*
 * Gives a failure its texts and answers questions about its kind and status. The text for what()
 * is put together once, at construction, from the kind's name and the message.
 */
#include "core/network/httpfailure.h"

namespace korvo {
using namespace Qt::StringLiterals;

QString httpFailureKindName(HttpFailureKind kind)
{
    switch (kind) {
    case HttpFailureKind::connectionTimeout:
        return u"connectionTimeout"_s;
    case HttpFailureKind::sendTimeout:
        return u"sendTimeout"_s;
    case HttpFailureKind::receiveTimeout:
        return u"receiveTimeout"_s;
    case HttpFailureKind::badCertificate:
        return u"badCertificate"_s;
    case HttpFailureKind::badResponse:
        return u"badResponse"_s;
    case HttpFailureKind::cancelled:
        return u"cancel"_s;
    case HttpFailureKind::connectionError:
        return u"connectionError"_s;
    // Without a default label the compiler can warn when a new kind has no name here.
    case HttpFailureKind::unknown:
        break;
    }
    return u"unknown"_s;
}

bool isTimeout(HttpFailureKind kind)
{
    return kind == HttpFailureKind::connectionTimeout || kind == HttpFailureKind::sendTimeout
        || kind == HttpFailureKind::receiveTimeout;
}

// m_what reads m_kind and m_message, so the class must declare it after them. Holding the bytes
// keeps what()'s pointer valid while the failure lives: badResponse with "Oops" gives
// "badResponse: Oops", with no message just "badResponse".
HttpFailure::HttpFailure(HttpFailureKind kind, RequestOptions request, std::optional<HttpResponse> response,
                         QString message, std::exception_ptr cause)
    : m_kind(kind)
    , m_request(std::move(request))
    , m_response(std::move(response))
    , m_message(std::move(message))
    , m_cause(std::move(cause))
    , m_what((httpFailureKindName(m_kind) + (m_message.isEmpty() ? QString() : u": "_s + m_message)).toUtf8())
{
}

std::optional<int> HttpFailure::statusCode() const
{
    // Status 0, the default of HttpResponse, counts as none.
    if (m_response && m_response->statusCode > 0)
        return m_response->statusCode;
    return std::nullopt;
}

} // namespace korvo

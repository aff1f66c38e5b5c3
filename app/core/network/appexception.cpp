/*
 * Builds the application's exception types and lets each be thrown, or packed into a
 * std::exception_ptr, without losing its concrete type. Each constructor passes its text down to
 * AppException, which keeps it as a QString and as UTF-8 bytes for what(). raise() and
 * toExceptionPtr() are repeated in every final class because both copy *this by its static type,
 * and only there is that type the real one.
 */
#include "core/network/appexception.h"

namespace korvo {

// m_what is built from m_message because `message` has already been moved from, so m_message must
// stay declared before m_what. what() points into m_what, and its text lasts only as long as the
// exception.
AppException::AppException(QString message)
    : m_message(std::move(message))
    , m_what(m_message.toUtf8())
{
}

ApiException::ApiException(QString message, std::optional<QString> path)
    : AppException(std::move(message))
    , m_path(std::move(path))
{
}
void ApiException::raise() const { throw *this; }
std::exception_ptr ApiException::toExceptionPtr() const { return std::make_exception_ptr(*this); }

AuthException::AuthException(QString message, AuthFailureReason reason)
    : AppException(std::move(message))
    , m_reason(reason)
{
}
void AuthException::raise() const { throw *this; }
std::exception_ptr AuthException::toExceptionPtr() const { return std::make_exception_ptr(*this); }

NetworkException::NetworkException(QString message, std::optional<int> statusCode)
    : AppException(std::move(message))
    , m_statusCode(statusCode)
{
}
void NetworkException::raise() const { throw *this; }
std::exception_ptr NetworkException::toExceptionPtr() const { return std::make_exception_ptr(*this); }

ConflictException::ConflictException(QString message)
    : AppException(std::move(message))
{
}
void ConflictException::raise() const { throw *this; }
std::exception_ptr ConflictException::toExceptionPtr() const { return std::make_exception_ptr(*this); }

CacheException::CacheException(QString message)
    : AppException(std::move(message))
{
}
void CacheException::raise() const { throw *this; }
std::exception_ptr CacheException::toExceptionPtr() const { return std::make_exception_ptr(*this); }

ActingReadOnlyException::ActingReadOnlyException(QString message)
    : AppException(std::move(message))
{
}
void ActingReadOnlyException::raise() const { throw *this; }
std::exception_ptr ActingReadOnlyException::toExceptionPtr() const { return std::make_exception_ptr(*this); }

} // namespace korvo

#pragma once
// The application's failures. Clients turn transport failures into one of
// these (mapHttpException), providers carry them as error states, and screens
// pick their sentence by type and reason, never by transport details.

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

namespace korvo {

// Why authentication failed. Compared by identity only.
enum class AuthFailureReason {
    unauthenticated,
    expired,
    unauthorized,
    refreshFailed,
    passwordResetRequired,
    cancelled,
    unreachable,
    actingReadOnly,
};

// The abstract base; immutable once made. raise() rethrows the dynamic type,
// so code that holds one by pointer can throw it as what it is.
class AppException : public std::exception {
public:
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const char *what() const noexcept override { return m_what.constData(); }
    [[noreturn]] virtual void raise() const = 0;
    [[nodiscard]] virtual std::exception_ptr toExceptionPtr() const = 0;

protected:
    explicit AppException(QString message);

private:
    QString m_message;
    QByteArray m_what;
};

// The service answered, but not with what was asked for.
class ApiException final : public AppException {
public:
    explicit ApiException(QString message, std::optional<QString> path = std::nullopt);
    [[nodiscard]] const std::optional<QString> &path() const { return m_path; }
    [[noreturn]] void raise() const override;
    [[nodiscard]] std::exception_ptr toExceptionPtr() const override;

private:
    std::optional<QString> m_path;
};

class AuthException final : public AppException {
public:
    AuthException(QString message, AuthFailureReason reason);
    [[nodiscard]] AuthFailureReason reason() const { return m_reason; }
    [[noreturn]] void raise() const override;
    [[nodiscard]] std::exception_ptr toExceptionPtr() const override;

private:
    AuthFailureReason m_reason;
};

// No usable answer arrived.
class NetworkException final : public AppException {
public:
    explicit NetworkException(QString message, std::optional<int> statusCode = std::nullopt);
    [[nodiscard]] std::optional<int> statusCode() const { return m_statusCode; }
    [[noreturn]] void raise() const override;
    [[nodiscard]] std::exception_ptr toExceptionPtr() const override;

private:
    std::optional<int> m_statusCode;
};

// The change collides with a newer state on the server.
class ConflictException final : public AppException {
public:
    explicit ConflictException(QString message);
    [[noreturn]] void raise() const override;
    [[nodiscard]] std::exception_ptr toExceptionPtr() const override;
};

// Offline with no cached copy.
class CacheException final : public AppException {
public:
    explicit CacheException(QString message);
    [[noreturn]] void raise() const override;
    [[nodiscard]] std::exception_ptr toExceptionPtr() const override;
};

// A write refused on the device while an administrator views the app as
// another user with actions off.
class ActingReadOnlyException final : public AppException {
public:
    explicit ActingReadOnlyException(QString message);
    [[noreturn]] void raise() const override;
    [[nodiscard]] std::exception_ptr toExceptionPtr() const override;
};

} // namespace korvo

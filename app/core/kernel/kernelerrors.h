#pragma once
// The failures the kernel itself raises. Each is a standard exception type, so
// callers that only know std::exception still get a readable message.

#include <QString>

#include <exception>
#include <stdexcept>

namespace korvo {

// An operation with no usable default here, such as a provider that start-up
// must override before anyone reads it.
class UnimplementedError : public std::logic_error {
public:
    explicit UnimplementedError(const QString &message);
};

// Providers that watch each other in a circle; the message lists the circle.
class ProviderCycleError : public std::logic_error {
public:
    explicit ProviderCycleError(const QString &message);
};

// A provider or container used after it was disposed or rebuilt.
class ProviderDisposedError : public std::runtime_error {
public:
    explicit ProviderDisposedError(const QString &message);
};

// An awaited operation that did not settle within its time limit.
class TimeoutError : public std::runtime_error {
public:
    explicit TimeoutError(qint64 milliseconds);
    [[nodiscard]] qint64 milliseconds() const { return m_milliseconds; }

private:
    qint64 m_milliseconds;
};

// Every promise of a future was dropped without settling it.
class BrokenPromiseError : public std::runtime_error {
public:
    BrokenPromiseError();
};

// What a build gets when it awaits a watched async provider that failed: the
// failure belongs to that provider, not to the build's own work. Carries the
// provider's failure; a failure that already is one passes on unchanged.
class ProviderDependencyError : public std::runtime_error {
public:
    ProviderDependencyError(const QString &provider, std::exception_ptr underlying);
    // The name of the provider that failed.
    [[nodiscard]] const QString &provider() const { return m_provider; }
    [[nodiscard]] std::exception_ptr underlying() const { return m_underlying; }

private:
    QString m_provider;
    std::exception_ptr m_underlying;
};

// `error` as a failure of the watched provider `provider`.
[[nodiscard]] std::exception_ptr asDependencyFailure(const QString &provider, std::exception_ptr error);

} // namespace korvo

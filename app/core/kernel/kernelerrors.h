#pragma once
// The failures the kernel itself raises. Each is a standard exception type, so
// callers that only know std::exception still get a readable message.

#include <QString>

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

} // namespace korvo

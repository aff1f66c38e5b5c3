/*
 * Builds the kernel's exceptions with readable messages and wraps a provider's failure under its
 * name. An exception_ptr can only be inspected by rethrowing it, so both helpers do that.
 */
#include "core/kernel/kernelerrors.h"

namespace korvo {

UnimplementedError::UnimplementedError(const QString &message)
    : std::logic_error(message.toStdString())
{
}

ProviderCycleError::ProviderCycleError(const QString &message)
    : std::logic_error(message.toStdString())
{
}

ProviderDisposedError::ProviderDisposedError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

TimeoutError::TimeoutError(qint64 milliseconds)
    : std::runtime_error("timed out after " + std::to_string(milliseconds) + " ms")
    , m_milliseconds(milliseconds)
{
}

BrokenPromiseError::BrokenPromiseError()
    : std::runtime_error("the promise was dropped without a result")
{
}

namespace {
std::string kernelErrorsWhatOf(const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
    }
    // Reached for a null pointer or a thrown object not derived from std::exception.
    return "unknown error";
}
} // namespace

// The base is initialised before the members, so the text is read before `underlying` is moved
// from. TimeoutError(500) under "a" gives "a failed: timed out after 500 ms".
ProviderDependencyError::ProviderDependencyError(const QString &provider, std::exception_ptr underlying)
    : std::runtime_error(provider.toStdString() + " failed: " + kernelErrorsWhatOf(underlying))
    , m_provider(provider)
    , m_underlying(std::move(underlying))
{
}

std::exception_ptr asDependencyFailure(const QString &provider, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ProviderDependencyError &) {
        // Not wrapped again, so a chain of providers keeps the name of the first that failed.
        return error;
    } catch (...) {
    }
    return std::make_exception_ptr(ProviderDependencyError(provider, std::move(error)));
}

} // namespace korvo

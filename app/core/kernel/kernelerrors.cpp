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

} // namespace korvo

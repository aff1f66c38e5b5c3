/*
 * Supplies the passkey bridge for a platform without an authenticator, along with the exceptions
 * that callers handle. The availability provider asks whichever bridge passkeyBridgeProvider
 * yields, so overriding that provider changes both the ceremonies and the reported availability.
 */
#include "core/passkeys/passkeybridge.h"

using namespace Qt::StringLiterals;

namespace korvo {

PasskeyUnavailableException::PasskeyUnavailableException(QString message)
    : m_message(std::move(message))
    , m_what(toString().toUtf8())
{
}

QString PasskeyUnavailableException::toString() const
{
    return u"PasskeyUnavailableException("_s + m_message + u')';
}

PasskeyFailedException::PasskeyFailedException(QString message)
    : m_message(std::move(message))
    , m_what(m_message.toUtf8())
{
}

QCoro::Task<bool> UnavailablePasskeyBridge::isPlatformAuthenticatorAvailable()
{
    co_return false;
}

QCoro::Task<QJsonObject> UnavailablePasskeyBridge::authenticate(QJsonObject)
{
    throw PasskeyUnavailableException(u"no passkey support here"_s);
    // The co_return makes this function a coroutine, so the exception is stored in the task and
    // surfaces at co_await.
    co_return QJsonObject();
}

QCoro::Task<QJsonObject> UnavailablePasskeyBridge::registerCredential(QJsonObject)
{
    throw PasskeyUnavailableException(u"no passkey support here"_s);
    co_return QJsonObject();
}

std::shared_ptr<PasskeyBridge> platformPasskeyBridge()
{
    static const auto bridge = std::make_shared<UnavailablePasskeyBridge>();
    return bridge;
}

const FutureProvider<bool> passkeyAvailableProvider(
    u"passkeyAvailableProvider"_s,
    [](Ref ref) -> QCoro::Task<bool> {
        const std::shared_ptr<PasskeyBridge> bridge = ref.watch(passkeyBridgeProvider);
        co_return co_await bridge->isPlatformAuthenticatorAvailable();
    },
    KeepAlive);

} // namespace korvo

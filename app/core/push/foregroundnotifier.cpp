/*
 * Shows foreground push messages that carry a notification as local notifications. start()
 * subscribes to the push service; for each message it launches a showForeground coroutine, which
 * turns the data into pairs, reports a test push, derives payload and tag from the same pairs and
 * calls the notifier. A failure in there goes to the error handler instead of the subscription.
 */
#include "core/push/foregroundnotifier.h"

#include "core/kernel/async.h"
#include "core/push/pushrouting.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Takes its arguments by value, so the coroutine frame owns them across the co_await, when the
// listener's message reference may be gone.
QCoro::Task<> showForeground(std::shared_ptr<LocalNotifier> notifier, ForegroundMessage message, RouteLocator locate,
                             ForegroundNotifier::TestReceipt onTestReceipt, PushStream<ForegroundMessage>::ErrorHandler onError)
{
    try {
        if (!message.notification)
            co_return;
        const LaunchPairs data = pushDataPairs(message.data);
        const auto find = [&data](QStringView key) -> std::optional<QString> {
            for (const auto &[k, v] : data) {
                if (k == key)
                    return v.trimmed();
            }
            return std::nullopt;
        };
        // Comes before the payload and show(), so the receipt does not depend on either
        // succeeding; a missing deviceId is passed on as an empty string.
        if (find(u"type") == u"test"_s && onTestReceipt)
            onTestReceipt(find(u"deviceId").value_or(QString()));
        std::optional<QString> payload;
        if (const auto target = pushRouteFromData(data))
            payload = encodeAppLinkTarget(target->clientId, locate(target->route));
        co_await notifier->show(message.notification->title.value_or(u"Alert"_s),
                                message.notification->body.value_or(QString()), pushNotificationTag(data), payload);
    } catch (...) {
        onError(std::current_exception());
    }
}

} // namespace

ForegroundNotifier::ForegroundNotifier(std::shared_ptr<PushService> push, std::shared_ptr<LocalNotifier> notifier,
                                       RouteLocator locate, TestReceipt onTestReceipt)
    : m_push(std::move(push)), m_notifier(std::move(notifier)), m_locate(std::move(locate)),
      m_onTestReceipt(std::move(onTestReceipt))
{
}

PushSubscription ForegroundNotifier::start()
{
    // Captured as copies instead of this, so a running subscription does not need the
    // ForegroundNotifier to stay alive.
    const std::shared_ptr<LocalNotifier> notifier = m_notifier;
    const RouteLocator locate = m_locate;
    const TestReceipt onTestReceipt = m_onTestReceipt;
    return m_push->foregroundMessages().listen([notifier, locate, onTestReceipt](const ForegroundMessage &message) {
        fireAndForget(showForeground(notifier, message, locate, onTestReceipt,
                                     [](std::exception_ptr error) { reportError(error, u"push-foreground"_s); }),
                      u"push-foreground"_s);
    });
}

} // namespace korvo

/*
 * Adds the installation's id and the release channel to outgoing requests as headers. The channel
 * is fixed when its step is made, while the id is looked up on the first request and its Future
 * shared from then on. Neither step rejects a request: a failed id lookup only leaves the header
 * out.
 */
#include "core/network/deviceidinterceptor.h"

#include "core/config/appconfig.h"
#include "core/kernel/future.h"

#include <optional>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// A lookup that throws before it returns a task fails the Future instead.
QCoro::Task<QString> runLookup(DeviceIdLookup lookup)
{
    // `lookup` is a by-value parameter so that it lives in this coroutine's frame: a lookup that
    // is itself a coroutine lambda uses its captures until it finishes.
    co_return co_await lookup();
}

class DeviceIdInterceptor final : public Interceptor {
public:
    explicit DeviceIdInterceptor(DeviceIdLookup lookup)
        : Interceptor(RequestPhase)
        , m_lookup(std::move(lookup))
    {
    }

    QCoro::Task<RequestStep> onRequest(RequestOptions options) override
    {
        // Stored before the first suspension, so requests that arrive during the lookup wait for
        // the same one.
        if (!m_pending.isValid())
            m_pending = Future<QString>::fromTask(runLookup(m_lookup));
        // A local copy, since m_pending may be cleared and replaced by other requests while this
        // one waits.
        const Future<QString> pending = m_pending;
        std::optional<QString> id;
        try {
            id = co_await pending;
        } catch (...) {
            // Only the lookup that failed is dropped, not a newer one.
            if (m_pending.isSameAs(pending))
                m_pending = {};
        }
        if (id)
            options.headers.set(u"X-Device-Id"_s, *id);
        co_return RequestStep::next(std::move(options));
    }

private:
    DeviceIdLookup m_lookup;
    Future<QString> m_pending;
};

class AppChannelInterceptor final : public Interceptor {
public:
    explicit AppChannelInterceptor(QString channel)
        : Interceptor(RequestPhase)
        , m_channel(std::move(channel))
    {
    }

    QCoro::Task<RequestStep> onRequest(RequestOptions options) override
    {
        options.headers.set(u"X-App-Channel"_s, m_channel);
        co_return RequestStep::next(std::move(options));
    }

private:
    QString m_channel;
};

} // namespace

std::shared_ptr<Interceptor> deviceIdInterceptor(DeviceIdLookup lookup)
{
    return std::make_shared<DeviceIdInterceptor>(std::move(lookup));
}

std::shared_ptr<Interceptor> appChannelInterceptor(QString channel)
{
    return std::make_shared<AppChannelInterceptor>(std::move(channel));
}

// Chosen from the configuration alone; the result is meant for appChannelInterceptor.
QString appChannelOf(const AppConfig &config) { return config.isProdConfig() ? u"stable"_s : u"beta"_s; }

} // namespace korvo

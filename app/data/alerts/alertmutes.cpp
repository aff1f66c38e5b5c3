#include "data/alerts/alertmutes.h"

#include "core/network/httpclient.h"

#include <QJsonArray>
#include <QJsonObject>

namespace korvo {
using namespace Qt::StringLiterals;

QSet<QString> parseAlertMutes(const QJsonValue &body)
{
    QSet<QString> keys;
    const QJsonValue mutes = body.toObject().value(u"mutes"_s);
    for (const QJsonValue &element : mutes.toArray()) {
        const QJsonValue key = element.toObject().value(u"muteKey"_s);
        if (key.isString())
            keys.insert(key.toString());
    }
    return keys;
}

QCoro::Task<QSet<QString>> TolvanAlertMuteSource::activeMutes()
{
    const std::shared_ptr<HttpClient> client = m_client;
    const HttpResponse response = co_await client->get(u"/me/alert-mutes"_s);
    co_return parseAlertMutes(response.data);
}

const FutureProvider<QSet<QString>> myAlertMutesProvider(
    u"myAlertMutesProvider"_s,
    [](Ref ref) -> QCoro::Task<QSet<QString>> {
        QSet<QString> keys;
        try {
            const std::shared_ptr<AlertMuteSource> source = ref.watch(alertMuteSourceProvider);
            keys = co_await source->activeMutes();
        } catch (...) {
            // No alarm shows as muted when the mutes cannot be read.
            keys.clear();
        }
        co_return keys;
    },
    KeepAlive);

} // namespace korvo

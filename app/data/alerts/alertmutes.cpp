#include "data/alerts/alertmutes.h"

#include "core/config/applifecycle.h"
#include "core/network/httpclient.h"
#include "domain/session/actingas.h"
#include "domain/session/sessiontoken.h"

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

namespace {

// Whom the backend answers "/me" for: the signed-in user, or the viewed one
// while viewing as someone. Changes only when that person changes.
const Provider<QString> muteIdentityProvider(u"muteIdentityProvider"_s, [](Ref &ref) {
    std::optional<QString> subject;
    try {
        subject = ref.watch(sessionSubjectProvider);
    } catch (...) {
        subject.reset(); // no session behind this container
    }
    const std::optional<ActingAs> acting = ref.watch(actingAsProvider);
    return subject.value_or(QString()) + u'\n' + (acting ? acting->username : QString());
});

} // namespace

const FutureProvider<QSet<QString>> myAlertMutesProvider(
    u"myAlertMutesProvider"_s,
    [](Ref ref) -> QCoro::Task<QSet<QString>> {
        // Mutes set or expired on other devices meanwhile show after a resume.
        ref.listen(appLifecycleProvider, [ref](const AppLifecycleState &state) {
            if (state == AppLifecycleState::resumed && ref.mounted())
                ref.invalidateSelf();
        });
        QSet<QString> keys;
        try {
            (void)ref.watch(muteIdentityProvider);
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

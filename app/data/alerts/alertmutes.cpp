#include "data/alerts/alertmutes.h"

#include "core/config/applifecycle.h"
#include "core/kernel/clockprovider.h"
#include "core/network/httpclient.h"
#include "core/network/maphttpexception.h"
#include "domain/session/actingas.h"
#include "domain/session/sessiontoken.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <stdexcept>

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

std::optional<QDateTime> earliestMuteEnd(const QJsonValue &body)
{
    std::optional<QDateTime> earliest;
    for (const QJsonValue &element : body.toObject().value(u"mutes"_s).toArray()) {
        const QJsonObject mute = element.toObject();
        if (!mute.value(u"muteKey"_s).isString())
            continue;
        std::optional<QDateTime> end;
        try {
            end = parseEpochSecondsUtc(mute.value(u"mutedUntil"_s));
        } catch (const std::range_error &) {
            end.reset(); // out of range: no end worth waiting for
        }
        if (end && (!earliest || *end < *earliest))
            earliest = end;
    }
    return earliest;
}

QCoro::Task<QSet<QString>> TolvanAlertMuteSource::activeMutes()
{
    const std::shared_ptr<HttpClient> client = m_client;
    const HttpResponse response = co_await client->get(u"/me/alert-mutes"_s);
    m_nextExpiry = earliestMuteEnd(response.data);
    co_return parseAlertMutes(response.data);
}

QCoro::Task<> TolvanAlertMuteSource::mute(AlertMuteScope scope, QString target, QDateTime until)
{
    const std::shared_ptr<HttpClient> client = m_client;
    QJsonObject body;
    body.insert(u"scope"_s, alertMuteScopeWord(scope));
    body.insert(u"target"_s, target);
    body.insert(u"mutedUntil"_s, QJsonValue(qint64(until.toSecsSinceEpoch())));
    RequestOptions options;
    // The sheet tells the user of a failure; a silent replay could set a
    // mute the user has meanwhile given up on.
    options.retry = HttpRetry::off;
    std::optional<HttpFailure> failure;
    try {
        (void)co_await client->put(u"/me/alert-mutes"_s, body, options);
    } catch (const HttpFailure &error) {
        failure = error;
    }
    if (failure)
        throwMapped(*failure);
}

QCoro::Task<> TolvanAlertMuteSource::unmute(AlertMuteScope scope, QString target)
{
    const std::shared_ptr<HttpClient> client = m_client;
    RequestOptions options;
    options.retry = HttpRetry::off;
    options.queryParameters = {{u"scope"_s, alertMuteScopeWord(scope)}, {u"target"_s, target}};
    std::optional<HttpFailure> failure;
    try {
        (void)co_await client->deleteResource(u"/me/alert-mutes"_s, QJsonValue(QJsonValue::Undefined), options);
    } catch (const HttpFailure &error) {
        failure = error;
    }
    if (failure)
        throwMapped(*failure);
}

namespace {

// Read again a little after the end, so the backend has dropped the mute.
constexpr qint64 muteEndSlackMs = 1000;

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
    // Every start, switch, resume and end reads the mutes again, also when
    // the same person is viewed once more.
    const int generation = ref.watch(identityGenerationProvider);
    return subject.value_or(QString()) + u'\n' + (acting ? acting->username : QString()) + u'\n'
           + QString::number(generation);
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
        std::optional<QDateTime> nextEnd;
        try {
            (void)ref.watch(muteIdentityProvider);
            const std::shared_ptr<AlertMuteSource> source = ref.watch(alertMuteSourceProvider);
            keys = co_await source->activeMutes();
            nextEnd = source->nextExpiry();
        } catch (...) {
            // No alarm shows as muted when the mutes cannot be read.
            keys.clear();
        }
        if (nextEnd && ref.mounted()) {
            // A mute that ends while a list is open stops showing then.
            const TimeServices time = ref.read(clockProvider);
            const qint64 wait = std::max<qint64>(0, time.clock->nowUtc().msecsTo(*nextEnd)) + muteEndSlackMs;
            auto timer = std::make_shared<TimerHandle>(time.timers->singleShot(wait, [ref] {
                if (ref.mounted())
                    ref.invalidateSelf();
            }));
            ref.onDispose([timer] { timer->stop(); });
        }
        co_return keys;
    },
    KeepAlive);

} // namespace korvo

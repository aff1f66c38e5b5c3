/*
 * Reads a site's alert history from the backend and turns it into timeline events. The provider
 * looks up the preset, fixes a window ending now and hands the site's slug to the source, which
 * requests page after page; each answer goes through parseHistoryPage and each element through
 * parseHistoryEvent. Failures have three sizes: a bad optional member may just stay empty, a bad
 * event is dropped alone, and a bad page shape or transport failure fails the whole read. Equality
 * and hash are defined here together and must stay consistent.
 */
#include "data/alerts/alerthistory.h"

#include "core/errors/reporterror.h"
#include "core/json/lenientjson.h"
#include "data/alerts/alertwiretext.h"
#include "core/kernel/async.h"
#include "core/kernel/clockprovider.h"
#include "core/network/httpclient.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <stdexcept>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// Epoch seconds; a time out of range fails only its own event.
std::optional<QDateTime> epochSeconds(const QJsonValue &value)
{
    try {
        return parseEpochSecondsUtc(value);
    } catch (const std::range_error &) {
        return std::nullopt;
    }
}

std::optional<AlertTimelineKind> kindFromWire(const QString &word)
{
    if (word == u"fired")
        return AlertTimelineKind::fired;
    if (word == u"acknowledged")
        return AlertTimelineKind::acknowledged;
    if (word == u"shelved")
        return AlertTimelineKind::shelved;
    if (word == u"unshelved")
        return AlertTimelineKind::unshelved;
    if (word == u"resolved")
        return AlertTimelineKind::resolved;
    // An unknown word is no error: parseHistoryEvent then drops the event without a report. The
    // timeline's own lastResolved has no word here, so the wire cannot produce it.
    return std::nullopt;
}

// The member trimmed: absent gives empty, anything but text is malformed.
QString trimmedText(const QJsonObject &object, const QString &member)
{
    const QJsonValue value = object.value(member);
    if (value.isUndefined())
        return {};
    if (!value.isString())
        throw AlertHistoryFormatError(QStringLiteral("history event: %1 is not text").arg(member).toStdString());
    return jsonTrimmedText(value);
}

std::optional<QString> nonEmpty(QString text)
{
    // Empty text becomes none, so a blank member and an absent one look the same to readers of the
    // event.
    if (text.isEmpty())
        return std::nullopt;
    return text;
}


// QDateTime's own == compares instants only, so 10:00 UTC equals 12:00 at +02:00. The extra time
// spec check keeps such a pair apart, because the two would be displayed differently.
bool sameTime(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    // Both are present or both absent by now, so testing `a` alone is enough before dereferencing
    // the two.
    return !a || (*a == *b && a->timeSpec() == b->timeSpec());
}

} // namespace

bool operator==(const AlertTimelineEvent &a, const AlertTimelineEvent &b)
{
    return a.kind == b.kind && sameTime(a.at, b.at) && a.alertId == b.alertId && a.name == b.name
        && a.severity == b.severity && a.stillStanding == b.stillStanding && a.acknowledged == b.acknowledged
        && a.actor == b.actor && sameTime(a.until, b.until) && a.reason == b.reason
        && a.clearedAfter == b.clearedAfter && a.fromHistory == b.fromHistory;
}

// Must agree with operator==: events that compare equal have to hash equal. The time spec is left
// out here, which is allowed, since two events differing only in it merely collide and == tells
// them apart. A member added to the comparison can be added here too, but never one that ==
// ignores.
size_t qHash(const AlertTimelineEvent &event, size_t seed)
{
    QtPrivate::QHashCombine combine;
    const auto time = [](const std::optional<QDateTime> &t) { return t ? t->toMSecsSinceEpoch() : qint64(-1); };
    // Absent text gets a marker of its own, so none and an empty string normally hash differently.
    // The -1 used for the other absent members does the same job.
    const auto text = [](const std::optional<QString> &t) { return t ? *t : u"\x01"_s; };
    seed = combine(seed, int(event.kind));
    seed = combine(seed, event.at.toMSecsSinceEpoch());
    seed = combine(seed, text(event.alertId));
    seed = combine(seed, text(event.name));
    seed = combine(seed, event.severity ? int(*event.severity) : -1);
    seed = combine(seed, event.stillStanding ? int(*event.stillStanding) : -1);
    seed = combine(seed, event.acknowledged ? int(*event.acknowledged) : -1);
    seed = combine(seed, text(event.actor));
    seed = combine(seed, time(event.until));
    seed = combine(seed, event.reason ? int(*event.reason) : -1);
    seed = combine(seed, event.clearedAfter ? qint64(event.clearedAfter->count()) : qint64(-1));
    seed = combine(seed, event.fromHistory);
    return seed;
}

std::optional<AlertTimelineEvent> parseHistoryEvent(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue kindValue = object.value(u"kind"_s);
    const std::optional<AlertTimelineKind> kind = kindValue.isString() ? kindFromWire(kindValue.toString())
                                                                       : std::nullopt;
    const std::optional<QDateTime> at = epochSeconds(object.value(u"at"_s));
    // Decided before any text member is read: an event without a usable kind or time is dropped
    // quietly even if its name is malformed, while one with both and a number as its name throws.
    if (!kind || !at)
        return std::nullopt;

    AlertTimelineEvent event;
    event.kind = *kind;
    event.at = *at;
    event.alertId = nonEmpty(alertWireText(object.value(u"alertId"_s)));
    const QString name = trimmedText(object, u"name"_s);
    const QString summary = trimmedText(object, u"summary"_s);
    // A blank name gives way to the summary: name "  " with summary "Pump stopped" yields "Pump
    // stopped". Both are read first, so a summary that is not text throws even when the name would
    // have been used.
    event.name = nonEmpty(name.isEmpty() ? summary : name);
    event.actor = nonEmpty(trimmedText(object, u"actor"_s));
    const QJsonValue severity = object.value(u"severity"_s);
    // The comparison covers type and exact spelling. "Critical", a number or a missing member
    // matches no branch and leaves the severity empty without failing the event.
    if (severity == QJsonValue(u"critical"_s))
        event.severity = AlertSeverity::critical;
    else if (severity == QJsonValue(u"warning"_s))
        event.severity = AlertSeverity::warning;
    else if (severity == QJsonValue(u"info"_s))
        event.severity = AlertSeverity::info;
    // An unreadable end only leaves `until` empty, whereas an unreadable `at` drops the event.
    event.until = epochSeconds(object.value(u"until"_s));
    const QJsonValue reason = object.value(u"reason"_s);
    if (reason == QJsonValue(u"auto-close"_s))
        event.reason = AlertResolveReason::autoClose;
    else if (reason == QJsonValue(u"integration"_s))
        event.reason = AlertResolveReason::integration;
    event.fromHistory = true;
    return event;
}

AlertHistoryPage parseHistoryPage(const QJsonValue &body)
{
    AlertHistoryPage page;
    if (body.isNull() || body.isUndefined())
        return page;
    if (!body.isObject())
        throw AlertHistoryFormatError("history page: the answer is not an object");
    const QJsonObject object = body.toObject();
    const QJsonValue events = object.value(u"events"_s);
    if (!events.isUndefined() && !events.isArray())
        throw AlertHistoryFormatError("history page: events is not a list");
    // A missing `events` member gets this far, and toArray() then gives an empty list, so the page
    // has no events but its cursor is still read.
    for (const QJsonValue &element : events.toArray()) {
        try {
            if (std::optional<AlertTimelineEvent> event = parseHistoryEvent(element))
                page.events.append(std::move(*event));
        } catch (const AlertHistoryFormatError &) {
            // A malformed event is dropped alone; the rest of the page stays.
            reportError(std::current_exception(), u"alert-history"_s);
        }
    }
    const QJsonValue cursor = object.value(u"nextCursor"_s);
    if (!cursor.isUndefined() && !cursor.isNull() && !cursor.isString())
        throw AlertHistoryFormatError("history page: nextCursor is not text");
    // An empty cursor counts as none, so history() stops there instead of asking again with a
    // blank cursor.
    if (cursor.isString() && !cursor.toString().isEmpty())
        page.nextCursor = cursor.toString();
    return page;
}

QCoro::Task<QList<AlertTimelineEvent>> TolvanAlertHistorySource::history(QString clientId, QDateTime from,
                                                                        QDateTime to)
{
    // Copied into the coroutine before its first wait: no member is touched afterwards, so a
    // request in flight does not depend on this source still existing, and the shared pointer
    // keeps the client alive.
    const std::shared_ptr<HttpClient> client = m_client;
    const int maxPages = m_maxPages;
    QList<AlertTimelineEvent> events;
    std::optional<QString> cursor;
    // The page count bounds the loop even if the backend keeps sending cursors. With maxPages 3 at
    // most three requests of limit 200 are made, and a cursor left after the third is not
    // followed; with 0 nothing is requested.
    for (int pages = 0; pages < maxPages; ++pages) {
        RequestOptions options;
        options.queryParameters = {{u"clientId"_s, clientId},
                                   {u"from"_s, QString::number(from.toSecsSinceEpoch())},
                                   {u"to"_s, QString::number(to.toSecsSinceEpoch())},
                                   {u"limit"_s, QString::number(pageLimit)}};
        // The first request has no cursor; later ones repeat the same window and limit and add the
        // cursor of the page before.
        if (cursor)
            options.queryParameters.append({u"cursor"_s, *cursor});
        const HttpResponse response = co_await client->get(u"/me/alerts/history"_s, options);
        AlertHistoryPage page = parseHistoryPage(response.data);
        events.append(std::move(page.events));
        if (!page.nextCursor)
            break;
        cursor = std::move(page.nextCursor);
    }
    co_return events;
}

const QList<AlertHistoryPreset> &historyPresets()
{
    // Months and years are fixed lengths, not calendar ones: 3mo is 90 days (90 × 86'400 =
    // 7'776'000 s) and 1y is 365 days. The keys are what alertHistoryProvider is asked with.
    static const QList<AlertHistoryPreset> presets{
        {u"6h"_s, u"Last 6 hours"_s, u"6h"_s, 21'600},
        {u"24h"_s, u"Last 24 hours"_s, u"24h"_s, 86'400},
        {u"7d"_s, u"Last 7 days"_s, u"7d"_s, 604'800},
        {u"30d"_s, u"Last 30 days"_s, u"30d"_s, 2'592'000},
        {u"3mo"_s, u"Last 3 months"_s, u"3mo"_s, 7'776'000},
        {u"1y"_s, u"Last 1 year"_s, u"1y"_s, 31'536'000},
    };
    return presets;
}

const Family<FutureProvider<QList<AlertTimelineEvent>>, QString> alertHistoryProvider = family<QString>(
    u"alertHistoryProvider"_s, [](Ref ref, QString key) -> QCoro::Task<QList<AlertTimelineEvent>> {
        const std::optional<Site> site = ref.watch(activeSiteProvider);
        if (!site) {
            // The site list decides whether a site comes; it rebuilds this when it does.
            if (ref.watch(clientsProvider).isLoading())
                co_await pendingUntilRebuilt(ref);
            co_return QList<AlertTimelineEvent>{};
        }
        const QList<AlertHistoryPreset> &presets = historyPresets();
        const auto preset = std::find_if(presets.cbegin(), presets.cend(),
                                         [&key](const AlertHistoryPreset &p) { return p.key == key; });
        if (preset == presets.cend())
            throw std::out_of_range("no history preset " + key.toStdString());
        // The clock is read, not watched, so the window stays put until the provider is rebuilt.
        // Key "24h" built at 2024-06-12T10:00Z covers 2024-06-11T10:00Z to 2024-06-12T10:00Z.
        const QDateTime to = ref.read(clockProvider).clock->nowUtc().toUTC();
        const QDateTime from = to.addSecs(-preset->durationS);
        const std::shared_ptr<AlertHistorySource> source = ref.watch(alertHistorySourceProvider);
        const QString slug = site->slug;
        co_return co_await source->history(slug, from, to);
    });

} // namespace korvo

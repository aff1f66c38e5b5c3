/*
 * Holds the value helpers for alerts: copying with a silence, field-by-field comparison, the words
 * and keys for severities and mutes, and the reading of epoch seconds. The time parser separates
 * two kinds of bad input: what is no whole number gives none, while a whole number beyond the
 * limit throws, so callers must be ready for both.
 */
#include "data/alerts/alert.h"

#include "core/json/lenientjson.h"

#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace korvo {

Alert Alert::withSilence(std::optional<QDateTime> startsAt, std::optional<QString> createdBy, QDateTime endsAt) const
{
    Alert copy = *this;
    copy.status = AlertStatus::firing;
    copy.silenceEndsAt = std::move(endsAt);
    copy.silenceCreatedBy = std::move(createdBy);
    copy.silenceStartsAt = std::move(startsAt);
    return copy;
}

// A field added to Alert must be added here too, or a change in it alone would pass as no change.
bool sameAlert(const Alert &a, const Alert &b)
{
    return a.fingerprint == b.fingerprint && a.alertname == b.alertname && a.severity == b.severity
           && a.status == b.status && a.startsAt == b.startsAt && a.summary == b.summary
           && a.acknowledged == b.acknowledged && a.dashboardUid == b.dashboardUid && a.panelId == b.panelId
           && a.ackBy == b.ackBy && a.ackAt == b.ackAt && a.labels == b.labels && a.silencedBy == b.silencedBy
           && a.silenceEndsAt == b.silenceEndsAt && a.silenceCreatedBy == b.silenceCreatedBy
           && a.silenceStartsAt == b.silenceStartsAt && a.onCallId == b.onCallId
           && a.alertingFingerprint == b.alertingFingerprint && a.onCallStale == b.onCallStale;
}

bool sameAlerts(const QList<Alert> &a, const QList<Alert> &b)
{
    // The form with both end iterators makes lists of different lengths unequal instead of reading
    // past the shorter one. Order counts as well.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameAlert);
}

QString alertSeverityWord(AlertSeverity severity)
{
    switch (severity) {
    case AlertSeverity::critical:
        return u"critical"_s;
    case AlertSeverity::warning:
        return u"warning"_s;
    case AlertSeverity::info:
        break;
    }
    return u"info"_s;
}

QString alertMuteScopeWord(AlertMuteScope scope)
{
    return scope == AlertMuteScope::rule ? u"rule"_s : u"equipment"_s;
}

QString alertMuteKey(AlertMuteScope scope, const QString &target)
{
    // The scope comes first and holds no colon, so a target with colons stays unambiguous:
    // "equipment:a:b" is the target "a:b".
    return alertMuteScopeWord(scope) + u':' + target;
}

namespace {

constexpr qint64 maxEpochSeconds = 8'640'000'000'000LL;

QDateTime fromSeconds(qint64 seconds)
{
    // The limit equals 100,000,000 days of 86,400 s on either side of the epoch.
    if (seconds > maxEpochSeconds || seconds < -maxEpochSeconds)
        throw std::range_error("epoch seconds out of range");
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

} // namespace

std::optional<QDateTime> parseEpochSecondsUtc(const QJsonValue &value)
{
    if (value.isDouble()) {
        const std::optional<qint64> seconds = jsonInteger(value, -maxEpochSeconds, maxEpochSeconds);
        if (!seconds)
            throw std::range_error("epoch seconds out of range");
        return fromSeconds(*seconds);
    }
    if (value.isString()) {
        const QString text = value.toString();
        static const QRegularExpression whole(u"^[+-]?[0-9]+$"_s);
        // Without this check "12.5" would fail the conversion below and be thrown as out of range
        // instead of read as none.
        if (!whole.match(text).hasMatch())
            return std::nullopt;
        bool ok = false;
        const qint64 seconds = text.toLongLong(&ok);
        // A whole number too long for 64 bits is out of range, not unreadable.
        if (!ok)
            throw std::range_error("epoch seconds out of range");
        // Text that fits 64 bits can still be too large: "9000000000000" converts, then throws in
        // fromSeconds.
        return fromSeconds(seconds);
    }
    return std::nullopt;
}

} // namespace korvo

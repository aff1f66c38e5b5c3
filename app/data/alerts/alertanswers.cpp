/*
 * Turns the JSON answers of the alerting and on-call services, the acknowledgement records and the
 * silences into the program's own values, and writes the body of a new silence. Bad elements are
 * contained one by one: the two alert parsers add an error line and go on, while the attribution
 * and silence parsers skip the entry without a word. Identifiers pass through scalarText, so an id
 * sent as a number and the same id sent as text give equal keys.
 */
#include "data/alerts/alertanswers.h"

#include "core/json/lenientjson.h"
#include "core/json/modelreaderror.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Past this an on-call alert number would no longer be exact.
constexpr qint64 maxAlertID = 9'000'000'000'000'000;

// The field path goes into the exception on its own as well as in the message, and
// parseAlertmanagerAlerts catches the error to report it against the one alert.
[[noreturn]] void wrongType(const QString &field, const char *expected)
{
    throw ModelTypeError(field + u" must be "_s + QLatin1String(expected), field,
                         u"must be "_s + QLatin1String(expected));
}

// A member that must be an object when present.
QJsonObject objectMember(const QJsonObject &o, QLatin1String key)
{
    const QJsonValue v = o.value(key);
    // An explicit null counts as absent, so only a value of another type is an error.
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isObject())
        wrongType(QString(key), "an object");
    return v.toObject();
}

// A member that must be text when present.
std::optional<QString> textMember(const QJsonObject &o, QLatin1String key, const QString &field)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString())
        wrongType(field, "text");
    return v.toString();
}

// A JSON scalar as text, the way the services' values are compared and shown.
QString scalarText(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Bool:
        return v.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // Whole numbers print without exponent or fraction, so 42.0 becomes "42". The bound lies
        // below 2^53, where a double still holds each whole number exactly, and it keeps the cast
        // within qint64.
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15)
            return QString::number(qint64(d));
        // Seventeen significant digits are enough to tell any two doubles apart, at the price of
        // long forms: 0.1 reads "0.10000000000000001".
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::Array:
    case QJsonValue::Object:
        break;
    }
    return QString::fromUtf8(v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                                         : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

// Whatever is unusable gives none, not an error, so a bad panel id costs the alert its panel and
// nothing else.
std::optional<int> panelIdFrom(const QJsonValue &v)
{
    if (v.isDouble()) {
        // A whole number only: a fraction names no panel.
        if (v.toDouble() != std::trunc(v.toDouble()))
            return std::nullopt;
        return jsonInt(v);
    }
    if (v.isString()) {
        static const QRegularExpression whole(u"^[+-]?[0-9]+$"_s);
        const QString text = v.toString();
        bool ok = false;
        const int id = text.toInt(&ok);
        // toInt ignores surrounding spaces, so the pattern is what refuses " 7 "; "+7" passes both
        // and gives 7.
        if (ok && whole.match(text).hasMatch())
            return id;
    }
    return std::nullopt;
}

QDateTime epochLocal()
{
    return QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime);
}

QString elementName(qsizetype index, const QJsonValue &element)
{
    const QJsonValue fingerprint = element.toObject().value("fingerprint"_L1);
    // The index counts from zero. The fingerprint is cut to 64 characters so that an oversized one
    // cannot swamp the error line.
    if (fingerprint.isString() && !fingerprint.toString().isEmpty())
        return u"alert %1 (%2)"_s.arg(index).arg(fingerprint.toString().left(64));
    return u"alert %1"_s.arg(index);
}

} // namespace

std::optional<QDateTime> parseIsoTime(const QString &text)
{
    // Qt reads at most milliseconds; the services write up to nanoseconds.
    static const QRegularExpression fraction(u"^(.*T\\d\\d:\\d\\d:\\d\\d)\\.(\\d+)(.*)$"_s);
    QString trimmed = text;
    const QRegularExpressionMatch m = fraction.match(text);
    // Two zeros are appended before cutting to three digits, so ".5" becomes ".500" and
    // ".123456789" becomes ".123"; further digits are dropped, not rounded. The third capture
    // carries the zone suffix over unchanged.
    if (m.hasMatch())
        trimmed = m.captured(1) + u'.' + (m.captured(2) + u"00"_s).left(3) + m.captured(3);
    const QDateTime time = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

QString isoUtcText(const QDateTime &time)
{
    // The conversion to UTC must come first, because the final Z is literal text in the format:
    // 14:00 at +02:00 is written as 12:00:00.000Z.
    return time.toUTC().toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"_s);
}

// Reads strictly where a wrong type would falsify the alert and leniently elsewhere. A
// fingerprint, start, summary, alertname or severity that is not text throws, as does a labels,
// annotations or status member that is not an object; the dashboard uid and panel id are simply
// left out when unusable.
Alert alertFromAlertmanager(const QJsonObject &object)
{
    Alert alert;
    const QJsonObject labels = objectMember(object, "labels"_L1);
    const QJsonObject annotations = objectMember(object, "annotations"_L1);
    const QJsonObject status = objectMember(object, "status"_L1);

    alert.fingerprint = textMember(object, "fingerprint"_L1, u"fingerprint"_s).value_or(QString());
    // The fallback name is set on this field only; the labels map copied below stays without an
    // "alertname" entry.
    alert.alertname = textMember(labels, "alertname"_L1, u"labels.alertname"_s).value_or(u"Alert"_s);
    const QString severity = textMember(labels, "severity"_L1, u"labels.severity"_s).value_or(QString());
    // The match is exact and case-sensitive, so "Critical", an unknown word and a missing label
    // all end as info.
    alert.severity = severity == u"critical"_s  ? AlertSeverity::critical
                     : severity == u"warning"_s ? AlertSeverity::warning
                                                : AlertSeverity::info;
    alert.status = AlertStatus::firing;
    const std::optional<QString> startsAt = textMember(object, "startsAt"_L1, u"startsAt"_s);
    // A missing start and an unreadable one both become the epoch. As alertByPriority puts later
    // starts first, such an alert sinks to the end of its group.
    alert.startsAt = (startsAt ? parseIsoTime(*startsAt) : std::nullopt).value_or(epochLocal());
    alert.summary = textMember(annotations, "summary"_L1, u"annotations.summary"_s).value_or(QString());
    alert.acknowledged = false;
    const QJsonValue uid = annotations.value("__dashboardUid__"_L1);
    if (uid.isString() && !uid.toString().isEmpty())
        alert.dashboardUid = uid.toString();
    alert.panelId = panelIdFrom(annotations.value("__panelId__"_L1));
    // Labels other than the two read above may be of any JSON type: a number 7 is stored as "7".
    for (auto it = labels.begin(); it != labels.end(); ++it)
        alert.labels.insert(it.key(), scalarText(it.value()));
    const QJsonValue silencedBy = status.value("silencedBy"_L1);
    if (silencedBy.isArray()) {
        for (const QJsonValue &id : silencedBy.toArray()) {
            // Null ids are left out, since scalarText would turn them into empty entries.
            if (!id.isNull() && !id.isUndefined())
                alert.silencedBy.append(scalarText(id));
        }
    } else if (!silencedBy.isUndefined() && !silencedBy.isNull()) {
        wrongType(u"status.silencedBy"_s, "a list");
    }
    return alert;
}

AlertmanagerAlerts parseAlertmanagerAlerts(const QJsonValue &body)
{
    AlertmanagerAlerts out;
    // A null body is a valid empty list. Any other body that is not a list throws for the whole
    // answer, as there are no elements to report on.
    if (body.isNull() || body.isUndefined())
        return out;
    if (!body.isArray())
        throw ModelTypeError(u"The alert list must be a JSON list"_s, {}, u"must be a list"_s);
    const QJsonArray list = body.toArray();
    out.alerts.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonValue element = list.at(i);
        if (!element.isObject()) {
            out.errors.append(u"alert %1 is not an object"_s.arg(i));
            continue;
        }
        // The try block sits inside the loop, so an alert that cannot be read costs one error line
        // and the alerts after it are still parsed.
        try {
            out.alerts.append(alertFromAlertmanager(element.toObject()));
        } catch (const ModelReadError &error) {
            out.errors.append(elementName(i, element) + u": "_s + error.fieldAndReason());
        }
    }
    return out;
}

// Looks for the key in an object, in text holding a JSON object, or in "name: value" lines, and
// gives an empty string when none is found.
QString onCallDedupKey(const QJsonValue &details)
{
    // Names are kept in lower case because both searches lower the candidate before comparing.
    static const QStringList names{u"dedupkey"_s, u"dedup_key"_s, u"dedup key"_s, u"dedup"_s, u"fingerprint"_s};
    QJsonObject object;
    if (details.isObject()) {
        object = details.toObject();
    } else if (details.isString()) {
        const QString text = details.toString();
        // Details written as a JSON object, as some integrations store them.
        if (text.trimmed().startsWith(u'{')) {
            const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
            if (document.isObject())
                object = document.object();
        }
        // Text that began with a brace but did not parse, or gave an empty object, is still
        // searched line by line. Once an object with members was read, the lines are not tried.
        if (object.isEmpty()) {
            for (const QStringView line : QStringView(text).split(u'\n')) {
                const qsizetype colon = line.indexOf(u':');
                // Skips lines without a colon (-1) and lines that start with one (0), which have
                // no name.
                if (colon <= 0)
                    continue;
                const QString name = line.left(colon).trimmed().toString().toLower();
                const QString value = line.mid(colon + 1).trimmed().toString();
                // A value with a space inside is taken for prose and passed over. "Dedup Key:
                // ab:12" gives "ab:12", since only the first colon splits the line.
                if (names.contains(name) && !value.isEmpty() && !value.contains(u' '))
                    return value;
            }
            return {};
        }
    }
    // QJsonObject iterates in key order, so with several usable names the alphabetically first
    // wins, whatever the order of the list above.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (names.contains(it.key().toLower()) && it.value().isString() && !it.value().toString().trimmed().isEmpty())
            return it.value().toString().trimmed();
    }
    return {};
}

// A missing or null "alerts" or "nodes" gives an empty result without an error; a wrong type at
// either level is recorded. Neither throws, so callers have to look at the errors list to tell the
// cases apart.
GoAlertAlerts parseGoAlertAlerts(const QJsonObject &data)
{
    GoAlertAlerts out;
    const QJsonValue alerts = data.value("alerts"_L1);
    if (!alerts.isObject()) {
        if (!alerts.isUndefined() && !alerts.isNull())
            out.errors.append(u"alerts is not an object"_s);
        return out;
    }
    const QJsonValue nodes = alerts.toObject().value("nodes"_L1);
    if (!nodes.isArray()) {
        if (!nodes.isUndefined() && !nodes.isNull())
            out.errors.append(u"alerts.nodes is not a list"_s);
        return out;
    }
    const QJsonArray list = nodes.toArray();
    // The index is the position in the received list, so skipped nodes do not shift the numbers in
    // later errors.
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonValue node = list.at(i);
        if (!node.isObject()) {
            out.errors.append(u"node %1 is not an object"_s.arg(i));
            continue;
        }
        const QJsonObject o = node.toObject();
        const QJsonValue id = o.value("alertID"_L1);
        const QJsonValue summary = o.value("summary"_L1);
        const QJsonValue status = o.value("status"_L1);
        // Without a usable number the alert could be neither told apart nor acknowledged.
        const std::optional<qint64> alertID = jsonInteger(id, -maxAlertID, maxAlertID);
        if (!alertID) {
            out.errors.append(u"node %1: alertID must be a number"_s.arg(i));
            continue;
        }
        if (!summary.isUndefined() && !summary.isNull() && !summary.isString()) {
            out.errors.append(u"node %1: summary must be text"_s.arg(i));
            continue;
        }
        GoAlertAlert alert;
        alert.alertID = *alertID;
        // A missing or null summary passes the check above and becomes an empty string here.
        alert.summary = summary.toString();
        // Only this exact word counts; a missing status or any other one reads as not
        // acknowledged.
        alert.acknowledged = status.isString() && status.toString() == u"StatusAcknowledged"_s;
        // Details of another shape only cost the key: the alert is matched by name.
        alert.dedupKey = onCallDedupKey(o.value("details"_L1));
        out.alerts.append(alert);
    }
    return out;
}

QHash<QString, AckAttribution> parseAckAttribution(const QJsonValue &body, const QString &slug)
{
    QHash<QString, AckAttribution> out;
    // A body that is not an object converts to an empty one, so it ends in the empty result below.
    const QJsonValue alerts = body.toObject().value("alerts"_L1);
    if (!alerts.isArray())
        return out;
    for (const QJsonValue &element : alerts.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject o = element.toObject();
        // Compared as text, so a clientId sent as the number 7 matches the slug "7".
        if (scalarText(o.value("clientId"_L1)) != slug)
            continue;
        const QString id = scalarText(o.value("alertId"_L1));
        if (id.isEmpty())
            continue;
        AckAttribution attribution;
        // Only the exception for a time beyond the limit needs catching, as other unreadable times
        // already come back as none.
        try {
            attribution.ackAt = parseEpochSecondsUtc(o.value("ackedAt"_L1));
        } catch (const std::range_error &) {
            // A time no calendar holds reads as unknown; the entry still counts.
        }
        const QJsonValue by = o.value("ackedBy"_L1);
        if (!by.isNull() && !by.isUndefined())
            attribution.ackBy = scalarText(by);
        // Inserting replaces, so of two entries for one alert the later in the list wins.
        out.insert(id, attribution);
    }
    return out;
}

// The result is keyed by silence id, the same text form that alertFromAlertmanager stores in
// silencedBy, so the two can be matched.
QHash<QString, ActiveSilence> parseActiveSilences(const QJsonValue &body)
{
    QHash<QString, ActiveSilence> out;
    if (!body.isArray())
        return out;
    for (const QJsonValue &element : body.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject o = element.toObject();
        const QString state = scalarText(o.value("status"_L1).toObject().value("state"_L1));
        // Pending silences are kept along with active ones; any other or missing state drops the
        // entry.
        if (state != u"active"_s && state != u"pending"_s)
            continue;
        const QString id = scalarText(o.value("id"_L1));
        const std::optional<QDateTime> endsAt = parseIsoTime(scalarText(o.value("endsAt"_L1)));
        // The end is required, as Alert::isShelved() rests on it. An unreadable start further down
        // only stays none.
        if (id.isEmpty() || !endsAt)
            continue;
        ActiveSilence silence;
        silence.endsAt = *endsAt;
        const QJsonValue createdBy = o.value("createdBy"_L1);
        if (!createdBy.isNull() && !createdBy.isUndefined())
            silence.createdBy = scalarText(createdBy);
        silence.startsAt = parseIsoTime(scalarText(o.value("startsAt"_L1)));
        out.insert(id, silence);
    }
    return out;
}

// Builds one matcher for each label, in key order, because the labels are a QMap. All matchers ask
// for equality, so label values are compared literally and not as patterns.
QByteArray silenceBody(const Alert &alert, const std::optional<QString> &createdBy, const QDateTime &endsAt,
                       const QDateTime &now)
{
    // Written by hand: QJsonObject would sort the members.
    const auto text = [](const QString &value) {
        // The value is wrapped in a one-element array because a QJsonDocument holds only an array
        // or object at its top. Cutting the first and last byte removes the brackets and leaves
        // the quoted, escaped string: ["a"] becomes "a" with its quotes.
        return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    };
    QByteArray matchers;
    for (auto it = alert.labels.begin(); it != alert.labels.end(); ++it) {
        if (!matchers.isEmpty())
            matchers += ',';
        matchers += R"({"name":)" + text(it.key()) + R"(,"value":)" + text(it.value())
                    + R"(,"isRegex":false,"isEqual":true})";
    }
    // Signed-out users have no address and an empty one counts the same, so both send the fixed
    // name.
    const QString creator = createdBy && !createdBy->isEmpty() ? *createdBy : u"korvo"_s;
    return R"({"matchers":[)" + matchers + R"(],"startsAt":)" + text(isoUtcText(now)) + R"(,"endsAt":)"
           + text(isoUtcText(endsAt)) + R"(,"createdBy":)" + text(creator) + R"(,"comment":"Shelved from Fernlo"})";
}

} // namespace korvo

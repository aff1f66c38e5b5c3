#include "data/sitedata/socket/datasocketevent.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>

#include <cmath>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// A JSON value as text, the way a script would print it.
QString datasocketTextForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (std::trunc(number) == number && std::abs(number) < 1e15)
            return QString::number(static_cast<qint64>(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Null:
        return u"null"_s;
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

// The seq as a whole number; none when it is not a number or does not fit.
std::optional<qint64> datasocketSeq(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = std::trunc(value.toDouble());
    if (!std::isfinite(number) || number < -9.2e18 || number > 9.2e18)
        return std::nullopt;
    return static_cast<qint64>(number);
}

} // namespace

QString DataEvent::toString() const
{
    return u"DataEvent(%1, seq=%2)"_s.arg(key).arg(seq);
}

QString InvalidateEvent::toString() const
{
    return u"InvalidateEvent([%1])"_s.arg(keys.join(u", "_s));
}

QString PingEvent::toString() const
{
    return u"PingEvent()"_s;
}

QString DataSocketEvent::toString() const
{
    return std::visit([](const auto &event) { return event.toString(); }, kind);
}

std::optional<DataSocketEvent> DataSocketEvent::tryParse(const ChannelFrame &raw)
{
    // Binary frames are no JSON object.
    const QString *text = std::get_if<QString>(&raw);
    if (!text)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject frame = document.object();
    if (!frame.contains(u"type"_s))
        return std::nullopt;
    const QString type = datasocketTextForm(frame.value(u"type"_s));

    if (type == u"data"_s) {
        const QJsonValue keyValue = frame.value(u"key"_s);
        const QString key = keyValue.isUndefined() || keyValue.isNull() ? QString() : datasocketTextForm(keyValue);
        const std::optional<qint64> seq = datasocketSeq(frame.value(u"seq"_s));
        const QJsonValue response = frame.value(u"response"_s);
        if (key.isEmpty() || !seq || !response.isObject())
            return std::nullopt;
        return DataSocketEvent{DataEvent{key, *seq, response.toObject()}};
    }
    if (type == u"invalidate"_s) {
        const QJsonValue keysValue = frame.value(u"keys"_s);
        if (!keysValue.isUndefined() && !keysValue.isNull() && !keysValue.isArray())
            throw DataSocketFormatError("an invalidate frame's keys is not a list");
        QStringList keys;
        for (const QJsonValue &one : keysValue.toArray()) {
            QString key = datasocketTextForm(one);
            if (!key.isEmpty())
                keys.append(std::move(key));
        }
        return DataSocketEvent{InvalidateEvent{keys}};
    }
    if (type == u"ping"_s)
        return pingEvent;
    return std::nullopt;
}

QByteArray dataSocketCommand(const QString &type, const QStringList &keys)
{
    // Written by hand: the keys must come as "type", then "keys".
    QJsonArray list;
    for (const QString &key : keys)
        list.append(key);
    const QByteArray typeJson = QJsonDocument(QJsonArray{type}).toJson(QJsonDocument::Compact);
    return "{\"type\":" + typeJson.mid(1, typeJson.size() - 2)
           + ",\"keys\":" + QJsonDocument(list).toJson(QJsonDocument::Compact) + '}';
}

} // namespace korvo

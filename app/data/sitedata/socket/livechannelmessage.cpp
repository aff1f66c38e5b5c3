/*
 * Translates between the live endpoint's JSON and LiveMessage values. A frame may hold several
 * messages, one per line; each is parsed alone and sorted into ping, publication, disconnect or
 * reply by the members it has. Lines that fit none of these are skipped. The command builders
 * write the other direction as compact JSON.
 */
#include "data/sitedata/socket/livechannelmessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

QByteArray livemsgCompact(const QJsonValue &value)
{
    // QJsonDocument holds only objects and arrays: wrap a scalar in a list.
    const QByteArray list = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Strips the list's brackets: [5] has 3 bytes, and the 1 byte from index 1 is 5.
    return list.mid(1, list.size() - 2);
}

// A whole number in [0, limit], else none.
std::optional<qint64> livemsgWhole(const QJsonValue &value, double limit)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 3 and 3.0 pass; 3.5, -1 and anything above the limit don't.
    if (!std::isfinite(number) || number < 0 || number > limit || std::trunc(number) != number)
        return std::nullopt;
    return static_cast<qint64>(number);
}

std::optional<LiveMessage> livemsgRead(const QJsonObject &object)
{
    LiveMessage message;
    if (object.isEmpty())
        return message; // a server ping
    // Pushes carry no id here, so they must be handled before the id check below would reject
    // them.
    if (object.contains(u"push"_s)) {
        const QJsonObject push = object.value(u"push"_s).toObject();
        if (push.value(u"pub"_s).isObject()) {
            const QJsonObject pub = push.value(u"pub"_s).toObject();
            // Only the presence of data is required: a null is delivered as the text null.
            if (!push.value(u"channel"_s).isString() || !pub.contains(u"data"_s))
                return std::nullopt;
            message.kind = LiveMessage::Kind::publication;
            message.channel = push.value(u"channel"_s).toString();
            message.data = livemsgCompact(pub.value(u"data"_s));
            return message;
        }
        if (push.value(u"disconnect"_s).isObject()) {
            const QJsonObject notice = push.value(u"disconnect"_s).toObject();
            message.kind = LiveMessage::Kind::disconnect;
            message.disconnectCode = int(livemsgWhole(notice.value(u"code"_s), 65535).value_or(0));
            message.reason = notice.value(u"reason"_s).toString();
            return message;
        }
        return std::nullopt;
    }
    // The limit is 2^32 - 1, so the cast to quint32 below is exact.
    const std::optional<qint64> id = livemsgWhole(object.value(u"id"_s), 4294967295.0);
    if (!id || *id == 0)
        return std::nullopt;
    message.kind = LiveMessage::Kind::reply;
    message.id = quint32(*id);
    // Checked before "connect", so a reply with both counts as failed.
    if (object.value(u"error"_s).isObject()) {
        const QJsonObject error = object.value(u"error"_s).toObject();
        message.failed = true;
        message.errorCode = int(livemsgWhole(error.value(u"code"_s), 65535).value_or(0));
        message.errorMessage = error.value(u"message"_s).toString();
        return message;
    }
    if (object.value(u"connect"_s).isObject()) {
        const QJsonObject connect = object.value(u"connect"_s).toObject();
        message.isConnectReply = true;
        // A missing ping or one above 3600 becomes 0, which the client turns into a silence window
        // of 0.
        message.pingSeconds = int(livemsgWhole(connect.value(u"ping"_s), 3600).value_or(0));
        message.pong = connect.value(u"pong"_s).toBool();
    }
    return message;
}

} // namespace

QList<LiveMessage> readLiveMessages(const QByteArray &frame)
{
    QList<LiveMessage> out;
    // Parsing line by line keeps one bad line from costing the others: {} followed by
    // {"id":1,"connect":{}} gives a ping and a reply.
    for (const QByteArray &line : frame.split('\n')) {
        // A frame ending in a newline leaves an empty last piece.
        if (line.trimmed().isEmpty())
            continue;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            continue;
        if (std::optional<LiveMessage> message = livemsgRead(document.object()))
            out.append(std::move(*message));
    }
    return out;
}

QByteArray liveConnectCommand(quint32 id, const QString &token, const QString &name, const QString &version)
{
    QJsonObject connect{{u"name"_s, name}, {u"version"_s, version}};
    if (!token.isEmpty())
        connect.insert(u"token"_s, token);
    // The id is widened because QJsonValue has no unsigned constructor; qint64 holds every
    // quint32.
    return QJsonDocument(QJsonObject{{u"id"_s, qint64(id)}, {u"connect"_s, connect}}).toJson(QJsonDocument::Compact);
}

QByteArray liveSubscribeCommand(quint32 id, const QString &channel)
{
    return QJsonDocument(QJsonObject{{u"id"_s, qint64(id)}, {u"subscribe"_s, QJsonObject{{u"channel"_s, channel}}}})
        .toJson(QJsonDocument::Compact);
}

QByteArray livePong()
{
    // A server ping is an empty object, and so is its answer.
    return "{}";
}

} // namespace korvo

#pragma once
// The wire messages of a dashboard service's live endpoint: a
// Centrifuge-style JSON protocol over a WebSocket. The client sends commands
// ({"id":n,"connect":{…}}, {"id":n,"subscribe":{"channel":…}}) and answers a
// server ping ({}) with a pong ({}); the server answers commands by id and
// pushes publications and disconnect notices. One frame may hold several
// messages, one JSON object per line.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace korvo {

struct LiveMessage {
    enum class Kind { ping, reply, publication, disconnect };
    Kind kind = Kind::ping;
    // reply: the command's id; the error code and text when it failed.
    quint32 id = 0;
    bool failed = false;
    int errorCode = 0;
    QString errorMessage;
    // reply to connect: the server's ping interval in seconds (0: none) and
    // whether it wants pongs.
    bool isConnectReply = false;
    int pingSeconds = 0;
    bool pong = false;
    // publication: its channel and its data as the JSON text's bytes.
    QString channel;
    QByteArray data;
    // disconnect: the server's code and reason.
    int disconnectCode = 0;
    QString reason;
};

// Every message of a frame that the client understands, in order; lines that
// are no JSON object or of no known shape are skipped.
[[nodiscard]] QList<LiveMessage> readLiveMessages(const QByteArray &frame);

// The client's commands.
[[nodiscard]] QByteArray liveConnectCommand(quint32 id, const QString &token, const QString &name,
                                            const QString &version);
[[nodiscard]] QByteArray liveSubscribeCommand(quint32 id, const QString &channel);
[[nodiscard]] QByteArray livePong();

} // namespace korvo

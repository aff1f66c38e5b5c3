#pragma once
// One running instance per user and installation. At start-up, under a lock
// file, a launch first tries the instance socket: when an instance answers
// there, the launch hands over its link (or, without one, asks it to come to
// the front) and ends; otherwise it becomes the running instance and listens.
// The socket lives in the user's runtime folder, is open to its owner only,
// and each peer's user id is checked again on connection.
//
// Wire form, one exchange per connection: the launch sends its link in UTF-8
// and a line feed (an empty line asks for the front); the instance answers
// "ok" or "rejected" and a line feed.

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace korvo::host {

struct InstanceTimeouts {
    int lockMs = 5000;
    int connectMs = 2000;
    int answerMs = 10000; // the instance may still be starting its window
    int peerMs = 5000;    // how long the instance waits for a peer's line
};

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Running,    // this process is the running instance (or runs alone when it cannot listen)
        HandedOver, // the running instance took the launch
        NoAnswer,   // an instance holds the socket but did not answer in time
    };
    using Timeouts = InstanceTimeouts;

    explicit SingleInstance(QString socketPath, Timeouts timeouts = {});
    ~SingleInstance() override;

    // <runtime folder>/korvo-<uid>-<installation>.sock, where the installation
    // is a short hash of the program's folder.
    [[nodiscard]] static QString DefaultSocketPath(const QString &programFolder);

    // Blocking; runs before the event loop. `link` is sent as given.
    [[nodiscard]] Outcome Claim(const std::optional<QString> &link);
    [[nodiscard]] bool isListening() const;
    [[nodiscard]] const QString &socketPath() const { return m_path; }

Q_SIGNALS:
    // A checked link in its https form.
    void linkReceived(const QString &link);
    void frontRequested();

private:
    [[nodiscard]] std::optional<Outcome> HandOver(const std::optional<QString> &link);
    void Listen();
    void OnConnection();
    void OnLine(QLocalSocket *peer, const QByteArray &line);

    QString m_path;
    Timeouts m_timeouts;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace korvo::host

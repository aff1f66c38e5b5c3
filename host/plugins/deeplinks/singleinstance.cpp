/*
 * Lets launches with the same socket path find each other: one listens, and later ones pass their
 * link to it and end. An exchange is one line each way, a link or an empty line that asks for the
 * window, answered by "ok" or "rejected". Claim tries HandOver first and calls Listen only when
 * there is no instance to connect to. HandOver blocks within time limits and needs no event loop,
 * while the listening side runs from the event loop through OnConnection to OnLine.
 */
#include "plugins/deeplinks/singleinstance.h"

#include "plugins/deeplinks/deeplinktext.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

namespace korvo::host {

namespace {

constexpr char kAnswerOk[] = "ok\n";
constexpr char kAnswerRejected[] = "rejected\n";
constexpr qsizetype kMaxAnswerBytes = 64;

// The socket file is open to its owner only; this also holds for a peer
// that reached it some other way.
bool IsSameUser(const QLocalSocket &peer)
{
    const qintptr fd = peer.socketDescriptor();
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // The kernel supplies these credentials, so the peer cannot choose them; a closed socket or a
    // failed query counts as another user.
    return fd >= 0 && getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == geteuid();
}

void Drop(QLocalSocket *peer)
{
    peer->abort();
    peer->deleteLater();
}

} // namespace

SingleInstance::SingleInstance(QString socketPath, Timeouts timeouts)
    : m_path(std::move(socketPath)), m_timeouts(timeouts)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultSocketPath(const QString &programFolder)
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    const QFileInfo folder(programFolder);
    // The canonical path resolves symbolic links, so one installation reached by two paths gets
    // one socket. It is empty for a folder that does not exist, hence the fallback.
    const QString canonical = folder.canonicalFilePath().isEmpty() ? folder.absoluteFilePath()
                                                                   : folder.canonicalFilePath();
    // Twelve hex digits keep the file name short, since Unix socket paths have a small length
    // limit.
    const QByteArray installation =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return QDir(runtime).filePath(
        QStringLiteral("korvo-%1-%2.sock").arg(geteuid()).arg(QString::fromLatin1(installation)));
}

SingleInstance::Outcome SingleInstance::Claim(const std::optional<QString> &link)
{
    // Two launches at once must not both take the socket; a lock that cannot
    // be had in time (a stuck launch) does not stop this one.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    (void)lock.tryLock(m_timeouts.lockMs);
    // The lock is held until Claim returns, so a launch waiting for it finds the socket already
    // listening.
    if (const std::optional<Outcome> outcome = HandOver(link))
        return *outcome;
    Listen();
    return Outcome::Running;
}

bool SingleInstance::isListening() const { return m_server && m_server->isListening(); }

std::optional<SingleInstance::Outcome> SingleInstance::HandOver(const std::optional<QString> &link)
{
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(m_timeouts.connectMs)) {
        // No socket, or one left by an instance that is gone.
        if (socket.error() != QLocalSocket::SocketTimeoutError)
            return std::nullopt;
        return Outcome::NoAnswer;
    }
    // One deadline covers the whole answer, so an instance that sends it in small pieces cannot
    // extend the wait.
    const QDeadlineTimer deadline(m_timeouts.answerMs);
    socket.write((link ? link->toUtf8() : QByteArray()) + '\n');
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < kMaxAnswerBytes) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        answer += socket.read(kMaxAnswerBytes);
    }
    if (!answer.contains('\n'))
        return Outcome::NoAnswer;
    // A rejected link still counts as handed over: the running instance has answered, so this
    // launch ends with a message only.
    if (answer != kAnswerOk)
        std::fprintf(stderr, "korvo: the running instance did not take the link\n");
    return Outcome::HandedOver;
}

// Relies on HandOver having found no instance; removing the socket file of a running one would cut
// it off from later launches.
void SingleInstance::Listen()
{
    // A socket file left by an instance that ended without closing it.
    QLocalServer::removeServer(m_path);
    m_server = std::make_unique<QLocalServer>();
    // Has to be set before listen, which creates the socket file with these permissions.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_path)) {
        std::fprintf(stderr, "korvo: cannot listen on %s (%s); later launches open their own window\n",
                     qPrintable(m_path), qPrintable(m_server->errorString()));
        // Makes isListening false, while Claim still reports Running and the program starts
        // normally.
        m_server.reset();
        return;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
}

void SingleInstance::OnConnection()
{
    // One signal can stand for several waiting connections, so the loop takes them all.
    while (QLocalSocket *peer = m_server->nextPendingConnection()) {
        if (!IsSameUser(*peer)) {
            Drop(peer);
            continue;
        }
        // Limits how long a silent peer can hold its connection; the timer goes with the peer if
        // that is deleted earlier.
        QTimer::singleShot(m_timeouts.peerMs, peer, [peer] { Drop(peer); });
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        // A line may arrive in pieces, so the shared buffer lives as long as this connection. The
        // longest link and its newline take 4097 bytes, within the 4098 that are read at most.
        connect(peer, &QLocalSocket::readyRead, peer, [this, peer, buffer] {
            *buffer += peer->read(kMaxDeepLinkBytes + 2 - buffer->size());
            const qsizetype end = buffer->indexOf('\n');
            if (end < 0) {
                if (buffer->size() > kMaxDeepLinkBytes)
                    Drop(peer);
                return;
            }
            // Each connection carries one line; whatever follows it is ignored.
            disconnect(peer, &QLocalSocket::readyRead, nullptr, nullptr);
            OnLine(peer, buffer->left(end));
        });
    }
}

// The sender's own check is not relied on: the line is normalised again, and only that result is
// emitted.
void SingleInstance::OnLine(QLocalSocket *peer, const QByteArray &line)
{
    const char *answer = kAnswerOk;
    if (line.isEmpty()) {
        Q_EMIT frontRequested();
    } else if (const std::optional<QString> link = NormaliseDeepLink(line)) {
        Q_EMIT linkReceived(*link);
    } else {
        answer = kAnswerRejected;
    }
    peer->write(answer);
    // Closes only after the pending answer is written; the disconnected signal then deletes the
    // peer.
    peer->disconnectFromServer();
}

} // namespace korvo::host

#include "moc_singleinstance.cpp"

#pragma once
// An update host on 127.0.0.1 over HTTPS: fixed answers by path, a log of
// the paths asked for.

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QSslConfiguration>
#include <QStringList>

namespace korvo::testing {

class FakeUpdateHost final : public QAbstractHttpServer {
public:
    explicit FakeUpdateHost(const QSslConfiguration &tls, QObject *parent = nullptr);

    [[nodiscard]] bool start();
    // "https://127.0.0.1:<port>"
    [[nodiscard]] QString origin() const;

    void serve(const QString &path, QByteArray body, int status = 200);
    void remove(const QString &path);
    // Requests for `path` are taken and never answered.
    void stall(const QString &path) { m_stalled << path; }
    [[nodiscard]] const QStringList &requested() const { return m_requested; }
    [[nodiscard]] int countOf(const QString &path) const { return m_requested.count(path); }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Answer {
        int status = 200;
        QByteArray body;
    };
    QHash<QString, Answer> m_answers;
    QStringList m_requested;
    QStringList m_stalled;
    quint16 m_port = 0;
};

} // namespace korvo::testing

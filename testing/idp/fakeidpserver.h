#pragma once
// The fake identity provider on 127.0.0.1, over HTTP or (given a TLS
// configuration) HTTPS: POST "/" with the operation in "X-Amz-Target" and an
// "application/x-amz-json-1.1" body, as the user pool's JSON API takes it.

#include "idp/fakeidentityprovider.h"

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QSslConfiguration>
#include <QUrl>

#include <optional>

namespace korvo::testing {

// Answers one request at the pool's endpoint: the operation of a POST, or the
// pool's refusal. Servers that route by themselves call it for their root.
void answerIdpRequest(FakeIdentityProvider &provider, const QHttpServerRequest &request,
                      QHttpServerResponder &responder);

class FakeIdpServer final : public QAbstractHttpServer {
    Q_OBJECT
public:
    explicit FakeIdpServer(FakeIdentityProvider::Options options = {}, Clock &clock = defaultClock(),
                           QObject *parent = nullptr);
    ~FakeIdpServer() override;

    // Serves HTTPS with `tls`; call before start().
    void useTls(const QSslConfiguration &tls);
    // Listens on 127.0.0.1; port 0 picks a free one. False when the port is taken.
    bool start(quint16 port = 0);
    [[nodiscard]] quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>/" (https with TLS): the pool's endpoint.
    [[nodiscard]] QUrl endpoint() const;

    [[nodiscard]] FakeIdentityProvider &provider() { return m_provider; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    FakeIdentityProvider m_provider;
    quint16 m_port = 0;
    bool m_tls = false;
};

} // namespace korvo::testing

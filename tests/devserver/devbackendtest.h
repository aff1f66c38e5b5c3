#pragma once
// The dev backend started in-process over TLS with the certificates that
// set-up makes: the identity provider with the demo people, and a backend
// server that each test fixture adds its routes to before listen().

#include "accessgate.h"
#include "demopeople.h"
#include "devfolder.h"
#include "identityserver.h"

#include "clock/virtualclock.h"
#include "http/spin.h"
#include "settle/settle.h"

#include "devcertsrun.h"

#include <gtest/gtest.h>

#include <QHttpServer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSslCertificate>

#include <memory>

namespace korvo::test {

struct DevAnswer {
    int status = 0;
    QJsonObject body;
};

class DevBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(runDevCerts(qEnvironmentVariable("XDG_DATA_HOME"))); }

    void SetUp() override
    {
        demo = folder.demoAccount();
        manager = folder.managerAccount();
        tls = folder.serverTls();
        trust = QSslConfiguration::defaultConfiguration();
        trust.setCaCertificates(QSslCertificate::fromPath(folder.path() + QStringLiteral("/ca.pem")));
        network.setProxy(QNetworkProxy::NoProxy);

        identity = std::make_unique<dev::IdentityServer>(
            dev::IdentityServer::Settings{.host = QStringLiteral("127.0.0.1")}, tls, time);
        ASSERT_TRUE(identity->start(0));
        dev::addDemoPeople(*identity, demo, manager, folder.operatorAccount(), folder.adminAccount(),
                           folder.superAdminAccount(), folder.noBetaAccount());
        backend.sslSetup(tls);
        // As the dev backend does: before every route.
        dev::installAccessGate(backend, *identity);
    }

    // Requests a test left running end before the servers go. (Sockets are
    // not counted: a fixture that opens them waits for them to close.)
    void TearDown() override { korvo::testing::settleUntilQuiet(); }

    // After the fixture's routes are added.
    void listen()
    {
        port = backend.listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(port, 0);
    }

    // The ID token of `email`, minted by the pool as a refresh would.
    QByteArray idTokenOf(const QString &email) { return idTokenOf(*identity, email); }
    static QByteArray idTokenOf(dev::IdentityServer &server, const QString &email)
    {
        return renewedIdToken(server, server.pool().issueRefreshToken(email));
    }
    // The ID token that `server` gives for a refresh token; empty when it
    // refuses it.
    static QByteArray renewedIdToken(dev::IdentityServer &server, const QString &refreshToken)
    {
        const QJsonObject body{{QStringLiteral("AuthFlow"), QStringLiteral("REFRESH_TOKEN_AUTH")},
                               {QStringLiteral("ClientId"), QStringLiteral("devclient")},
                               {QStringLiteral("AuthParameters"),
                                QJsonObject{{QStringLiteral("REFRESH_TOKEN"), refreshToken}}}};
        const auto answer = server.pool().handle(QStringLiteral("InitiateAuth"), QJsonDocument(body).toJson());
        return answer.body[QStringLiteral("AuthenticationResult")][QStringLiteral("IdToken")].toString().toLatin1();
    }

    // `rawPath` goes out as written (escapes included).
    DevAnswer send(const QByteArray &method, const QString &rawPath,
                   const QList<std::pair<QByteArray, QByteArray>> &headers = {}, const QByteArray &body = {})
    {
        QNetworkRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(port).arg(rawPath), QUrl::StrictMode));
        request.setSslConfiguration(trust);
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, method, body));
        EXPECT_TRUE(korvo::testing::spinUntil([&] { return reply->isFinished(); }));
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                QJsonDocument::fromJson(reply->readAll()).object()};
    }

    korvo::testing::VirtualClock time{QDateTime::currentDateTimeUtc()};
    const dev::DevFolder folder;
    dev::DemoAccount demo;
    dev::DemoAccount manager;
    QSslConfiguration tls;
    QSslConfiguration trust;
    QNetworkAccessManager network;
    std::unique_ptr<dev::IdentityServer> identity;
    QHttpServer backend;
    quint16 port = 0;
};

} // namespace korvo::test

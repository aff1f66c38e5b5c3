/*
 * Puts the provider behind HTTP: the request's method, headers and path are checked here, and the
 * operation name and raw body go to `FakeIdentityProvider::handle`, whose answer is written back
 * as JSON. Requests turned away at this level never reach the provider, so they are missing from
 * its log. `useTls` comes before `start`, and `endpoint` is meaningful once `start` has succeeded.
 */
#include "idp/fakeidpserver.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>

namespace korvo::testing {
using namespace Qt::StringLiterals;

namespace {

// Header names match in any case; the first match wins, and a missing header reads as empty.
QByteArray headerOf(const QHttpServerRequest &request, QByteArrayView name)
{
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// The error type is repeated in a header only when there is one, so successes go out without
// "x-amzn-ErrorType".
void writeJson(QHttpServerResponder &responder, int status, const QJsonObject &body, const QString &errorType = {})
{
    const QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
    const auto code = static_cast<QHttpServerResponder::StatusCode>(status);
    if (errorType.isEmpty()) {
        responder.write(bytes, {{"Content-Type", "application/x-amz-json-1.1"}}, code);
    } else {
        responder.write(bytes, {{"Content-Type", "application/x-amz-json-1.1"}, {"x-amzn-ErrorType", errorType.toLatin1()}},
                        code);
    }
}

void refuse(QHttpServerResponder &responder, int status, const QString &type, const QString &message)
{
    writeJson(responder, status, {{u"__type"_s, type}, {u"message"_s, message}}, type);
}

} // namespace

void answerIdpRequest(FakeIdentityProvider &provider, const QHttpServerRequest &request,
                      QHttpServerResponder &responder)
{
    if (request.method() != QHttpServerRequest::Method::Post) {
        refuse(responder, 405, u"UnknownOperationException"_s, u"Operations are POSTed"_s);
        return;
    }
    // A prefix test, so a suffix such as "; charset=utf-8" is accepted.
    if (!headerOf(request, "Content-Type").startsWith("application/x-amz-json-1.1")) {
        refuse(responder, 400, u"SerializationException"_s, u"Expected Content-Type application/x-amz-json-1.1"_s);
        return;
    }
    static const QByteArray prefix = "AWSCognitoIdentityProviderService.";
    const QByteArray target = headerOf(request, "X-Amz-Target");
    if (!target.startsWith(prefix)) {
        refuse(responder, 400, u"UnknownOperationException"_s, u"Missing or foreign X-Amz-Target"_s);
        return;
    }
    // What follows the prefix is the operation: "AWSCognitoIdentityProviderService.InitiateAuth"
    // gives "InitiateAuth". An unknown name is left for the provider to refuse.
    const FakeIdpAnswer answer = provider.handle(QString::fromLatin1(target.mid(prefix.size())), request.body());
    writeJson(responder, answer.status, answer.body, answer.errorType);
}

FakeIdpServer::FakeIdpServer(FakeIdentityProvider::Options options, Clock &clock, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_provider(std::move(options), clock)
{
}

FakeIdpServer::~FakeIdpServer() = default;

void FakeIdpServer::useTls(const QSslConfiguration &tls)
{
    sslSetup(tls);
    // Decides the scheme that `endpoint` reports.
    m_tls = true;
}

bool FakeIdpServer::start(quint16 port)
{
    // listen() returns the port actually bound, which matters when 0 was asked for, and 0 on
    // failure.
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port != 0;
}

QUrl FakeIdpServer::endpoint() const
{
    return QUrl(u"%1://127.0.0.1:%2/"_s.arg(m_tls ? u"https"_s : u"http"_s).arg(m_port));
}

// Returns true for unknown paths too, since the 404 has already been written and the request must
// not be answered twice.
bool FakeIdpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    const QString path = request.url().path();
    if (path != u"/"_s && !path.isEmpty()) {
        refuse(responder, 404, u"UnknownOperationException"_s, u"Nothing at "_s + path);
        return true;
    }
    answerIdpRequest(m_provider, request, responder);
    return true;
}

void FakeIdpServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    refuse(responder, 404, u"UnknownOperationException"_s, u"Not found"_s);
}

} // namespace korvo::testing

#include "moc_fakeidpserver.cpp"

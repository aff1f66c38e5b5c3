/*
 * Connects the HTTP server to the backend with one handler shared by all routes: it checks
 * authorization, then the path, then passes the request on and copies the reply's status and body
 * back.
 */
#include "security/fakesecurityhttp.h"

#include "security/fakesecuritybackend.h"

#include <QJsonDocument>

namespace korvo::testing {
using namespace Qt::StringLiterals;

void serveFakeSecurity(FakeHttpServer &server, FakeSecurityBackend &backend,
                       std::function<bool(const RecordedRequest &)> authorize)
{
    // The handler runs after this function has returned, so it holds its own copy of authorize but
    // only a reference to the backend.
    const FakeHttpServer::Handler handler = [&backend, authorize](const RecordedRequest &request) {
        ScriptedResponse response;
        if (authorize && !authorize(request)) {
            response.status = 401;
            response.body = R"({"detail":"not_authenticated"})";
            return response;
        }
        const QString rawPath = QString::fromLatin1(request.rawPath);
        if (!FakeSecurityBackend::serves(rawPath)) {
            response.status = 404;
            response.body = R"({"detail":"Not Found"})";
            return response;
        }
        // A body that is empty, malformed or not a JSON object becomes an empty object, so the
        // backend sees missing fields and not a parse error.
        const FakeSecurityReply reply =
            backend.handle(request.method, rawPath, request.headers, QJsonDocument::fromJson(request.body).object());
        response.status = reply.status;
        if (reply.body)
            response.body = QJsonDocument(*reply.body).toJson(QJsonDocument::Compact);
        return response;
    };
    for (const QByteArray method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) {
        server.onPrefix(method, u"/me/security"_s, handler);
        server.onPrefix(method, u"/stepup/"_s, handler);
    }
}

} // namespace korvo::testing

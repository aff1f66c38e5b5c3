/*
 * Turns each posted error event into a short text on standard output, taken from the event's last
 * exception or, without one, from its message, and answers with a constant id.
 */
#include "errorcollector.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace korvo::dev {

namespace {
QString summary(const QByteArray &body)
{
    // A body that is not a JSON object parses to an empty one, so it ends in the fallback text
    // below instead of an error.
    const QJsonObject event = QJsonDocument::fromJson(body).object();
    const QJsonArray values = event.value(u"exception").toObject().value(u"values").toArray();
    if (values.isEmpty())
        return event.value(u"message").toString(QStringLiteral("(event without exception)"));
    // With exceptions A and then B in the list, only B is printed.
    const QJsonObject last = values.last().toObject();
    return last.value(u"type").toString() + QStringLiteral(": ") + last.value(u"value").toString();
}
} // namespace

ErrorCollector::ErrorCollector(QHttpServer &server)
{
    server.route(QStringLiteral("/api/<arg>/store/"), QHttpServerRequest::Method::Post,
                 [](const QString &project, const QHttpServerRequest &request) {
                     QTextStream(stdout) << "error report (project " << project << "): " << summary(request.body())
                                         << Qt::endl;
                     return QHttpServerResponse(QJsonObject{{QStringLiteral("id"), QStringLiteral("dev")}});
                 });
}

} // namespace korvo::dev

/*
 * Turns each site-command request into a path, one call to the HTTP client and a parsed model. The
 * endpoint methods build the path first through basePath and segment, so a bad id throws before
 * call() sends anything; call() is the single exit to the HTTP client and the place where its
 * failures are translated. The answer then goes to the model's fromJson. The only state is the
 * shared HTTP client.
 */
#include "features/site_ops/data/tolvancommandsclient.h"

#include "core/url/urlencoding.h"
#include "features/stepup/data/stepupexception.h"

#include <QJsonArray>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcCommandsClient, "korvo.siteops.client")

} // namespace

// Only the exact texts are refused; an id such as "..a" is encoded and used. `what` just names the
// id in the error message.
QString TolvanCommandsClient::segment(const QString &value, const char *what)
{
    // Empty, the segment would fold into its neighbour ("runs/" is the run
    // list to many servers); "." and ".." would be resolved away.
    if (value.isEmpty() || value == "."_L1 || value == ".."_L1)
        throw CommandIdError(u"The %1 \"%2\" cannot name a resource."_s.arg(QLatin1StringView(what), value));
    return QString::fromLatin1(url::encodePathSegment(value));
}

TolvanCommandsClient::TolvanCommandsClient(std::shared_ptr<HttpClient> http)
    : m_http(std::move(http))
{
}

QString TolvanCommandsClient::basePath(const QString &slug)
{
    return u"/clients/"_s + segment(slug, "site") + u"/commands"_s;
}

// Arguments are taken by value, since a coroutine's reference parameters could dangle once it is
// suspended. An undefined body marks a read; a null one would be sent as a write.
QCoro::Task<QJsonValue> TolvanCommandsClient::call(QByteArray method, QString path, QJsonValue body)
{
    RequestOptions options;
    options.method = std::move(method);
    options.path = std::move(path);
    if (!body.isUndefined()) {
        options.setJsonBody(body);
        // A write: sent exactly once.
        options.retry = HttpRetry::off;
    }
    // Keeps the client alive while the request runs.
    const std::shared_ptr<HttpClient> http = m_http;
    HttpResponse response;
    try {
        response = co_await http->send(std::move(options));
    } catch (const HttpFailure &failure) {
        throw stepUpFailure(failure);
    }
    co_return response.data;
}

// An id error is thrown inside the coroutine, so the caller meets it when awaiting the task, not
// at the call.
QCoro::Task<SiteCommandList> TolvanCommandsClient::list(QString slug)
{
    const QJsonValue body = co_await call("GET", basePath(slug), QJsonValue::Undefined);
    co_return SiteCommandList::fromJson(body.toObject());
}

QCoro::Task<CommandRunList> TolvanCommandsClient::runList(QString path)
{
    // `path` is copied and not moved, because the warning below still needs it.
    const QJsonValue body = co_await call("GET", path, QJsonValue::Undefined);
    CommandRunList list = CommandRunList::fromJson(body.toObject());
    if (list.unreadable > 0)
        qCWarning(lcCommandsClient).noquote() << u"%1 entries of the runs of %2 are not runs; skipped"_s.arg(list.unreadable).arg(path);
    co_return list;
}

QCoro::Task<QList<CommandRun>> TolvanCommandsClient::runs(QString slug)
{
    const QString path = basePath(slug) + u"/runs"_s;
    // The count of unreadable entries is dropped here; commandHistory returns it.
    const CommandRunList list = co_await runList(path);
    co_return list.runs;
}

QCoro::Task<CommandRunList> TolvanCommandsClient::commandHistory(QString slug, QString commandId)
{
    const QString path = basePath(slug) + u'/' + segment(commandId, "command") + u"/history"_s;
    CommandRunList list = co_await runList(path);
    co_return list;
}

QCoro::Task<CommandRun> TolvanCommandsClient::runStatus(QString slug, QString runId)
{
    const QString path = basePath(slug) + u"/runs/"_s + segment(runId, "run");
    const QJsonValue body = co_await call("GET", path, QJsonValue::Undefined);
    // A run is an object; anything else would read as a run of unknown
    // status and be followed for ever.
    if (!body.isObject())
        throw CommandAnswerError(u"The run's status answer is not an object."_s);
    const QJsonObject json = body.toObject();
    const QJsonValue run = json.value("run"_L1);
    // Takes both {"run": {…}} and a bare run: if "run" is no object, the outer object is read as
    // the run.
    co_return CommandRun::fromJson(run.isObject() ? run.toObject() : json);
}

QCoro::Task<StepUpChallenge> TolvanCommandsClient::challenge(QString slug, QString commandId, QString confirmationText,
                                                             QDateTime now)
{
    const QJsonObject body{
        {u"confirmed_at"_s, confirmedAtText(now)},
        {u"confirmation_text_sha256"_s, confirmationTextSha256(confirmationText)},
    };
    const QString path = basePath(slug) + u'/' + segment(commandId, "command") + u"/challenge"_s;
    const QJsonValue answer = co_await call("POST", path, body);
    // An answer that is not an object is read as an empty one.
    co_return StepUpChallenge::fromJson(answer.toObject());
}

} // namespace korvo

/*
 * Fetches dashboards and runs queries through one HTTP client. The two dashboard calls differ only
 * in their retry setting: both go through fetchDashboard, which sends the request and has
 * dashboardFromAnswer read the bytes on another thread. A query is turned into its JSON text at
 * once by queryRequestBody and handed to the batcher, which answers with the future that the
 * caller receives.
 */
#include "data/sitedata/source/grafanadatasourceprovider.h"

#include "core/json/modelreaderror.h"
#include "core/kernel/async.h"
#include "core/network/appexception.h"
#include "core/network/httpresponse.h"
#include "core/network/jsontext.h"
#include "core/url/urlencoding.h"
#include "data/sitedata/source/querybatcher.h"

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// Read off the UI thread: a large dashboard's answer takes a while to parse.
Dashboard dashboardFromAnswer(const QByteArray &body, const QString &contentType)
{
    // A text that does not parse as JSON either stays a string and ends in the ModelTypeError
    // below.
    QJsonValue answer = decodeBody(body, contentType);
    if (answer.isString()) {
        // A JSON body sent under another content type.
        if (const auto parsed = parseJson(body))
            answer = *parsed;
    }
    // An answer that is null or undefined leaves this null and so counts as a missing key.
    // {"dashboard":null} gives ApiException as well, while {"dashboard":[]} gives ModelTypeError.
    QJsonValue dashboard;
    if (answer.isObject())
        dashboard = answer.toObject().value(u"dashboard"_s);
    else if (!answer.isNull() && !answer.isUndefined())
        throw ModelTypeError(u"the dashboard answer is not an object"_s);
    if (dashboard.isUndefined() || dashboard.isNull())
        throw ApiException(u"Dashboard payload missing \"dashboard\" key"_s, u"/api/dashboards/uid"_s);
    if (!dashboard.isObject())
        throw ModelTypeError(u"dashboard is not an object"_s);
    return Dashboard::fromJson(dashboard.toObject());
}

// The parameters are taken by value: the coroutine outlives the call, and a reference to the
// caller's uid could dangle after the first wait.
QCoro::Task<Dashboard> fetchDashboard(std::shared_ptr<HttpClient> client, QString uid, HttpRetry retry)
{
    RequestOptions options;
    options.retry = retry;
    // One segment whatever the uid holds: "/", "?" and dot segments cannot
    // change which resource is asked for.
    options.path = u"/api/dashboards/uid/"_s + QString::fromLatin1(url::encodePathSegment(uid));
    // Keeps the client from decoding the body, since dashboardFromAnswer does that off the thread.
    options.decodeSuccessBody = false;
    const HttpResponse response = co_await client->send(std::move(options));
    // Captures only the body and its type, by value, because the function runs on another thread.
    // The byte array is implicitly shared, so its contents are not copied. A missing header
    // becomes an empty type.
    std::function<Dashboard()> read = [body = response.body,
                                       type = response.headers.value(u"Content-Type"_s).value_or(QString())] {
        return dashboardFromAnswer(body, type);
    };
    const Future<Dashboard> dashboard = offThread(std::move(read));
    co_return co_await dashboard;
}

} // namespace

// The result has the shape {"from":"1000","to":"2000","queries":[…]}, with the times as strings.
// jsonString has to supply the quotes of its values, as none are added here. No targets give an
// empty "queries" list.
QByteArray queryRequestBody(const DataSourceRef &datasource, const TemplateValues &values,
                            const QList<Target> &targets, const TimeRange &window,
                            const QList<TemplateVariable> &variables)
{
    // Appended into one buffer: this runs for every panel of every refresh.
    QByteArray source = R"({"uid":)";
    source += jsonString(datasource.uid);
    source += R"(,"type":)";
    source += jsonString(datasource.type.value_or(u"mysql"_s));
    source += '}';
    // The interval and the datasource object are the same for all targets, so each is built once
    // before the loop.
    const QByteArray interval = QByteArray::number(window.intervalMs());
    QByteArray body;
    // An estimate only: two targets with a 40-byte source reserve 160 + 2 * 240 = 640 bytes, and
    // longer SQL makes the buffer grow.
    body.reserve(160 + targets.size() * (source.size() + 200));
    body += R"({"from":")";
    body += QByteArray::number(window.from.toMSecsSinceEpoch());
    body += R"(","to":")";
    body += QByteArray::number(window.to.toMSecsSinceEpoch());
    body += R"(","queries":[)";
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const Target &target = targets.at(i);
        if (i > 0)
            body += ',';
        body += R"({"datasource":)";
        body += source;
        body += R"(,"refId":)";
        body += jsonString(target.refId);
        body += R"(,"rawSql":)";
        // The variables are filled in before the text is made a JSON string, so quotes and line
        // breaks in their values are escaped too.
        body += jsonString(interpolateVariables(target.rawSql, values, variables));
        body += R"(,"format":)";
        body += jsonString(target.format.value_or(u"table"_s));
        body += R"(,"maxDataPoints":1000,"intervalMs":)";
        body += interval;
        body += '}';
    }
    body += "]}";
    return body;
}

GrafanaDataSourceProvider::GrafanaDataSourceProvider(std::shared_ptr<HttpClient> client)
    : m_client(std::move(client))
{
}

GrafanaDataSourceProvider::~GrafanaDataSourceProvider() = default;

Future<Dashboard> GrafanaDataSourceProvider::getDashboard(const QString &uid)
{
    return Future<Dashboard>::fromTask(fetchDashboard(m_client, uid, HttpRetry::allowed));
}

Future<Dashboard> GrafanaDataSourceProvider::getDashboardOnce(const QString &uid)
{
    return Future<Dashboard>::fromTask(fetchDashboard(m_client, uid, HttpRetry::off));
}

Future<QueryResult> GrafanaDataSourceProvider::query(const DataSourceRef &datasource, const TemplateValues &values,
                                                     const QList<Target> &targets, const TimeRange &window,
                                                     const QList<TemplateVariable> &variables,
                                                     std::optional<QueryCancel> cancel)
{
    // Has to be held by a shared_ptr, since enqueue() calls shared_from_this(). There is no lock,
    // so queries must come from one thread.
    if (!m_batcher)
        m_batcher = std::make_shared<QueryBatcher>(m_client);
    // The SQL is filled in now, not when the batch goes out, so later changes to the values do not
    // affect this query.
    return m_batcher->enqueue(queryRequestBody(datasource, values, targets, window, variables), std::move(cancel));
}

} // namespace korvo

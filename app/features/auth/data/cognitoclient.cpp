/*
 * Sends one operation to the user pool as a JSON POST and returns the JSON object of the answer.
 * An error answer is turned into a CognitoClientException with a bare error name, which callers
 * compare with exact strings. Failures without such an answer go on as HttpFailure, stripped of
 * request bodies first.
 */
#include "features/auth/data/cognitoclient.h"

#include "core/network/httpclient.h"

#include <QJsonDocument>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

std::optional<QJsonObject> parseObject(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Valid JSON that is not an object, such as an array, counts as unreadable too.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// The error type and message of an error answer; the type may come as
// "prefix#Name" or only in the "x-amzn-ErrorType" header ("Name:more").
CognitoClientException refusalFrom(const HttpResponse &response)
{
    const std::optional<QJsonObject> body = parseObject(response.body);
    QString code;
    QString message;
    if (body) {
        code = cognitoText(*body, u"__type"_s);
        if (code.isEmpty())
            code = cognitoText(*body, u"code"_s);
        message = cognitoText(*body, u"message"_s);
        if (message.isEmpty())
            message = cognitoText(*body, u"Message"_s);
    }
    if (code.isEmpty())
        code = response.headers.value(u"x-amzn-ErrorType"_s).value_or(QString()).section(u':', 0, 0);
    // The prefix must go because callers compare whole names: "a.b#CodeMismatchException" becomes
    // "CodeMismatchException". A name without "#" stays as it is.
    code = code.section(u'#', -1).trimmed();
    if (code.isEmpty())
        code = u"UnknownError"_s;
    if (message.isEmpty())
        message = u"The sign-in service answered with status "_s + QString::number(response.statusCode);
    return CognitoClientException(code, message, response.statusCode);
}

// The failure without the request body: bodies carry passwords and tokens,
// and a failure may end in an error state or a report.
HttpFailure withoutBody(const HttpFailure &failure)
{
    // The request is held twice, in the failure itself and again inside its response, so both
    // bodies have to be cleared.
    RequestOptions request = failure.request();
    request.body.clear();
    std::optional<HttpResponse> response = failure.response();
    if (response)
        response->request.body.clear();
    return HttpFailure(failure.kind(), std::move(request), std::move(response), failure.message(), failure.cause());
}

} // namespace

QString cognitoText(const QJsonObject &object, const QString &key)
{
    // A missing member and one of another type both read as empty, which lets refusalFrom() try
    // the next key with a single test.
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// The base class is initialised before the members, so it still reads both strings before they are
// moved away.
CognitoClientException::CognitoClientException(QString code, QString message, int statusCode)
    : std::runtime_error((code + u": "_s + message).toStdString())
    , m_code(std::move(code))
    , m_message(std::move(message))
    , m_statusCode(statusCode)
{
}

CognitoClient::CognitoClient(QString endpoint, TimerFactory &timers)
    : m_endpoint(std::move(endpoint))
    , m_http(HttpClient::create(QString(), HttpTimeouts{requestTimeoutMs, requestTimeoutMs, requestTimeoutMs}, {}, timers))
{
}

CognitoClient::~CognitoClient() = default;

QCoro::Task<QJsonObject> CognitoClient::request(QString operation, QJsonObject params, std::optional<CancelToken> cancel)
{
    RequestOptions options;
    options.method = QByteArrayLiteral("POST");
    // The client has an empty base address, so the path is the complete endpoint.
    options.path = m_endpoint;
    options.headers.set(u"Content-Type"_s, u"application/x-amz-json-1.1"_s);
    options.headers.set(u"X-Amz-Target"_s, u"AWSCognitoIdentityProviderService."_s + operation);
    options.headers.set(u"Cache-Control"_s, u"no-store"_s);
    options.body = QJsonDocument(params).toJson(QJsonDocument::Compact);
    options.cancelToken = std::move(cancel);

    // The local pointer keeps the HTTP client alive if this object goes away while the request is
    // suspended.
    const std::shared_ptr<HttpClient> http = m_http;
    std::optional<HttpResponse> response;
    try {
        response.emplace(co_await http->send(std::move(options)));
    } catch (const HttpFailure &failure) {
        // Only a bad response that really carries an answer can be read as a refusal.
        if (failure.kind() == HttpFailureKind::badResponse && failure.response())
            throw refusalFrom(*failure.response());
        throw withoutBody(failure);
    }
    std::optional<QJsonObject> body = parseObject(response->body);
    // An unreadable body is an error only if it holds something: blank text gives an empty object,
    // while an HTML page throws FormatError.
    if (!body) {
        // Operations without a result may answer with an empty body.
        if (response->body.trimmed().isEmpty())
            co_return QJsonObject();
        throw FormatError("The sign-in service sent an answer that is not a JSON object");
    }
    co_return std::move(*body);
}

} // namespace korvo

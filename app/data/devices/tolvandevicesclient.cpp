/*
 * Sends the device requests through a shared HTTP client and turns the answers into models. Each
 * call fills its request options, awaits the send and rethrows an HttpFailure as an exception of
 * the app's own. Bodies are read by free functions that need no client, so they can be used on a
 * decoded value alone. A bad list element costs only itself, while a failed test push keeps what
 * the error body said.
 */
#include "data/devices/tolvandevicesclient.h"

#include "core/json/lenientjson.h"
#include "core/json/modelreaderror.h"
#include "core/network/maphttpexception.h"
#include "core/url/urlencoding.h"

#include <QJsonArray>
#include <QLoggingCategory>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcDevicesClient, "korvo.devices.client")

} // namespace

TolvanDevicesClient::TolvanDevicesClient(std::shared_ptr<HttpClient> http)
    : m_http(std::move(http))
{
}

QString TolvanDevicesClient::devicePath(const QString &deviceId)
{
    return u"/me/devices/"_s + QString::fromLatin1(url::encodePathSegment(deviceId));
}

QList<DeviceSummary> readDeviceList(const QJsonValue &body)
{
    QList<DeviceSummary> out;
    // A missing body or a missing "devices" key means no devices. A value of the wrong type throws
    // instead, so a broken answer does not pass for an empty list.
    if (body.isNull() || body.isUndefined())
        return out;
    if (!body.isObject())
        throw ApiException(u"The device list could not be read."_s, u"/me/devices"_s);
    const QJsonValue devices = body.toObject().value("devices"_L1);
    if (devices.isNull() || devices.isUndefined())
        return out;
    if (!devices.isArray())
        throw ApiException(u"The device list could not be read."_s, u"/me/devices"_s);
    const QJsonArray array = devices.toArray();
    // The index in the warnings is the position in the backend's array, with left-out elements
    // counted too.
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue element = array.at(i);
        if (!element.isObject()) {
            qCWarning(lcDevicesClient).noquote() << u"device %1 of the list is not an object; left out"_s.arg(i);
            continue;
        }
        // Only a ModelReadError is confined to its element; another exception would end the whole
        // read.
        try {
            out.append(DeviceSummary::fromJson(element.toObject()));
        } catch (const ModelReadError &error) {
            qCWarning(lcDevicesClient).noquote()
                << u"device %1 of the list could not be read (%2); left out"_s.arg(i).arg(error.fieldAndReason());
        }
    }
    return out;
}

QCoro::Task<QList<DeviceSummary>> TolvanDevicesClient::list()
{
    // The local copy keeps the HTTP client alive while the coroutine is suspended, even if this
    // object is destroyed in the meantime.
    const std::shared_ptr<HttpClient> http = m_http;
    RequestOptions options;
    options.path = u"/me/devices"_s;
    HttpResponse response;
    try {
        response = co_await http->send(std::move(options));
    } catch (const HttpFailure &failure) {
        throwMapped(failure);
    }
    co_return readDeviceList(response.data);
}

QCoro::Task<> TolvanDevicesClient::remove(QString deviceId)
{
    const std::shared_ptr<HttpClient> http = m_http;
    RequestOptions options;
    options.method = QByteArrayLiteral("DELETE");
    options.path = devicePath(deviceId);
    // A write: sent exactly once.
    options.retry = HttpRetry::off;
    try {
        (void)co_await http->send(std::move(options));
    } catch (const HttpFailure &failure) {
        throwMapped(failure);
    }
}

QCoro::Task<TestPushResult> TolvanDevicesClient::testPush(QString deviceId)
{
    const std::shared_ptr<HttpClient> http = m_http;
    // The signed-in user's own request, also while viewing as someone, sent once.
    RequestOptions options = actorOnlyOptions();
    options.method = QByteArrayLiteral("POST");
    options.path = devicePath(deviceId) + u"/test"_s;
    options.retry = HttpRetry::off;
    HttpResponse response;
    try {
        response = co_await http->send(std::move(options));
    } catch (const HttpFailure &failure) {
        throw testPushFailure(failure);
    }
    // An answer that is not an object is read as an empty one, so fromJson decides what missing
    // fields mean.
    co_return TestPushResult::fromJson(response.data.toObject());
}

TestPushException testPushFailureOf(std::shared_ptr<const AppException> mapped, std::optional<int> status,
                                    const QJsonValue &body)
{
    const QJsonValue detailValue = body.isObject() ? body.toObject().value("detail"_L1) : QJsonValue();
    const std::optional<QJsonObject> detail = jsonOptionalObject(detailValue);
    std::optional<QString> code;
    std::optional<QString> message;
    std::optional<int> retryAfter;
    if (detail) {
        code = jsonNonBlankText(detail->value("code"_L1));
        message = jsonNonBlankText(detail->value("message"_L1));
        const QJsonValue seconds = detail->value("retryAfterSeconds"_L1);
        // The fraction is cut before the range check, so 12.9 gives 12. Infinity, NaN and a value
        // such as 1e12 leave the seconds none, because converting a double that does not fit an
        // int is undefined behaviour.
        if (seconds.isDouble()) {
            const double value = std::trunc(seconds.toDouble());
            if (std::isfinite(value) && value >= -2147483647.0 && value <= 2147483647.0)
                retryAfter = int(value);
        }
    } else if (detailValue.isString()) {
        // A plain text "detail" can give only the message; the code and the seconds stay none.
        message = jsonNonBlankText(detailValue);
    }
    return TestPushException(std::move(mapped), status, std::move(code), std::move(message), retryAfter);
}

TestPushException testPushFailure(const HttpFailure &failure)
{
    // Without a response, as when the connection failed, the status stays none and the body null,
    // so only the mapped failure carries information.
    std::optional<int> status;
    QJsonValue body;
    if (failure.response()) {
        status = failure.response()->statusCode;
        body = failure.response()->data;
    }
    return testPushFailureOf(mapHttpException(failure), status, body);
}

} // namespace korvo

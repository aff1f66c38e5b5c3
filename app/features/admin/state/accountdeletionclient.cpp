/*
 * Sends the account deletion request and turns whatever comes back into one of three results. A
 * normal answer goes through accountDeletionAnswer, an HttpFailure through accountDeletionRefusal,
 * and any other exception becomes a failure without a status. The request is marked actor-only, so
 * the view-as step leaves the viewed user's name off it.
 */
#include "features/admin/state/accountdeletionclient.h"

#include "core/json/lenientjson.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "core/network/httpfailure.h"
#include "domain/entities/wireinstant.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// A refusal's "error" or "message": the value inside the body's "detail"
// object when that holds the key with a non-null value, else the body's own;
// used only when it is a text that is not blank.
std::optional<QString> refusalText(const QJsonValue &body, QLatin1StringView key)
{
    if (!body.isObject())
        return std::nullopt;
    const QJsonObject object = body.toObject();
    const QJsonValue detail = object.value("detail"_L1);
    if (detail.isObject()) {
        const QJsonValue inner = detail.toObject().value(key);
        // A missing or null inner value falls back to the outer one, but a blank inner text does
        // not: it gives none. With "demo_account" inside "detail" and another code outside,
        // "demo_account" is used.
        if (!inner.isUndefined() && !inner.isNull())
            return jsonNonBlankText(inner);
    }
    return jsonNonBlankText(object.value(key));
}

} // namespace

QString accountDeletionDemoRefusalText() { return u"The shared demo account can't be deleted."_s; }

std::optional<QDateTime> parseDeleteBy(const QJsonValue &value)
{
    // A missing key reads as undefined and a number is not a string, so both give none.
    if (!value.isString())
        return std::nullopt;
    return parseWireInstant(QJsonValue(value.toString().trimmed()));
}

AccountDeletionResult accountDeletionAnswer(int status, const QJsonValue &body)
{
    if (body.isObject()) {
        const QJsonObject object = body.toObject();
        // A successful status is not enough: a 200 without this exact text becomes a failure
        // carrying 200. A missing or unreadable "deleteBy" still counts as scheduled, just without
        // a time.
        if (object.value("status"_L1) == QJsonValue(u"scheduled"_s))
            return AccountDeletionScheduled{parseDeleteBy(object.value("deleteBy"_L1))};
    }
    return AccountDeletionFailed{status};
}

AccountDeletionResult accountDeletionRefusal(std::optional<int> status, const QJsonValue &body)
{
    // An absent status never equals 409. A 409 with another code is an ordinary failure with
    // status 409, and a demo refusal without a usable message gets the standard text.
    if (status == 409 && refusalText(body, "error"_L1) == u"demo_account"_s)
        return AccountDeletionDemoRefused{refusalText(body, "message"_L1).value_or(accountDeletionDemoRefusalText())};
    return AccountDeletionFailed{status};
}

AccountDeletionClient::AccountDeletionClient(std::shared_ptr<HttpClient> http)
    : m_http(std::move(http))
{
}

QCoro::Task<AccountDeletionResult> AccountDeletionClient::request()
{
    // The local copy keeps the HTTP client alive while the request is waiting, even if this object
    // goes away.
    const std::shared_ptr<HttpClient> http = m_http;
    // The signed-in user's own account, also while viewing as someone; a
    // deletion is asked for once.
    RequestOptions options = actorOnlyOptions();
    options.method = QByteArrayLiteral("POST");
    options.path = u"/me/account-deletion"_s;
    options.setJsonBody(QJsonObject{});
    options.retry = HttpRetry::off;
    // Empty only until the try block ends: each of the three paths sets it, so it can be
    // dereferenced at the end.
    std::optional<AccountDeletionResult> result;
    try {
        const HttpResponse response = co_await http->send(std::move(options));
        result = accountDeletionAnswer(response.statusCode, response.data);
    } catch (const HttpFailure &failure) {
        // When no answer came, the null body is not an object and the result is a plain failure.
        result = accountDeletionRefusal(failure.statusCode(),
                                        failure.response() ? failure.response()->data : QJsonValue());
    } catch (...) {
        result = AccountDeletionFailed{};
    }
    co_return *result;
}

const Provider<std::shared_ptr<AccountDeletionClient>> accountDeletionClientProvider(
    u"accountDeletionClientProvider"_s,
    [](Ref &ref) { return std::make_shared<AccountDeletionClient>(ref.watch(tolvanHttpProvider)); }, KeepAlive);

} // namespace korvo

// The calls of the browser build's cookie session.
#include "features/auth/data/betaaccessrequiredexception.h"
#include "features/auth/data/bffclient.h"
#include "features/auth/data/bffjson.h"

#include "core/config/platformswitches.h"

#include <QUrl>

namespace korvo {
using namespace Qt::StringLiterals;

// Failures of several kinds share one result: a missing response, a status code other than 200, a
// body that is not a JSON object and an unknown status word all give WebPasswordFailed, so the
// result does not say which it was.
QCoro::Task<WebPasswordResult> BffClient::loginWithPassword(QString email, QString password)
{
    const QByteArray body = bff::orderedObject({{u"email"_s, email}, {u"password"_s, password}});
    const auto response = co_await exchange(bff::post(u"/auth/password"_s, body));
    if (!response || response->statusCode != 200 || !response->data.isObject())
        co_return WebPasswordFailed{};
    const QJsonObject answer = response->data.toObject();
    const QString status = bff::text(answer, u"status"_s);
    if (status == u"ok"_s)
        co_return WebPasswordOk{};
    // The challenge goes out to the caller and is not kept here; completeNewPassword() must get it
    // back together with the email.
    if (status == u"new_password_required"_s)
        co_return WebPasswordNewPasswordRequired{bff::text(answer, u"challenge"_s)};
    if (status == u"reset_required"_s)
        co_return WebPasswordResetRequired{};
    co_return WebPasswordFailed{};
}

QCoro::Task<bool> BffClient::completeNewPassword(QString email, QString newPassword, QString challenge)
{
    const QByteArray body =
        bff::orderedObject({{u"email"_s, email}, {u"new_password"_s, newPassword}, {u"challenge"_s, challenge}});
    const auto response = co_await exchange(bff::post(u"/auth/password/new"_s, body));
    // The order matters: the response is tested before it is dereferenced. A 200 with another
    // status word, such as "reset_required", still gives false.
    co_return response && response->statusCode == 200 && response->data.isObject()
        && bff::text(response->data.toObject(), u"status"_s) == u"ok"_s;
}

QCoro::Task<PasswordResetResult> BffClient::resetPassword(QString email, QString code, QString newPassword)
{
    const QByteArray body =
        bff::orderedObject({{u"email"_s, email}, {u"code"_s, code}, {u"new_password"_s, newPassword}});
    const auto response = co_await exchange(bff::post(u"/auth/password/reset"_s, body));
    // With no default branch, a compiler can warn when LinkAnswer gains a value; a value without a
    // case of its own would end in failed.
    switch (bff::linkAnswer(response, u"code_invalid"_s)) {
    case bff::LinkAnswer::ok:
        co_return PasswordResetResult::ok;
    case bff::LinkAnswer::passwordSet:
        co_return PasswordResetResult::passwordSet;
    case bff::LinkAnswer::linkInvalid:
        co_return PasswordResetResult::codeInvalid;
    case bff::LinkAnswer::passwordPolicy:
        co_return PasswordResetResult::passwordPolicy;
    case bff::LinkAnswer::failed:
        break;
    }
    co_return PasswordResetResult::failed;
}

// An empty result means there is no usable session answer: a 401, or a success that is not a 200
// with a JSON object. Other failures are thrown, so a caller must handle both.
QCoro::Task<std::optional<FlMe>> BffClient::fetchMe()
{
    std::optional<HttpResponse> response;
    std::optional<HttpFailure> failure;
    try {
        response.emplace(co_await m_http->send(bff::get(u"/auth/me"_s)));
    } catch (const HttpFailure &thrown) {
        failure.emplace(thrown);
    }
    if (failure) {
        // Without a response there is no status to judge. Returning nullopt here would make a lost
        // connection look like a missing session.
        if (!failure->response())
            throw *failure;
        if (failure->response()->statusCode == 401)
            co_return std::nullopt;
        // A denial becomes an exception of its own, apart from the empty result of a 401; a
        // refusal that does not parse as one goes on as the plain failure.
        if (auto denial = parseBetaAccessDenial(failure->response()->statusCode, failure->response()->data))
            throw BetaAccessRequiredException(std::move(*denial));
        throw *failure;
    }
    if (response->statusCode != 200 || !response->data.isObject())
        co_return std::nullopt;
    // The claims keep their written order: the first site is the one the app opens.
    std::optional<OrderedJsonObject> object = OrderedJsonObject::fromJson(response->body);
    // If the raw body cannot be read in order, the parsed data serves instead. QJsonObject sorts
    // its keys, so claims written "b", "a" then arrive as "a", "b".
    co_return FlMe::fromJson(object ? *object : OrderedJsonObject(response->data.toObject()));
}

QCoro::Task<> BffClient::logout()
{
    // Every exception is swallowed, so a failed request does not stop the caller's own sign-out,
    // but the caller also cannot learn from this whether the server answered.
    try {
        co_await m_http->send(bff::post(u"/auth/logout"_s));
    } catch (...) {
    }
}

void BffClient::redirectToLogin(const QString &identityProvider, const QString &loginHint) const
{
    // The app's origin is the backend's here, as currentOrigin() gives it.
    constexpr auto originOnly = QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo;
    // Only scheme, host and port remain, so a base address with a path or query still yields the
    // bare origin.
    const QString origin = QUrl(m_http->baseUrl()).adjusted(originOnly).toString(QUrl::StripTrailingSlash);
    redirectTo(buildLoginUrl(m_http->baseUrl(), identityProvider, loginHint, origin));
}

} // namespace korvo

/*
 * Walks a sign-in with coroutines: the launcher notes the address and, unless told to hold, starts
 * a visit that fetches it, edits the redirect as the options ask and fetches the callback. The
 * launcher captures a bare pointer to this object, so it must not be called once the browser is
 * gone.
 */
#include "browser/fakebrowser.h"

#include <QCoroNetworkReply>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QUrlQuery>

namespace korvo::test {
using namespace Qt::StringLiterals;

// Keeps a proxy set on the machine from catching the loopback requests.
FakeBrowser::FakeBrowser() { m_network.setProxy(QNetworkProxy::NoProxy); }

UrlLauncher FakeBrowser::launcher()
{
    return [this](const QUrl &url) {
        opened.append(url);
        if (!opens)
            return false;
        if (!hold)
            visit(url);
        return true;
    };
}

void FakeBrowser::visit(const QUrl &authorizeUrl)
{
    // The options are passed by value, so changing a field now affects later visits only.
    m_visits.append(Future<void>::fromTask(run(authorizeUrl, returns, iconFirst, addError)));
}

QCoro::Task<std::pair<FakeBrowser::Page, QUrl>> FakeBrowser::fetch(QUrl url)
{
    QNetworkRequest request(url);
    // Otherwise Qt could follow the redirect itself and run() would never see its address to edit.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_network.get(request);
    co_await reply;
    Page page{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    const QUrl location(QString::fromLatin1(reply->rawHeader("Location")));
    reply->deleteLater();
    co_return std::pair{page, location};
}

QCoro::Task<> FakeBrowser::run(QUrl authorizeUrl, Return returns, bool iconFirst, bool addError)
{
    const auto [login, location] = co_await fetch(authorizeUrl);
    // Without a redirect there is no callback to visit, so `pages` stays unchanged.
    if (login.status != 302 || returns == Return::never)
        co_return;
    // The redirect names "localhost"; the test peers live on 127.0.0.1.
    QUrl callback = location;
    callback.setHost(u"127.0.0.1"_s);
    QUrlQuery query(callback);
    if (returns == Return::wrongState) {
        query.removeAllQueryItems(u"state"_s);
        query.addQueryItem(u"state"_s, u"forged"_s);
    }
    if (addError)
        query.addQueryItem(u"error"_s, u"server_error"_s);
    callback.setQuery(query);
    if (iconFirst) {
        QUrl icon = callback;
        icon.setPath(u"/favicon.ico"_s);
        icon.setQuery(QString());
        pages.append((co_await fetch(icon)).first);
    }
    pages.append((co_await fetch(callback)).first);
}

} // namespace korvo::test

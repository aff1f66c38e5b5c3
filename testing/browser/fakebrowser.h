#pragma once
// Plays the system browser for the browser sign-in: opens the authorize
// address at the fake authorization server, takes its redirect and follows
// it to the app's loopback callback, keeping every page the loopback answers.

#include "core/kernel/future.h"
#include "features/auth/data/browseridpauthenticator.h"

#include <QNetworkAccessManager>
#include <QUrl>

namespace korvo::test {

class FakeBrowser {
public:
    enum class Return { asRedirected, wrongState, never };
    struct Page {
        int status = 0;
        QByteArray body;
    };

    bool opens = true;      // what the launcher answers
    bool hold = false;      // keep the address until visit() is called
    bool iconFirst = false; // ask the loopback for /favicon.ico before the callback
    bool addError = false;  // add "error" to a callback that carries a code
    Return returns = Return::asRedirected;

    QList<QUrl> opened;
    QList<Page> pages; // the loopback's answers, in order

    FakeBrowser();
    [[nodiscard]] UrlLauncher launcher();
    // Opens `authorizeUrl` now; the visit goes on asynchronously.
    void visit(const QUrl &authorizeUrl);

private:
    QCoro::Task<> run(QUrl authorizeUrl, Return returns, bool iconFirst, bool addError);
    QCoro::Task<std::pair<Page, QUrl>> fetch(QUrl url);

    QNetworkAccessManager m_network;
    QList<Future<void>> m_visits;
};

} // namespace korvo::test

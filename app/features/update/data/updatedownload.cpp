/*
 * Downloads a URL into a file while hashing it, and turns the way it ended into one
 * DownloadOutcome. The coroutine and the reply's signal handlers share a DownloadRun: the handlers
 * write, count and re-arm the timer, and a timeout or write error is noted there before the reply
 * is aborted. The abort finishes the reply, which wakes the coroutine to take any remaining bytes
 * and pick the result. On failure the partial file stays at the path for the caller to deal with.
 */
#include "features/update/data/updatedownload.h"

#include "core/network/devtrust.h"
#include "core/kernel/clock.h"
#include "core/kernel/future.h"
#include "core/kernel/nextturn.h"

#include <QCryptographicHash>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

struct DownloadRun {
    QFile file;
    QCryptographicHash hash{QCryptographicHash::Sha256};
    TimerHandle timer;
    qint64 bytes = 0;
    bool started = false;
    // Set before the abort, so the result can tell a time limit from a network error.
    bool timedOut = false;
    bool stalled = false;
    QString writeError;
};

} // namespace

// The network manager and the timers are held by reference and must outlive the task.
QCoro::Task<DownloadOutcome> downloadToFile(QNetworkAccessManager &network, QUrl url, QString path,
                                            TimerFactory &timers, DownloadLimits limits)
{
    auto run = std::make_shared<DownloadRun>();
    run->file.setFileName(path);
    // Unbuffered: what arrived is on disk, not in a buffer of ours.
    if (!run->file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        co_return DownloadOutcome{DownloadOutcome::Kind::failed, run->file.errorString(), {}, 0};

    QNetworkRequest request(url);
    // Manual cookie handling keeps stored cookies out of the request and leaves cookies in the
    // answer unsaved.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Redirects only to https: a downgrade is refused.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    applyDevTrust(request);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(network.get(request), [](QNetworkReply *r) {
        // Disconnecting comes first, so that the abort cannot call back into the handlers above a
        // finished coroutine.
        r->disconnect();
        if (!r->isFinished())
            r->abort();
        r->deleteLater();
    });
    QPointer<QNetworkReply> watched(reply.get());
    Promise<void> finished;

    // One timer slot serves both limits: arming replaces the handle, so the connect limit gives
    // way to the stall limit, and each chunk starts the silence count afresh.
    const auto arm = [run, watched, &timers](qint64 ms, bool stall) {
        run->timer = timers.singleShot(ms, [run, watched, stall] {
            run->timedOut = true;
            run->stalled = stall;
            if (watched)
                watched->abort();
        });
    };
    arm(limits.connectMs, false);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [run, watched, arm, limits] {
        if (!watched)
            return;
        const QByteArray chunk = watched->readAll();
        if (chunk.isEmpty())
            return;
        // A short write counts as a failure too, for example on a full disk. The chunk is hashed
        // only after it was written whole, so the digest matches the file.
        if (run->file.write(chunk) != chunk.size()) {
            run->writeError = run->file.errorString();
            watched->abort();
            return;
        }
        run->hash.addData(chunk);
        run->bytes += chunk.size();
        run->started = true;
        arm(limits.stallMs, true);
    });
    // Headers alone already count as an answer, so a slow first body byte falls under the stall
    // limit rather than the connect limit.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [run, arm, limits] {
        if (!run->started) {
            run->started = true;
            arm(limits.stallMs, true);
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, reply.get(), [finished]() mutable {
        nextTurn(nullptr, [finished]() mutable { finished.setValue(); });
    });
    // A reply that has already finished will not signal again, and waiting for it would never end.
    if (!reply->isFinished())
        co_await finished.future();
    run->timer = TimerHandle();

    // An aborted reply may be closed, and a closed device cannot be read. Bytes left over after
    // the last readyRead are collected here, unless the run has already failed.
    const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
    if (!rest.isEmpty() && run->writeError.isEmpty() && !run->timedOut) {
        if (run->file.write(rest) != rest.size())
            run->writeError = run->file.errorString();
        run->hash.addData(rest);
        run->bytes += rest.size();
    }
    if (!run->file.flush() && run->writeError.isEmpty())
        run->writeError = run->file.errorString();
    run->file.close();

    // Timeouts and write errors are looked at before the reply's own error, since both abort the
    // reply and would otherwise show up as a mere cancellation.
    if (run->timedOut) {
        // Milliseconds become whole seconds for the message: a stallMs of 30000 gives "no data for
        // 30 s".
        const qint64 seconds = (run->stalled ? limits.stallMs : limits.connectMs) / 1000;
        co_return DownloadOutcome{run->stalled ? DownloadOutcome::Kind::stalled : DownloadOutcome::Kind::failed,
                                  run->stalled ? u"stalled: no data for %1 s"_s.arg(seconds)
                                               : u"no answer within %1 s"_s.arg(seconds),
                                  {}, run->bytes};
    }
    if (!run->writeError.isEmpty())
        co_return DownloadOutcome{DownloadOutcome::Kind::failed, u"cannot write: "_s + run->writeError, {}, run->bytes};
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An HTTP status says more than Qt's text, so a 404 is reported as "HTTP 404". Status 0 means
    // no HTTP answer came, and Qt's text is used.
    if (reply->error() != QNetworkReply::NoError && (status < 200 || status > 299))
        co_return DownloadOutcome{DownloadOutcome::Kind::failed,
                                  status != 0 ? u"HTTP %1"_s.arg(status) : reply->errorString(), {}, run->bytes};
    // The status was 2xx but the transfer still failed, for instance when the connection broke
    // partway.
    if (reply->error() != QNetworkReply::NoError)
        co_return DownloadOutcome{DownloadOutcome::Kind::failed, reply->errorString(), {}, run->bytes};
    if (status < 200 || status > 299)
        co_return DownloadOutcome{DownloadOutcome::Kind::failed, u"HTTP %1"_s.arg(status), {}, run->bytes};
    co_return DownloadOutcome{DownloadOutcome::Kind::done, {}, QString::fromLatin1(run->hash.result().toHex()),
                              run->bytes};
}

} // namespace korvo

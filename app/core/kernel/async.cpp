#include "core/kernel/async.h"

#include "core/kernel/ref.h"

#include "core/errors/reporterror.h"

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

namespace korvo {

namespace {
QCoro::Task<> guarded(QCoro::Task<> task, QString context)
{
    try {
        co_await task;
    } catch (...) {
        reportError(std::current_exception(), context, captureStackTrace());
    }
}
} // namespace

void detail::runOffThread(std::function<void()> work, std::function<void()> settle)
{
    auto *home = new QObject; // lives on the calling thread; gone once settled
    QThreadPool::globalInstance()->start([home, work = std::move(work), settle = std::move(settle)] {
        work();
        QMetaObject::invokeMethod(
            home,
            [home, settle] {
                settle();
                home->deleteLater();
            },
            Qt::QueuedConnection);
    });
}

void fireAndForget(QCoro::Task<> task, QString context)
{
    // The returned task is dropped: QCoro lets a started coroutine run on and
    // frees it when it ends.
    guarded(std::move(task), std::move(context));
}

Future<void> pendingUntilRebuilt(const Ref &ref)
{
    Promise<void> promise;
    Future<void> future = promise.future();
    ref.onDispose([promise = std::move(promise)] {});
    return future;
}

} // namespace korvo

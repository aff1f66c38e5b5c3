/*
 * Reads, writes and deletes secrets through QtKeychain jobs, each wrapped in a coroutine that
 * starts the job and resumes on its finished signal. Writes and removals also hold a counter for
 * as long as they run, and a shutdown wait spins a local event loop until that counter falls to
 * zero or time runs out. The counter and loop pointer are plain globals without locking, so all of
 * this belongs on one thread.
 */
#include "core/storage/securestore.h"

#include <qt6keychain/keychain.h>

#include <QCoroSignal>
#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace korvo {

namespace {

// Writes and removals under way (UI thread), and the loop waiting for them.
int g_pendingChanges = 0;
QEventLoop *g_finishing = nullptr;

// Counts one change for as long as its coroutine runs.
struct PendingChange {
    PendingChange() { ++g_pendingChanges; }
    ~PendingChange()
    {
        // With two changes under way, the first to end takes the count from 2 to 1 and the loop
        // keeps running; the second reaches 0 and quits it. This also runs when a change throws.
        if (--g_pendingChanges == 0 && g_finishing)
            g_finishing->quit();
    }
    PendingChange(const PendingChange &) = delete;
    PendingChange &operator=(const PendingChange &) = delete;
};

template<class Job>
std::unique_ptr<Job> makeJob(const QString &service, const QString &key)
{
    auto job = std::make_unique<Job>(service);
    // The unique_ptr owns the job; self-deletion after finishing would free it twice.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

[[noreturn]] void fail(const QKeychain::Job &job, const char *what)
{
    throw SecureStoreError(std::string(what) + ": " + job.errorString().toStdString(), int(job.error()));
}
} // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    // A missing entry is an ordinary empty result, not a failure.
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        fail(*job, "secure store read failed");
    co_return job->textData();
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value)
{
    const PendingChange pending;
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    if (job->error() != QKeychain::NoError)
        fail(*job, "secure store write failed");
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    const PendingChange pending;
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    // Removing a key that does not exist counts as success, so removal can be repeated.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail(*job, "secure store delete failed");
}

int KeychainSecureStore::pendingChanges() { return g_pendingChanges; }

void KeychainSecureStore::finishPendingChanges(std::chrono::milliseconds limit)
{
    // A nested call made while the loop runs returns at once, without waiting.
    if (g_pendingChanges == 0 || g_finishing)
        return;
    QEventLoop loop;
    // With the loop as context, the timer cannot fire into it after it is gone.
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    g_finishing = &loop;
    loop.exec();
    g_finishing = nullptr;
}

} // namespace korvo

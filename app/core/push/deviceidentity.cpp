/*
 * Finds or creates the installation's id and keeps the preference store, the secure store and a
 * process-wide cache in step. stableDeviceId answers from the cache or joins the running
 * resolution, which reads the preference store. Reconciliation then repairs whichever store lacks
 * the id, and clears the cache when it changes the preference store beneath it.
 */
#include "core/push/deviceidentity.h"

#include "core/config/preferencestore.h"
#include "core/kernel/async.h"
#include "core/storage/securestore.h"

#include <QLoggingCategory>
#include <QRandomGenerator>

namespace korvo {

Q_LOGGING_CATEGORY(lcDeviceId, "korvo.push.deviceid")

namespace {
constexpr qint64 secureStoreLimitMs = 3000;

struct Cache {
    QString id;
    Future<QString> resolving; // valid while a resolution runs
    quint64 generation = 0;    // bumped by clearDeviceIdCache
};

Cache &cache()
{
    static Cache c;
    return c;
}

QString key() { return QString::fromLatin1(deviceIdKey); }

QCoro::Task<> writeCopy(SecureStore &secure, TimerFactory &timers, QString id)
{
    try {
        co_await withTimeout(secure.write(key(), std::move(id)), secureStoreLimitMs, timers);
    } catch (const std::exception &e) {
        qCDebug(lcDeviceId) << "secure store write failed:" << e.what();
    }
}

QCoro::Task<QString> resolve(PreferenceStore &preferences)
{
    if (auto stored = preferences.getString(key()); stored && !stored->isEmpty())
        co_return *stored;
    QString id = newDeviceId();
    preferences.setString(key(), id);
    co_return id;
}
} // namespace

QString newDeviceId()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray bytes(reinterpret_cast<const char *>(words), sizeof words);
    return QString::fromLatin1(bytes.toHex());
}

// The store is held by reference across suspensions, so the caller must keep it alive until the
// task ends.
QCoro::Task<QString> stableDeviceId(PreferenceStore &preferences)
{
    Cache &c = cache();
    if (!c.id.isEmpty())
        co_return QString(c.id); // a copy: co_return of a named member would move it out
    Future<QString> pending = c.resolving;
    if (!pending.isValid()) {
        const quint64 generation = c.generation;
        pending = Future<QString>::fromTask(resolve(preferences));
        // Set before the callback is attached, so that the callback's reset cannot be overwritten
        // by this assignment.
        c.resolving = pending;
        pending.whenSettled([generation](const Future<QString> &settled) {
            Cache &c = cache();
            // If a resolution starts at generation 0 and a clear raises it to 1, its result still
            // reaches those awaiting it but is not cached.
            if (c.generation != generation)
                return; // cleared meanwhile: the store may hold another id now
            // A failure caches nothing, and the reset below lets the next call try again.
            if (settled.hasValue())
                c.id = settled.value();
            c.resolving = {};
        });
    }
    co_return co_await pending;
}

void clearDeviceIdCache()
{
    Cache &c = cache();
    c.id.clear();
    c.resolving = {};
    ++c.generation;
}

QCoro::Task<> reconcileDeviceIdWithKeychain(PreferenceStore &preferences, SecureStore &secure, TimerFactory &timers)
{
    const std::optional<QString> stored = preferences.getString(key());

    std::optional<QString> copy;
    try {
        copy = co_await withTimeout(secure.read(key()), secureStoreLimitMs, timers);
    } catch (const std::exception &e) {
        qCDebug(lcDeviceId) << "secure store read gave nothing:" << e.what();
    }

    if (stored && !stored->isEmpty()) {
        // A failed or timed-out read leaves the copy empty, which also differs from the stored id
        // and causes a rewrite.
        if (copy != stored)
            co_await writeCopy(secure, timers, *stored);
    } else if (copy && !copy->isEmpty()) {
        preferences.setString(key(), *copy);
        // An id cached before the restore would otherwise keep being returned.
        clearDeviceIdCache();
    } else {
        co_await writeCopy(secure, timers, co_await stableDeviceId(preferences));
    }
}

} // namespace korvo

/*
 * Keeps small typed values in an INI file, synced after each write, and selected lists in files of
 * their own. A write to such a list changes the copy in memory, takes the next generation number
 * and queues a job. A worker thread, started by the first such write, writes the files and posts
 * the generation it reached back to the owner thread, where the promises from flushed() are
 * settled. The two threads share the queue under its mutex; the values, counters and promises are
 * touched on the owner thread.
 */
#include "core/config/preferencestore.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Marks a file as an encoded list. Changing it makes decodeList refuse the files already written.
constexpr char listHeader[] = "korvo-list 1\n";

int &unsettledApartWrites()
{
    static int count = 0;
    return count;
}

// One whole write of a kept-apart file: the new contents, or none to remove it.
struct ApartJob {
    QString path;
    std::optional<QStringList> value;
    // The value of `issued` when the job was queued, so a higher number is a later write.
    quint64 generation = 0;
};

// The mutex guards both `jobs` and `stop`.
struct ApartQueue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<ApartJob> jobs;
    bool stop = false;
};

// Empty when written; else what went wrong.
QString runApartJob(const ApartJob &job)
{
    // A file that is already gone counts as removed, so removing a key without a value succeeds.
    if (!job.value) {
        if (QFile::exists(job.path) && !QFile::remove(job.path))
            return u"cannot remove "_s + job.path;
        return {};
    }
    QDir().mkpath(QFileInfo(job.path).absolutePath());
    // Written beside the old file and renamed over it (after a flush to disk).
    QSaveFile file(job.path);
    if (!file.open(QIODevice::WriteOnly))
        return u"cannot write "_s + job.path + u": "_s + file.errorString();
    const QByteArray bytes = PreferenceStore::encodeList(*job.value);
    // The rename happens in commit(). On an earlier return QSaveFile discards its temporary file
    // and the old one stays.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return u"cannot write "_s + job.path + u": "_s + file.errorString();
    return {};
}

} // namespace

struct PreferenceStore::Apart {
    // Owner thread only.
    QHash<QString, QStringList> values;
    // Every key kept apart. One that is here but not in `values` has no value at present.
    QSet<QString> keys;
    quint64 issued = 0;
    // Highest generation the worker has reported, whether written or failed; equal to `issued`
    // when nothing is pending.
    quint64 done = 0;
    std::vector<std::pair<quint64, Promise<void>>> waiting;

    std::shared_ptr<ApartQueue> queue = std::make_shared<ApartQueue>();
    std::thread worker;
    // Receives the worker's reports on the owner thread; gone with the store.
    std::unique_ptr<QObject> link = std::make_unique<QObject>();

    // Settles the flushes whose target the report has reached. With done at 3 and a report of 5,
    // the count falls by 2, a flush waiting for 4 settles and one waiting for 6 stays.
    void finished(quint64 generation, const QString &error)
    {
        if (generation <= done)
            return;
        unsettledApartWrites() -= int(generation - done);
        done = generation;
        std::vector<std::pair<quint64, Promise<void>>> still;
        for (auto &[target, promise] : waiting) {
            if (target > done) {
                still.emplace_back(target, std::move(promise));
            } else if (error.isEmpty()) {
                promise.setValue();
            } else {
                promise.setError(std::make_exception_ptr(PreferenceStoreError(error.toStdString())));
            }
        }
        waiting = std::move(still);
    }

    // Called for every write; only the first one creates the thread.
    void start()
    {
        if (worker.joinable())
            return;
        QPointer<QObject> target = link.get();
        worker = std::thread([queue = queue, target, self = this] {
            for (;;) {
                std::deque<ApartJob> jobs;
                {
                    std::unique_lock lock(queue->mutex);
                    queue->wake.wait(lock, [&] { return !queue->jobs.empty() || queue->stop; });
                    // The wait ended with no jobs, so stop was requested. Jobs queued before the
                    // stop are taken first, and the thread leaves on the next round.
                    if (queue->jobs.empty())
                        return;
                    // Takes the whole queue, so the lock is not held during disk work and the
                    // owner can go on adding jobs.
                    jobs.swap(queue->jobs);
                }
                // Only the newest value of each file is written.
                QHash<QString, size_t> newest;
                // A later insert replaces an earlier one: jobs for files a, b, a leave a at 2 and
                // b at 1, so job 0 is skipped.
                for (size_t i = 0; i < jobs.size(); ++i)
                    newest.insert(jobs[i].path, i);
                QString error;
                for (size_t i = 0; i < jobs.size(); ++i) {
                    if (newest.value(jobs[i].path) != i)
                        continue;
                    const QString failed = runApartJob(jobs[i]);
                    // A failure does not stop the batch; the last one is reported.
                    if (!failed.isEmpty())
                        error = failed;
                }
                // Generations rise in queue order, so the last job's number also covers the
                // skipped ones. The report is a queued call and needs the owner thread's event
                // loop to arrive.
                const quint64 generation = jobs.back().generation;
                // Dropped by Qt when the store (and its link) is gone.
                QMetaObject::invokeMethod(
                    target.data(), [self, generation, error] { self->finished(generation, error); },
                    Qt::QueuedConnection);
            }
        });
    }

    // The join comes before any member is destroyed, so `link` outlives the worker that posts to
    // it.
    ~Apart()
    {
        if (worker.joinable()) {
            {
                const std::lock_guard lock(queue->mutex);
                queue->stop = true;
            }
            queue->wake.notify_one();
            // What was issued still reaches the disk.
            worker.join();
        }
        // Reports that were still queued for `link` never reach finished(), so their writes leave
        // the count here.
        unsettledApartWrites() -= int(issued - done);
    }
};

// INI values read back as text after a restart, so every getter converts.
// Keys are stored percent-free: QSettings escapes what INI cannot hold.

PreferenceStore::PreferenceStore(const QString &path)
    : m_settings(path, QSettings::IniFormat)
    , m_apart(std::make_unique<Apart>())
{
}

// Defined here because unique_ptr needs the complete Apart type to delete it.
PreferenceStore::~PreferenceStore() = default;

QString PreferenceStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/korvo/preferences.ini");
}

std::unique_ptr<PreferenceStore> PreferenceStore::load(const QString &path)
{
    auto store = std::make_unique<PreferenceStore>(path);
    // A file that does not exist yet is no error: the store just starts empty.
    if (store->m_settings.status() != QSettings::NoError)
        throw PreferenceStoreError("the preference store at " + path.toStdString() + " cannot be read");
    return store;
}

bool PreferenceStore::contains(const QString &key) const
{
    if (m_apart->keys.contains(key))
        return m_apart->values.contains(key);
    return m_settings.contains(key);
}

std::optional<QString> PreferenceStore::getString(const QString &key) const
{
    const QVariant v = m_settings.value(key);
    if (!v.isValid() || v.typeId() == QMetaType::QStringList)
        return std::nullopt;
    return v.toString();
}

// A flag set in this run is still a bool; after a restart it is the text true or false. Anything
// else, such as the number 1, gives no value.
std::optional<bool> PreferenceStore::getBool(const QString &key) const
{
    const QVariant v = m_settings.value(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString s = v.toString();
    if (s == u"true")
        return true;
    if (s == u"false")
        return false;
    return std::nullopt;
}

// An absent key and text that is not a whole number both leave `ok` false and give no value.
std::optional<qint64> PreferenceStore::getInt(const QString &key) const
{
    bool ok = false;
    const qint64 n = m_settings.value(key).toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<double> PreferenceStore::getDouble(const QString &key) const
{
    bool ok = false;
    const double d = m_settings.value(key).toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

std::optional<QStringList> PreferenceStore::getStringList(const QString &key) const
{
    if (m_apart->keys.contains(key)) {
        const auto it = m_apart->values.constFind(key);
        return it == m_apart->values.constEnd() ? std::nullopt : std::optional<QStringList>(*it);
    }
    // Asked first because an absent key and a stored empty list both read as an invalid value.
    if (!m_settings.contains(key))
        return std::nullopt;
    const QVariant v = m_settings.value(key);
    if (!v.isValid())
        return QStringList(); // an empty list is written as @Invalid()
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList();
    return QStringList{v.toString()}; // a one-item list reads back as text
}

void PreferenceStore::write(const QString &key, const QVariant &value)
{
    if (m_apart->keys.contains(key)) {
        // A key kept apart holds only lists, so any other value becomes a one-item list: setInt
        // with 7 stores the text "7".
        writeApart(key, value.typeId() == QMetaType::QStringList ? value.toStringList() : QStringList{value.toString()});
        return;
    }
    QDir().mkpath(QFileInfo(m_settings.fileName()).absolutePath());
    m_settings.setValue(key, value);
    // Without this, QSettings would write the change later, from the event loop or its destructor.
    m_settings.sync();
}

void PreferenceStore::setString(const QString &key, const QString &value) { write(key, value); }
void PreferenceStore::setBool(const QString &key, bool value) { write(key, value); }
void PreferenceStore::setInt(const QString &key, qint64 value) { write(key, value); }
void PreferenceStore::setDouble(const QString &key, double value) { write(key, value); }
void PreferenceStore::setStringList(const QString &key, const QStringList &value) { write(key, value); }

void PreferenceStore::remove(const QString &key)
{
    if (m_apart->keys.contains(key)) {
        // No value makes the worker delete the key's file.
        writeApart(key, std::nullopt);
        return;
    }
    m_settings.remove(key);
    m_settings.sync();
}

QString PreferenceStore::apartPath(const QString &key) const
{
    const QFileInfo ini(m_settings.fileName());
    // Encoding turns a slash into %2F, so the file stays in the INI's folder: key a/b beside
    // preferences.ini gives preferences.a%2Fb.list.
    const QString name = QString::fromLatin1(QUrl::toPercentEncoding(key));
    return ini.absolutePath() + u'/' + ini.completeBaseName() + u'.' + name + u".list"_s;
}

void PreferenceStore::keepApart(const QString &key)
{
    if (m_apart->keys.contains(key))
        return;
    const bool inIni = m_settings.contains(key);
    // Read before the key joins `keys`; after that getStringList answers from memory and no longer
    // looks in the INI.
    const std::optional<QStringList> fromIni = inIni ? getStringList(key) : std::nullopt;
    m_apart->keys.insert(key);
    QFile file(apartPath(key));
    // A file of the key's own takes precedence over a value in the INI.
    if (file.open(QIODevice::ReadOnly)) {
        if (std::optional<QStringList> list = decodeList(file.readAll()))
            m_apart->values.insert(key, std::move(*list));
    } else if (inIni) {
        // A value from before the key was kept apart moves to its own file.
        writeApart(key, fromIni);
    }
    if (inIni) {
        m_settings.remove(key);
        m_settings.sync();
    }
}

void PreferenceStore::writeApart(const QString &key, std::optional<QStringList> value)
{
    if (value)
        m_apart->values.insert(key, *value);
    else
        m_apart->values.remove(key);
    // Each number gets exactly one job, and the count rises with it; finished() relies on this
    // when it subtracts a range of generations.
    const quint64 generation = ++m_apart->issued;
    ++unsettledApartWrites();
    m_apart->start();
    {
        const std::lock_guard lock(m_apart->queue->mutex);
        m_apart->queue->jobs.push_back(ApartJob{apartPath(key), std::move(value), generation});
    }
    m_apart->queue->wake.notify_one();
}

// Waits for the number issued last at this moment: with issued 5 and done 3, a report of 5 or more
// settles it. The owner thread must keep its event loop running meanwhile.
Future<void> PreferenceStore::flushed()
{
    if (m_apart->done == m_apart->issued)
        return Future<void>::ready();
    Promise<void> promise;
    Future<void> future = promise.future();
    m_apart->waiting.emplace_back(m_apart->issued, std::move(promise));
    return future;
}

int PreferenceStore::unsettledEverywhere() { return unsettledApartWrites(); }

// Writes the header, then for each text its length, a newline, its bytes and a newline. The length
// counts UTF-8 bytes, so é has length 2, and it lets a text contain newlines itself. An empty list
// is the header alone.
QByteArray PreferenceStore::encodeList(const QStringList &list)
{
    QByteArray out(listHeader);
    for (const QString &text : list) {
        const QByteArray bytes = text.toUtf8();
        out += QByteArray::number(bytes.size()) + '\n' + bytes + '\n';
    }
    return out;
}

// One malformed record rejects the whole file, so a partly read list is never returned.
std::optional<QStringList> PreferenceStore::decodeList(const QByteArray &bytes)
{
    const QByteArrayView header(listHeader);
    if (!bytes.startsWith(header))
        return std::nullopt;
    QStringList out;
    qsizetype at = header.size();
    while (at < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', at);
        // Refuses a count that is unterminated, empty or longer than 12 digits; 12 digits fit a
        // 64-bit qsizetype.
        if (end < 0 || end == at || end - at > 12)
            return std::nullopt;
        qsizetype length = 0;
        for (qsizetype i = at; i < end; ++i) {
            if (bytes[i] < '0' || bytes[i] > '9')
                return std::nullopt;
            length = length * 10 + (bytes[i] - '0');
        }
        const qsizetype start = end + 1;
        // The 1 leaves room for the closing newline. If the data ends right after the count, the
        // right side is -1 and even length 0 is refused before the byte is read.
        if (length > bytes.size() - start - 1 || bytes[start + length] != '\n')
            return std::nullopt;
        out.append(QString::fromUtf8(bytes.constData() + start, length));
        at = start + length + 1;
    }
    return out;
}

} // namespace korvo

/*
 * Hands out dashboards from the site's data source, with the database's JSON rows as the fallback.
 * getDashboard tries the source when online and otherwise ends in readCache, which cachedDashboard
 * uses alone; a fetched dashboard goes through writeCache on its way out. Database trouble does
 * not stop a live answer: a failing row read is logged and counts as a miss, a failing write is
 * logged and dropped. dashboardRepoRead turns stored text back into a model for both readCache and
 * cachedDashboardsOf, and only the latter catches its errors.
 */
#include "data/sitedata/repository/dashboardrepository.h"

#include "core/json/jsontext.h"
#include "core/json/modelreaderror.h"
#include "core/kernel/clock.h"
#include "core/log/applog.h"
#include "core/network/appexception.h"
#include "core/network/httpfailure.h"
#include "data/sitedata/source/datasourceprovider.h"
#include "data/sitedata/store/korvodatabase.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace korvo {

namespace {

// The stored JSON text of a dashboard, read strictly.
Dashboard dashboardRepoRead(const QString &text)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    // Checked first: after a failed parse the document is null, and the object check below would
    // hide the real reason, such as a text cut off halfway.
    if (parseError.error != QJsonParseError::NoError)
        throw FormatError(parseError.errorString().toStdString());
    if (!document.isObject())
        throw ModelTypeError(QStringLiteral("Cached dashboard is not an object"));
    return Dashboard::fromJson(document.object());
}

} // namespace

DashboardRepository::DashboardRepository(std::shared_ptr<KorvoDatabase> database,
                                         std::shared_ptr<DataSourceProvider> source, QString slug,
                                         std::shared_ptr<Clock> clock, std::shared_ptr<AppLog> log)
    : m_database(std::move(database)), m_source(std::move(source)), m_slug(std::move(slug)), m_clock(std::move(clock)),
      m_log(std::move(log))
{
}

QCoro::Task<CachedData<Dashboard>> DashboardRepository::getDashboard(QString uid, bool online)
{
    // Taken before the first co_await, so a slow reply does not make the data look newer than the
    // request; the caller and the cache row get this same time.
    const QDateTime fetchedAt = m_clock->nowUtc().toLocalTime();
    if (online) {
        // With a copy to fall back on, one attempt: an unreachable service
        // shows the copy at once rather than after the client's retries.
        bool haveCopy = false;
        try {
            haveCopy = co_await m_database->hasDashboard(uid, m_slug);
        } catch (...) {
            // The read below says so, if it comes to that.
        }
        // Left empty by an HttpFailure alone; other exceptions leave the method. The cache read
        // has to wait until after the handlers, since C++ does not allow co_await inside a catch
        // block.
        std::optional<Dashboard> fetched;
        try {
            const Future<Dashboard> fetch = haveCopy ? m_source->getDashboardOnce(uid) : m_source->getDashboard(uid);
            fetched = co_await fetch;
        } catch (const HttpFailure &) {
            // Unreachable: fall back to the cached copy below.
        } catch (const ModelReadError &error) {
            // Not the connection: the dashboard as served does not read.
            m_log->warning(QStringLiteral("DashboardRepository"),
                           QStringLiteral("dashboard %1 could not be read: %2").arg(uid, error.fieldAndReason()),
                           std::current_exception());
            // Rethrown even when a cached copy exists, so old data does not stand in for a
            // dashboard that was served but could not be read.
            throw;
        }
        if (fetched) {
            for (const QString &note : fetched->refusedElementNotes()) {
                m_log->warning(QStringLiteral("DashboardRepository"),
                               QStringLiteral("dashboard %1: %2 \u2014 left out, the rest is shown").arg(uid, note));
            }
            // Must come before the move below, which takes the contents of fetched. It is not
            // awaited, so the caller does not wait for the database.
            writeCache(uid, *fetched, fetchedAt);
            co_return CachedData<Dashboard>{std::move(*fetched), fetchedAt, false};
        }
    }
    std::optional<CachedData<Dashboard>> cached = co_await readCache(uid);
    if (!cached)
        throw CacheException(QStringLiteral("Offline with no cached dashboard"));
    co_return std::move(*cached);
}

QCoro::Task<std::optional<CachedData<Dashboard>>> DashboardRepository::cachedDashboard(QString uid)
{
    co_return co_await readCache(uid);
}

QCoro::Task<QList<CachedData<Dashboard>>> cachedDashboardsOf(std::shared_ptr<KorvoDatabase> database,
                                                             std::shared_ptr<AppLog> log, QString slug)
{
    QList<DashboardCacheData> rows;
    try {
        rows = co_await database->dashboardsOf(slug);
    } catch (...) {
        log->warning(QStringLiteral("DashboardRepository"),
                     QStringLiteral("dashboard cache read failed for the list of %1 — treating as empty").arg(slug),
                     std::current_exception());
    }
    QList<CachedData<Dashboard>> out;
    out.reserve(rows.size());
    for (const DashboardCacheData &row : std::as_const(rows)) {
        // One try per row: with three rows and the second unreadable, the list still holds the
        // first and third.
        try {
            out.append(CachedData<Dashboard>{dashboardRepoRead(row.jsonBlob), row.fetchedAt, true});
        } catch (...) {
            log->warning(QStringLiteral("DashboardRepository"),
                         QStringLiteral("cached dashboard %1 does not read — left out of the list").arg(row.uid),
                         std::current_exception());
        }
    }
    // Stable, so dashboards with equal titles keep the order the database returned them in.
    std::stable_sort(out.begin(), out.end(), [](const CachedData<Dashboard> &a, const CachedData<Dashboard> &b) {
        return QString::localeAwareCompare(a.data.title, b.data.title) < 0;
    });
    co_return out;
}

QCoro::Task<std::optional<CachedData<Dashboard>>> DashboardRepository::readCache(QString uid)
{
    std::optional<DashboardCacheData> row;
    try {
        row = co_await m_database->dashboard(uid, m_slug);
    } catch (...) {
        m_log->warning(QStringLiteral("DashboardRepository"),
                       QStringLiteral("dashboard cache read failed for %1 — treating as a miss").arg(uid),
                       std::current_exception());
    }
    if (!row)
        co_return std::nullopt;
    // Runs outside the try above, so text that does not read throws to the caller instead of
    // counting as a miss.
    co_return CachedData<Dashboard>{dashboardRepoRead(row->jsonBlob), row->fetchedAt, true};
}

void DashboardRepository::writeCache(const QString &uid, const Dashboard &dashboard, const QDateTime &fetchedAt)
{
    // Written out on the database's thread; the copy shares the dashboard's data.
    auto text = [dashboard] { return QString::fromUtf8(compactJsonText(dashboard.toJson())); };
    // The handler captures the log and uid, not this, so it can still run after the repository is
    // gone.
    m_database->upsertDashboard(m_slug, fetchedAt, std::function<QString()>(std::move(text)), uid).then([] {}, [log = m_log, uid](std::exception_ptr error) {
        log->warning(QStringLiteral("DashboardRepository"),
                     QStringLiteral("dashboard cache write failed for %1 — serving live").arg(uid), std::move(error));
    });
}

} // namespace korvo

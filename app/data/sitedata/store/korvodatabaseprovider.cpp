/*
 * Names the cache file and opens the database on it, with the eviction as the first statement
 * issued. The path and the clock are watched, so a change of either builds a new database. The log
 * is merely read, so a new log does not reopen the file.
 */
#include "data/sitedata/store/korvodatabaseprovider.h"

#include "core/kernel/clockprovider.h"
#include "core/log/logprovider.h"

#include <QDir>
#include <QStandardPaths>

namespace korvo {
using namespace Qt::StringLiterals;

const Provider<QString> korvoDatabasePathProvider(
    u"korvoDatabasePathProvider"_s,
    [](Ref &) {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(u"korvo_cache.sqlite"_s);
    },
    KeepAlive);

const Provider<std::shared_ptr<KorvoDatabase>> korvoDatabaseProvider(
    u"korvoDatabaseProvider"_s,
    [](Ref &ref) {
        const QString path = ref.watch(korvoDatabasePathProvider);
        const TimeServices time = ref.watch(clockProvider);
        const std::shared_ptr<AppLog> log = ref.read(logProvider);
        auto database = std::make_shared<KorvoDatabase>(path, time.clock);
        // A failed eviction leaves old rows behind; the cache still works.
        database->evictStaleQueries().then([] {}, [log](std::exception_ptr error) {
            log->warning(u"KorvoDatabase"_s, u"stale query-cache eviction failed — continuing"_s, std::move(error));
        });
        // The callback's own reference keeps the database alive until disposal; the Future of the
        // closing is dropped, as nothing here waits for it.
        ref.onDispose([database] { (void)database->close(); });
        return database;
    },
    AutoDispose);

} // namespace korvo

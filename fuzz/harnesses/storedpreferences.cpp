// The device's stored preferences as a file on disk holds them (any bytes, as
// a damaged or hand-edited file may), read through the preference store's
// typed getters and the cached site list kept in it. What the store reads
// back after being written again is what was read.
#include "harness.h"

#include "core/config/preferencestore.h"
#include "data/sites/clientsprovider.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace korvo::fuzz {

namespace {

QString freshPath()
{
    static QTemporaryDir folder;
    static int count = 0;
    return folder.filePath(QStringLiteral("preferences-%1.ini").arg(++count));
}

// The keys the app reads, then every key the file holds.
QStringList keysOf(const QString &path)
{
    QStringList keys{QStringLiteral("cached_clients"),     QStringLiteral("cached_clients_owner"),
                     QStringLiteral("kept_overview_uids"), QStringLiteral("active_site_slug"),
                     QStringLiteral("appearance_mode"),    QStringLiteral("reduce_motion"),
                     QStringLiteral("dashboard_density"),  QStringLiteral("dashboard_fill"),
                     QStringLiteral("haptics_enabled"),    QStringLiteral("wall_mount_display"),
                     QStringLiteral("whats_new_last_seen_seq")};
    const QSettings settings(path, QSettings::IniFormat);
    for (const QString &key : settings.allKeys()) {
        if (!keys.contains(key))
            keys.append(key);
    }
    return keys;
}

void checkKey(const PreferenceStore &store, const QString &key)
{
    const std::optional<QString> text = store.getString(key);
    const std::optional<QStringList> list = store.getStringList(key);
    const std::optional<bool> flag = store.getBool(key);
    (void)store.getInt(key);
    (void)store.getDouble(key);
    require(store.contains(key) == list.has_value(), "a stored key reads as no list, or a missing one as a list");
    require(!text || list, "a text under a key that is not there");
    if (flag && text)
        require(*text == (*flag ? QStringLiteral("true") : QStringLiteral("false")), "a flag read from another text");
}

} // namespace

int storedPreferences(const uint8_t *data, size_t size)
{
    const QString path = freshPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(bytes(data, size));
    }
    std::unique_ptr<PreferenceStore> store;
    try {
        store = PreferenceStore::load(path);
    } catch (const PreferenceStoreError &) {
        QFile::remove(path);
        return 0;
    }
    for (const QString &key : keysOf(path))
        checkKey(*store, key);

    const QString owner = store->getString(QStringLiteral("cached_clients_owner")).value_or(QStringLiteral("ana"));
    const std::optional<QList<Site>> sites = readCachedClients(*store, owner);
    if (sites) {
        for (const Site &site : *sites)
            require(!site.slug.isEmpty(), "a cached site without a slug");
        // Kept again and read after a restart, the list is the same.
        const QString again = freshPath();
        {
            PreferenceStore written(again);
            writeCachedClients(written, *sites, owner);
        }
        const std::unique_ptr<PreferenceStore> reread = PreferenceStore::load(again);
        require(readCachedClients(*reread, owner) == sites, "a kept site list reads back otherwise");
        require(!owner.isEmpty(), "a cached list read for no one");
        QFile::remove(again);
    }
    QFile::remove(path);
    return 0;
}

} // namespace korvo::fuzz

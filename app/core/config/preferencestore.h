#pragma once
// The device's key-value store of small typed values (text, flag, number,
// list of texts), kept in an INI file and loaded once at start-up. Keys belong
// to the code that writes them. Every write reaches the disk at once.
//
// A large list of texts can be kept apart (keepApart): in a file of its own
// beside the INI, read into memory once, so that writing another key never
// rewrites it. Its writes replace the in-memory value at once and reach the
// disk on a worker thread, in order, the last pending one winning; each file
// is written whole and then renamed over the old one, so a crash leaves the
// old value or the new one, never a mix. flushed() says when they are on disk.

#include "core/kernel/future.h"

#include <QHash>
#include <QSettings>
#include <QStringList>

#include <memory>
#include <optional>

namespace korvo {

class PreferenceStore {
public:
    // The store in `path`; the file and its folder are made on the first write.
    explicit PreferenceStore(const QString &path);
    // The store of this user: <config folder>/korvo/preferences.ini
    [[nodiscard]] static QString defaultPath();
    // Opens the store and checks that it can be read; throws PreferenceStoreError when not.
    [[nodiscard]] static std::unique_ptr<PreferenceStore> load(const QString &path = defaultPath());

    [[nodiscard]] bool contains(const QString &key) const;
    [[nodiscard]] std::optional<QString> getString(const QString &key) const;
    [[nodiscard]] std::optional<bool> getBool(const QString &key) const;
    [[nodiscard]] std::optional<qint64> getInt(const QString &key) const;
    [[nodiscard]] std::optional<double> getDouble(const QString &key) const;
    [[nodiscard]] std::optional<QStringList> getStringList(const QString &key) const;

    void setString(const QString &key, const QString &value);
    void setBool(const QString &key, bool value);
    void setInt(const QString &key, qint64 value);
    void setDouble(const QString &key, double value);
    void setStringList(const QString &key, const QStringList &value);
    void remove(const QString &key);

    // From now on `key` holds a list of texts in its own file beside the INI
    // (a value found in the INI moves there). Reads of it come from memory.
    void keepApart(const QString &key);
    // Settles once every write to a key kept apart made before the call is
    // on disk; fails with PreferenceStoreError when one of them could not be
    // written. Settled at once when nothing is pending.
    [[nodiscard]] Future<void> flushed();
    // The file that holds a key kept apart.
    [[nodiscard]] QString apartPath(const QString &key) const;

    // A kept-apart file's contents; none when it is not one. Every text that
    // can be stored reads back equal.
    [[nodiscard]] static QByteArray encodeList(const QStringList &list);
    [[nodiscard]] static std::optional<QStringList> decodeList(const QByteArray &bytes);

    // Writes of kept-apart values issued on this thread whose flush has not
    // settled yet, over every store (what a test waits out).
    [[nodiscard]] static int unsettledEverywhere();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore &) = delete;
    PreferenceStore &operator=(const PreferenceStore &) = delete;

private:
    struct Apart;
    void write(const QString &key, const QVariant &value);
    void writeApart(const QString &key, std::optional<QStringList> value);
    mutable QSettings m_settings;
    std::unique_ptr<Apart> m_apart;
};

struct PreferenceStoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace korvo

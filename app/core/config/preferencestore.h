#pragma once
// The device's key-value store of small typed values (text, flag, number,
// list of texts), kept in an INI file and loaded once at start-up. Keys belong
// to the code that writes them. Every write reaches the disk at once.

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

private:
    void write(const QString &key, const QVariant &value);
    mutable QSettings m_settings;
};

struct PreferenceStoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace korvo

#include "core/config/preferencestore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace korvo {

// INI values read back as text after a restart, so every getter converts.
// Keys are stored percent-free: QSettings escapes what INI cannot hold.

PreferenceStore::PreferenceStore(const QString &path) : m_settings(path, QSettings::IniFormat) {}

QString PreferenceStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/korvo/preferences.ini");
}

std::unique_ptr<PreferenceStore> PreferenceStore::load(const QString &path)
{
    auto store = std::make_unique<PreferenceStore>(path);
    if (store->m_settings.status() != QSettings::NoError)
        throw PreferenceStoreError("the preference store at " + path.toStdString() + " cannot be read");
    return store;
}

bool PreferenceStore::contains(const QString &key) const { return m_settings.contains(key); }

std::optional<QString> PreferenceStore::getString(const QString &key) const
{
    const QVariant v = m_settings.value(key);
    if (!v.isValid() || v.typeId() == QMetaType::QStringList)
        return std::nullopt;
    return v.toString();
}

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
    QDir().mkpath(QFileInfo(m_settings.fileName()).absolutePath());
    m_settings.setValue(key, value);
    m_settings.sync();
}

void PreferenceStore::setString(const QString &key, const QString &value) { write(key, value); }
void PreferenceStore::setBool(const QString &key, bool value) { write(key, value); }
void PreferenceStore::setInt(const QString &key, qint64 value) { write(key, value); }
void PreferenceStore::setDouble(const QString &key, double value) { write(key, value); }
void PreferenceStore::setStringList(const QString &key, const QStringList &value) { write(key, value); }

void PreferenceStore::remove(const QString &key)
{
    m_settings.remove(key);
    m_settings.sync();
}

} // namespace korvo

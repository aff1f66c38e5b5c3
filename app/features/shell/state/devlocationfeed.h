#pragma once
// Dev build only: a file that a bench or a developer appends in-app locations
// to, one a line, while the app runs. Each complete line added since the
// feed started is handed on once, in order; a line still being written waits
// for its newline. The file must exist when the feed starts; what it held
// then is not replayed.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#include <functional>

namespace korvo {

class DevLocationFeed : public QObject {
    Q_OBJECT
public:
    DevLocationFeed(const QString &path, std::function<void(const QString &)> onLocation, QObject *parent = nullptr);

    // The file is watched (it existed when the feed started).
    [[nodiscard]] bool watching() const { return !m_watcher.files().isEmpty(); }
    // Reads what was added since the last read; the watcher calls it.
    void readNew();

private:
    QString m_path;
    std::function<void(const QString &)> m_onLocation;
    QFileSystemWatcher m_watcher;
    qint64 m_offset = 0;
    QByteArray m_partial;
};

// A location the dev build opens from outside (KORVO_DEV_OPEN, the feed): a
// path from the app's root, never a "//host" one.
[[nodiscard]] bool devLocationAccepted(const QString &location);

} // namespace korvo

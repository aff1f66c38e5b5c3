/*
 * Follows a text file as it grows: each reported change reads the bytes past m_offset, appends
 * them to m_partial and cuts complete lines from its front. The two fields describe one read
 * position, so a truncation resets them together.
 */
#include "features/shell/state/devlocationfeed.h"

#include <QFile>
#include <QFileInfo>

namespace korvo {

DevLocationFeed::DevLocationFeed(const QString &path, std::function<void(const QString &)> onLocation, QObject *parent)
    : QObject(parent)
    , m_path(path)
    , m_onLocation(std::move(onLocation))
{
    if (!QFileInfo::exists(path))
        return;
    m_offset = QFileInfo(path).size();
    m_watcher.addPath(path);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &DevLocationFeed::readNew);
}

void DevLocationFeed::readNew()
{
    // A file written anew (replaced or renamed over) drops out of the watch.
    if (!m_watcher.files().contains(m_path) && QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    if (file.size() < m_offset) { // truncated: start over
        m_offset = 0;
        m_partial.clear();
    }
    if (!file.seek(m_offset))
        return;
    const QByteArray added = file.readAll();
    m_offset += added.size();
    m_partial += added;
    qsizetype end = 0;
    // With "/a\n/b" held, "/a" is delivered and "/b" stays for the next read. Only whole lines are
    // decoded, so a UTF-8 character split between two reads is joined first.
    while ((end = m_partial.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_partial.left(end)).trimmed();
        m_partial.remove(0, end + 1);
        if (!line.isEmpty())
            m_onLocation(line);
    }
}

bool devLocationAccepted(const QString &location)
{
    return location.startsWith(u'/') && !location.startsWith(u"//");
}

} // namespace korvo

#include "moc_devlocationfeed.cpp"

#include "features/team/ui/busymembers.h"

#include <algorithm>

namespace korvo {

QStringList BusyMembers::usernames() const
{
    QStringList list = m_busy.keys();
    std::sort(list.begin(), list.end());
    return list;
}

void BusyMembers::mark(const QString &username)
{
    if (++m_busy[username] == 1)
        Q_EMIT changed();
}

void BusyMembers::clear(const QString &username)
{
    const auto found = m_busy.find(username);
    if (found == m_busy.end())
        return;
    if (--found.value() > 0)
        return;
    m_busy.erase(found);
    Q_EMIT changed();
}

} // namespace korvo

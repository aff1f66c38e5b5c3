/*
 * Counts running flows per scope and user name in one hash, lists the names under the shown scope,
 * and signals only when that list may have changed.
 */
#include "features/team/ui/busymembers.h"

#include <algorithm>

namespace korvo {

QStringList BusyMembers::usernames() const
{
    // The closing QChar(0) keeps scope "ab" from matching the keys of "abc".
    const QString prefix = m_scope + QChar(0);
    QStringList list;
    for (auto it = m_busy.cbegin(); it != m_busy.cend(); ++it)
        if (it.key().startsWith(prefix))
            list.append(it.key().mid(prefix.size()));
    // QHash has no fixed order.
    std::sort(list.begin(), list.end());
    return list;
}

void BusyMembers::setScope(const QString &scope)
{
    if (m_scope == scope)
        return;
    m_scope = scope;
    Q_EMIT changed();
}

void BusyMembers::mark(const QString &scope, const QString &username)
{
    if (++m_busy[key(scope, username)] == 1 && scope == m_scope)
        Q_EMIT changed();
}

void BusyMembers::clear(const QString &scope, const QString &username)
{
    const auto found = m_busy.find(key(scope, username));
    if (found == m_busy.end())
        return;
    // Two marks need two clears: 2 to 1 stops here, 1 to 0 drops the entry.
    if (--found.value() > 0)
        return;
    m_busy.erase(found);
    if (scope == m_scope)
        Q_EMIT changed();
}

} // namespace korvo

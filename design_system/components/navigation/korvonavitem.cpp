/*
 * Stores what one navigation destination shows; each setter compares first and emits the shared
 * changed signal after storing, so bindings run on real changes and read the new value.
 */
#include "design_system/components/navigation/korvonavitem.h"

namespace korvo::ds {

KorvoNavItem::KorvoNavItem(QObject *parent)
    : QObject(parent)
{
}

void KorvoNavItem::setLabel(const QString &label)
{
    if (label != m_label) {
        m_label = label;
        Q_EMIT changed();
    }
}

void KorvoNavItem::setIcon(int icon)
{
    if (icon != m_icon) {
        m_icon = icon;
        Q_EMIT changed();
    }
}

void KorvoNavItem::setShowsBadge(bool shows)
{
    if (shows != m_showsBadge) {
        m_showsBadge = shows;
        Q_EMIT changed();
    }
}

} // namespace korvo::ds

#include "moc_korvonavitem.cpp"

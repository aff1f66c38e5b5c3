/*
 * Decides whether an alert badge is shown and words it for the eye and for speech; the visible
 * text is capped, so 99 stays "99" and 100 becomes "99+".
 */
#include "design_system/components/navigation/navbadge.h"

using namespace Qt::StringLiterals;

namespace korvo::ds {

bool navBadgeShown(const std::optional<NavBadge> &badge) { return badge && badge->count >= 1; }

QString navBadgeText(int count) { return count < 100 ? QString::number(count) : u"99+"_s; }

QString navBadgeSpokenLabel(const NavBadge &badge)
{
    QString label = QString::number(badge.count) + u" unacknowledged alert"_s;
    if (badge.count != 1) {
        label += u's';
    }
    if (badge.anyCritical) {
        label += u", critical"_s;
    }
    return label;
}

} // namespace korvo::ds

#include "moc_navbadge.cpp"

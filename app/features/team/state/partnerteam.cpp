/*
 * Supplies the partner team screen's wording and its rule for managing roles. Most texts are built
 * around a label, which partnerLabelFor finds from the slug and the known partners.
 * partnerMayManageRole is independent of the texts and judges one role at a time from the viewer's
 * claims.
 */
#include "features/team/state/partnerteam.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString partnerFallbackLabel(const QString &slug) { return slug.toUpper(); }

QString partnerLabelFor(const QString &slug, const QList<PartnerSummary> &partners)
{
    for (const PartnerSummary &p : partners) {
        if (p.slug == slug)
            return p.name;
    }
    // Also the result while the partner list is still empty: the slug "acme" is then shown as
    // "ACME", so there is always a label for a non-empty slug.
    return partnerFallbackLabel(slug);
}

QString partnerTitle(const QString &label, TeamRowDensity density)
{
    return density == TeamRowDensity::Stacked ? label + u" team"_s : u"Team · "_s + label;
}

QString partnerNoAccessTitle(const QString &label) { return u"The "_s + label + u" team is for "_s + label + u" admins"_s; }

QString partnerNoAccessSubtitle(const QString &label)
{
    return u"Only "_s + label + u" admins and Fernlo staff can manage "_s + label + u" people."_s;
}

QString partnerSummary(const TeamRoster &roster)
{
    const qsizetype n = roster.entries.size();
    QString text = QString::number(n) + (n == 1 ? u" member"_s : u" members"_s);
    const qsizetype k = roster.canManageCount();
    // The second part is dropped at zero. One entry with no managers gives "1 member"; four
    // entries with two give "4 members · 2 can manage this team".
    if (k > 0)
        text += u" · "_s + QString::number(k) + u" can manage this team"_s;
    return text;
}

QString partnerEmptyTitle(const QString &label) { return u"No "_s + label + u" members yet"_s; }
QString partnerEmptySubtitle(const QString &label) { return u"Invite the first person to "_s + label + u"."_s; }

bool partnerMayManageRole(const std::optional<FlClaims> &claims, const QString &slug, FlRole role)
{
    if (!claims)
        return false;
    if (claims->superAdmin)
        return true;
    // Without a role at this partner the viewer manages nobody. The comparison is strict and uses
    // the enumerators' numeric values: a manager can't manage another manager, and reordering
    // FlRole would change who has rights.
    const auto own = claims->partnerRoleFor(slug);
    return own && int(role) < int(*own);
}

} // namespace korvo

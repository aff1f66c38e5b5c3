#include "features/team/ui/partnerteammodel.h"

#include "core/kernel/async.h"
#include "design_system/theme/fernlo.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/effectiveidentity.h"
#include "features/team/state/siteoncall.h"
#include "features/team/state/teamerrors.h"
#include "features/team/state/teamproviders.h"
#include "features/team/ui/teamflows.h"
#include "features/team/ui/teammeasures.h"
#include "features/team/ui/teamrowitems.h"

#include <QMetaObject>

using namespace Qt::StringLiterals;

namespace korvo::teamui {

PartnerTeamModel::PartnerTeamModel(QObject *parent)
    : ViewModel(parent)
    , m_busy(new BusyMembers(this))
{
    connect(this, &PartnerTeamModel::inputsChanged, this, &PartnerTeamModel::scheduleUpdate);
}

PartnerTeamModel::~PartnerTeamModel() = default;

void PartnerTeamModel::setPartner(const QString &partner)
{
    if (m_partner == partner)
        return;
    m_partner = partner;
    Q_EMIT inputsChanged();
}

void PartnerTeamModel::setWidth(double width)
{
    if (qFuzzyCompare(m_width + 1, width + 1))
        return;
    m_width = width;
    Q_EMIT inputsChanged();
}

void PartnerTeamModel::setContext(QQuickItem *context)
{
    if (m_context == context)
        return;
    m_context = context;
    Q_EMIT inputsChanged();
}

void PartnerTeamModel::attached()
{
    listen(flClaimsProvider, [this](const std::optional<FlClaims> &) { scheduleUpdate(); });
    listen(effectiveIdentityProvider, [this](const std::optional<EffectiveIdentity> &) { scheduleUpdate(); });
    listen(onCallClockProvider, [this](const std::function<QDateTime()> &) { scheduleUpdate(); });
    listen(partnersProvider, [this](const auto &) { scheduleUpdate(); });
    update();
}

void PartnerTeamModel::watchPartner()
{
    const std::optional<QString> key = m_canRead ? std::optional<QString>(m_partner) : std::nullopt;
    if (m_watched == key)
        return;
    m_partnerSubscriptions.clear();
    m_watched = key;
    if (!key)
        return;
    m_partnerSubscriptions.push_back(container().listen(partnerTeamRightsProvider(*key),
                                                        [this](const auto &) { scheduleUpdate(); }));
    m_partnerSubscriptions.push_back(container().listen(partnerTeamListProvider(*key),
                                                        [this](const auto &) { scheduleUpdate(); }));
}

void PartnerTeamModel::update()
{
    if (!isAttached())
        return;
    ProviderContainer &c = container();
    const bool themed = m_context && ds::Fernlo::of(m_context);
    const ds::FernloSpacing spacing = themed ? ds::flSpacing(m_context) : ds::FernloSpacing::standard();
    m_layout = partnerPageLayoutFor(spacing, m_width, themed ? tracksFitAt(m_context) : true);

    const std::optional<FlClaims> claims = c.read(flClaimsProvider);
    const AsyncValue<QList<PartnerSummary>> partners = c.read(partnersProvider);
    m_label = partnerLabelFor(m_partner, partners.valueOrNull() ? *partners.valueOrNull() : QList<PartnerSummary>{});
    m_title = partnerTitle(m_label, m_layout.density);
    m_canRead = claims.has_value() && c.read(partnerTeamRightsProvider(m_partner)).canRead;
    watchPartner();

    m_roster.reset();
    m_groups.clear();
    m_failureText.clear();
    m_summary.clear();
    m_stale = false;
    m_assignable.clear();
    m_listState = ListState::loading;
    if (m_canRead) {
        m_assignable = assignableRolesFor(claims->partnerRoleFor(m_partner), claims->superAdmin);
        const AsyncValue<QList<TeamMember>> list = c.read(partnerTeamListProvider(m_partner));
        if (const QList<TeamMember> *members = list.valueOrNull()) {
            const std::optional<EffectiveIdentity> me = c.read(effectiveIdentityProvider);
            const QDateTime now = c.read(onCallClockProvider)();
            const QString slug = m_partner;
            const auto mayManage = [claims, slug](FlRole role) { return partnerMayManageRole(claims, slug, role); };
            m_roster = deriveRoster(mayManage, *members, now, me ? me->email : QString(),
                                    me ? me->username : QString(), false, [](MemberOrigin) { return true; });
            m_stale = list.hasError();
            m_summary = partnerSummary(*m_roster);
            for (const RosterGroup &group : m_roster->groups) {
                TeamGroupItem item;
                item.title = group.title;
                item.caption = group.caption;
                item.count = QString::number(group.entries.size());
                for (const RosterEntry &entry : group.entries) {
                    const int index = int(std::find_if(m_roster->entries.cbegin(), m_roster->entries.cend(),
                                                       [&](const RosterEntry &e) { return e.member == entry.member; })
                                          - m_roster->entries.cbegin());
                    item.rows.append(QVariant::fromValue(TeamRowItem::of(entry, now, false, true, index)));
                }
                m_groups.append(QVariant::fromValue(item));
            }
            m_listState = ListState::list;
        } else if (list.hasError()) {
            m_listState = ListState::failed;
            m_failureText = teamErrorText(list.error());
        }
    }
    Q_EMIT changed();
}

void PartnerTeamModel::refresh() { fireAndForget(refreshTask(), u"partner team refresh"_s); }

QCoro::Task<> PartnerTeamModel::refreshTask()
{
    if (!isAttached() || !m_canRead)
        co_return;
    QPointer<PartnerTeamModel> self(this);
    m_refreshing = true;
    Q_EMIT refreshingChanged();
    try {
        (void)co_await container().refresh(partnerTeamListProvider(m_partner).future());
    } catch (...) {
        // The roster shows it: the stale row or the failure card.
    }
    if (!self)
        co_return;
    m_refreshing = false;
    Q_EMIT refreshingChanged();
}

void PartnerTeamModel::retry()
{
    if (isAttached() && m_canRead)
        container().invalidate(partnerTeamListProvider(m_partner));
}

void PartnerTeamModel::openMember(int index)
{
    if (!m_roster || index < 0 || index >= m_roster->entries.size())
        return;
    const RosterEntry entry = m_roster->entries[index];
    if (m_busy->isBusy(entry.member.username))
        return;
    startOpenPartnerMember(this, entry);
}

void PartnerTeamModel::invite()
{
    if (!m_assignable.isEmpty())
        startAddPartnerMember(this);
}

} // namespace korvo::teamui

/*
 * Feeds the partner team screen: partner, width and context go in, and the watched provider state
 * comes out as a typed view plus a status. The state callback stores both the raw state, which the
 * actions check for rights and entries, and the view that QML reads. Refresh and retry act on the
 * partner's list provider, while the member sheet and the invitation are handed to the flows in
 * teamflows.
 */
#include "features/team/ui/partnerteammodel.h"

#include "core/kernel/async.h"
#include "design_system/theme/fernlo.h"
#include "ui/people/teamerrors.h"
#include "features/team/state/teamlayout.h"
#include "features/team/state/teamproviders.h"
#include "features/team/ui/teamflows.h"
#include "features/team/ui/teammeasures.h"

using namespace Qt::StringLiterals;

namespace korvo::teamui {

PartnerTeamModel::PartnerTeamModel(QObject *parent)
    : ScreenViewModel(parent)
    , m_busy(new BusyMembers(this))
{
    connect(this, &PartnerTeamModel::inputsChanged, this, &PartnerTeamModel::inputChanged);
    watchState([this]() -> const auto & { return partnerTeamStateProvider(m_partner); },
               [this](const PartnerTeamState &state) {
                   // Without a context or a theme on it, the layout falls back to the standard
                   // spacing and takes the tracks as fitting, so a view can be built before QML
                   // sets the context.
                   const bool themed = m_context && ds::Fernlo::of(m_context);
                   const ds::FernloSpacing spacing = themed ? ds::flSpacing(m_context)
                                                            : ds::FernloSpacing::standard();
                   const PartnerPageLayout layout =
                       partnerPageLayoutFor(spacing, m_width, themed ? tracksFitAt(m_context) : true);
                   m_state = state;
                   m_view = PartnerTeamView::of(state, layout);
                   return statusOf(state.roster, &PartnerRoster::isEmpty);
               },
               teamErrorText);
}

PartnerTeamModel::~PartnerTeamModel() = default;

void PartnerTeamModel::setPartner(const QString &partner)
{
    if (m_partner == partner)
        return;
    m_partner = partner;
    // The busy marks are kept per partner, so the scope moves before the new inputs are announced.
    m_busy->setScope(partner);
    Q_EMIT inputsChanged();
}

void PartnerTeamModel::setWidth(double width)
{
    // qFuzzyCompare() is relative and matches poorly near zero, so both sides are shifted by one:
    // 0 and 1e-14 then count as equal.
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

void PartnerTeamModel::refresh() { fireAndForget(refreshTask(), u"partner team refresh"_s); }

QCoro::Task<> PartnerTeamModel::refreshTask()
{
    if (!isAttached() || !m_state.canRead)
        co_return;
    QPointer<PartnerTeamModel> self(this);
    m_refreshing = true;
    Q_EMIT refreshingChanged();
    try {
        (void)co_await container().refresh(partnerTeamListProvider(m_partner).future());
    } catch (...) {
        // The roster shows it: the stale row or the failure card.
    }
    // The model may be destroyed while the list loads; no member is touched before this check.
    if (!self)
        co_return;
    m_refreshing = false;
    Q_EMIT refreshingChanged();
}

void PartnerTeamModel::retry()
{
    if (isAttached() && m_state.canRead)
        container().invalidate(partnerTeamListProvider(m_partner));
}

void PartnerTeamModel::openMember(int index)
{
    const PartnerRoster *roster = m_state.roster.valueOrNull();
    if (!roster || index < 0 || index >= roster->roster.entries.size())
        return;
    // A copy, so the entry does not depend on m_state, which the state callback replaces.
    const RosterEntry entry = roster->roster.entries[index];
    if (m_busy->isBusy(entry.member.username))
        return;
    startOpenPartnerMember(this, entry);
}

void PartnerTeamModel::invite()
{
    if (!m_state.assignable.isEmpty())
        startAddPartnerMember(this);
}

} // namespace korvo::teamui

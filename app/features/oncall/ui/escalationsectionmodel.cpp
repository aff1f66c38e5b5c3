#include "features/oncall/ui/escalationsectionmodel.h"

#include "core/kernel/async.h"
#include "features/oncall/state/escalationsection.h"
#include "features/oncall/ui/escalationactions.h"
#include "features/oncall/ui/escalationsteppermodel.h"
#include "features/oncall/ui/oncalldeletions.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace korvo::teamui {


namespace {

QVariantList escalationRowsForQml(const QList<EscalationRow> &rows)
{
    QVariantList out;
    for (const EscalationRow &row : rows)
        out.append(QVariantMap{{u"title"_s, row.title},
                               {u"subtitle"_s, row.subtitle},
                               {u"value"_s, row.value},
                               {u"attention"_s, row.attention}});
    return out;
}

QVariantMap escalationPolicyBlock(const OnCallBoard &board, const ChainPolicy &policy, const QString &siteName,
                        bool canEditChain, bool adminNote)
{
    const bool timeline = showsTimeline(policy);
    const EscalationTimeline rows = timeline ? escalationTimeline(board, policy) : EscalationTimeline{};
    const bool hasDelete = canEditChain && policy.deletable.has_value();
    return QVariantMap{
        {u"id"_s, policy.id},
        {u"anchorKey"_s, u"policy:"_s + policy.id},
        {u"policy"_s, QVariant::fromValue(policy)},
        {u"title"_s, policy.name.toUpper()},
        {u"caption"_s, policyCaption(policy, siteName)},
        {u"noSteps"_s, showsNoStepsRow(policy)},
        {u"adminNote"_s, adminNote},
        {u"canEdit"_s, canEditChain},
        {u"hasDelete"_s, hasDelete},
        {u"deleteRow"_s, hasDelete ? deleteRowFields(*policy.deletable) : QVariantMap()},
        {u"timeline"_s, timeline},
        {u"timelineSlot"_s, rows.leadingSlot},
        {u"timelineRows"_s, escalationRowsForQml(rows.rows)},
        {u"facts"_s, escalationRowsForQml(policyFacts(policy))},
    };
}

} // namespace

QVariantList escalationPolicyBlocks(const OnCallBoard &board, const QString &siteName, bool canEditChain)
{
    QVariantList blocks;
    for (qsizetype i = 0; i < board.policies.size(); ++i)
        blocks.append(
            escalationPolicyBlock(board, board.policies.at(i), siteName, canEditChain, i == 0 && !canEditChain));
    return blocks;
}

void EscalationSectionModel::setView(OnCallBoardViewModel *view)
{
    if (m_view == view)
        return;
    disconnect(m_connection);
    m_view = view;
    if (view)
        m_connection = connect(view, &OnCallBoardViewModel::changed, this, &EscalationSectionModel::update);
    Q_EMIT viewChanged();
    update();
}

void EscalationSectionModel::update()
{
    QVariantList next;
    if (m_view && m_view->currentBoard())
        next = escalationPolicyBlocks(*m_view->currentBoard(), m_view->siteName(), m_view->canEditChain());
    const QString emptySubtitle = noPoliciesSubtitle(m_view ? m_view->siteName() : QString());
    // The cards are made anew only when what they show has changed.
    if (next == m_policies && emptySubtitle == m_emptySubtitle)
        return;
    m_policies = next;
    m_emptySubtitle = emptySubtitle;
    Q_EMIT policiesChanged();
}

QVariantMap EscalationSectionModel::texts()
{
    return {{u"emptyHeader"_s, escalationSectionTexts::emptyHeader},
            {u"emptyTitle"_s, escalationSectionTexts::emptyTitle},
            {u"noStepsTitle"_s, escalationSectionTexts::noStepsTitle},
            {u"noStepsSubtitle"_s, escalationSectionTexts::noStepsSubtitle},
            {u"adminNoteTitle"_s, escalationSectionTexts::adminNoteTitle},
            {u"adminNoteSubtitle"_s, escalationSectionTexts::adminNoteSubtitle},
            {u"addStep"_s, escalationSectionTexts::addStepLabel},
            {u"deletePolicy"_s, escalationSectionTexts::deleteLabel},
            {u"timelineHeader"_s, escalationSectionTexts::timelineHeader},
            {u"timelineCaption"_s, escalationSectionTexts::timelineCaption},
            {u"factsHeader"_s, escalationSectionTexts::factsHeader}};
}

std::optional<ChainPolicy> EscalationSectionModel::policyOf(const QString &policyId) const
{
    if (!m_view || !m_view->currentBoard())
        return std::nullopt;
    for (const ChainPolicy &policy : m_view->currentBoard()->policies) {
        if (policy.id == policyId)
            return policy;
    }
    return std::nullopt;
}

QPointer<QQuickItem> EscalationSectionModel::context() const
{
    return m_view ? QPointer<QQuickItem>(m_view->context()) : QPointer<QQuickItem>();
}

std::optional<ChainPolicy> EscalationSectionModel::editablePolicy(const QString &policyId) const
{
    if (!m_view || !m_view->canEditChain() || m_view->busy())
        return std::nullopt;
    return policyOf(policyId);
}

void EscalationSectionModel::addStep(const QString &policyId)
{
    if (const std::optional<ChainPolicy> policy = editablePolicy(policyId))
        fireAndForget(addChainStepFlow(m_view, context(), *m_view->currentBoard(), *policy), u"escalation step"_s);
}

void EscalationSectionModel::setRepeat(const QString &policyId)
{
    if (const std::optional<ChainPolicy> policy = editablePolicy(policyId))
        fireAndForget(escalation::setRepeat(m_view, context(), *policy), u"escalation repeat"_s);
}

void EscalationSectionModel::setStepDelay(const QString &policyId, int index)
{
    const std::optional<ChainPolicy> policy = editablePolicy(policyId);
    if (policy && index >= 0 && index < policy->steps.size())
        fireAndForget(escalation::setStepDelay(m_view, context(), *policy, policy->steps.at(index)),
                      u"escalation step wait"_s);
}

void EscalationSectionModel::stepActions(const QString &policyId, int index)
{
    const std::optional<ChainPolicy> policy = editablePolicy(policyId);
    if (policy && index >= 0 && index < policy->steps.size())
        fireAndForget(escalation::stepActions(m_view, context(), *m_view->currentBoard(), *policy,
                                              policy->steps.at(index), index),
                      u"escalation step"_s);
}

void EscalationSectionModel::deletePolicy(const QString &policyId)
{
    if (const std::optional<ChainPolicy> policy = editablePolicy(policyId))
        fireAndForget(deleteChainPolicy(m_view, context(), *policy), u"escalation policy deletion"_s);
}

} // namespace korvo::teamui

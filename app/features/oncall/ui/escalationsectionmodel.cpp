/*
 * Feeds the escalation section in QML with one block per policy and starts the flows its rows ask
 * for. Data comes in through the view: its changed signal leads to update(), which builds all
 * blocks from the current board and publishes them only if they differ. Taps go the other way,
 * carrying a policy id and perhaps a step index. These are looked up again in the board of that
 * moment, so a flow starts with a current copy of the policy and not with what the row was drawn
 * from.
 */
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

QList<EscalationRowItem> escalationRowItems(const QList<EscalationRow> &rows)
{
    QList<EscalationRowItem> out;
    out.reserve(rows.size());
    for (const EscalationRow &row : rows)
        out.append(EscalationRowItem{row.title, row.subtitle, row.value, row.attention});
    return out;
}

EscalationPolicyItem escalationPolicyBlock(const OnCallBoard &board, const ChainPolicy &policy,
                                           const QString &siteName, bool canEditChain, bool adminNote)
{
    const bool timeline = showsTimeline(policy);
    // The timeline is worked out only if it will be shown. Otherwise the default value stands in,
    // and the slot and rows below are copied from that.
    const EscalationTimeline rows = timeline ? escalationTimeline(board, policy) : EscalationTimeline{};
    EscalationPolicyItem block;
    block.id = policy.id;
    block.anchorKey = u"policy:"_s + policy.id;
    block.policy = {policy};
    block.title = policy.name.toUpper();
    block.caption = policyCaption(policy, siteName);
    block.noSteps = showsNoStepsRow(policy);
    block.adminNote = adminNote;
    block.canEdit = canEditChain;
    // hasDelete also vouches for policy.deletable holding a value, which the dereference below
    // relies on.
    block.hasDelete = canEditChain && policy.deletable.has_value();
    if (block.hasDelete)
        block.deleteRow = deleteRowFields(*policy.deletable);
    block.timeline = timeline;
    block.timelineSlot = rows.leadingSlot;
    block.timelineRows = escalationRowItems(rows.rows);
    block.facts = escalationRowItems(policyFacts(policy));
    return block;
}

} // namespace

QList<EscalationPolicyItem> escalationPolicyBlocks(const OnCallBoard &board, const QString &siteName,
                                                   bool canEditChain)
{
    QList<EscalationPolicyItem> blocks;
    // The admin note is a remark on the whole section, so it goes on the first block alone, and
    // only for someone who cannot edit. With three policies, blocks 1 and 2 are built without it.
    for (qsizetype i = 0; i < board.policies.size(); ++i)
        blocks.append(
            escalationPolicyBlock(board, board.policies.at(i), siteName, canEditChain, i == 0 && !canEditChain));
    return blocks;
}

void EscalationSectionModel::setView(OnCallBoardViewModel *view)
{
    if (m_view == view)
        return;
    // The old view is cut off first, or its later changes would keep triggering updates here.
    // Disconnecting a handle that was never connected does nothing.
    disconnect(m_connection);
    m_view = view;
    if (view)
        m_connection = connect(view, &OnCallBoardViewModel::changed, this, &EscalationSectionModel::update);
    Q_EMIT viewChanged();
    // Run by hand because a new view may not signal for some time. With a null view this empties
    // the list.
    update();
}

void EscalationSectionModel::update()
{
    QList<EscalationPolicyItem> next;
    // No view and a view without a board both leave the list empty, so a board that goes away
    // clears the cards.
    if (m_view && m_view->currentBoard())
        next = escalationPolicyBlocks(*m_view->currentBoard(), m_view->siteName(), m_view->canEditChain());
    const QString emptySubtitle = noPoliciesSubtitle(m_view ? m_view->siteName() : QString());
    // The cards are made anew only when what they show has changed.
    if (next == m_policies && emptySubtitle == m_emptySubtitle)
        return;
    // Both members are stored before the signal, so that a reader reacting to it finds the new
    // values.
    m_policies = next;
    m_emptySubtitle = emptySubtitle;
    Q_EMIT policiesChanged();
}

EscalationSectionTexts EscalationSectionModel::texts()
{
    namespace s = escalationSectionTexts;
    EscalationSectionTexts t;
    t.emptyHeader = s::emptyHeader;
    t.emptyTitle = s::emptyTitle;
    t.noStepsTitle = s::noStepsTitle;
    t.noStepsSubtitle = s::noStepsSubtitle;
    t.adminNoteTitle = s::adminNoteTitle;
    t.adminNoteSubtitle = s::adminNoteSubtitle;
    t.addStep = s::addStepLabel;
    t.deletePolicy = s::deleteLabel;
    t.timelineHeader = s::timelineHeader;
    t.timelineCaption = s::timelineCaption;
    t.factsHeader = s::factsHeader;
    return t;
}

std::optional<ChainPolicy> EscalationSectionModel::policyOf(const QString &policyId) const
{
    if (!m_view || !m_view->currentBoard())
        return std::nullopt;
    for (const ChainPolicy &policy : m_view->currentBoard()->policies) {
        // Returns a copy, which stays valid when the board is replaced while a flow is waiting for
        // its picker.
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
    // Gate for every change: the user must be allowed to edit and the view must not be busy. It is
    // tested at the tap, so a row drawn earlier cannot start a flow when either no longer holds.
    if (!m_view || !m_view->canEditChain() || m_view->busy())
        return std::nullopt;
    return policyOf(policyId);
}

void EscalationSectionModel::addStep(const QString &policyId)
{
    // A policy is found only in a current board, so the board can be dereferenced here without
    // another test.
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
    // The index comes from QML and the steps may have changed since the row was drawn. With 3
    // steps, 0 to 2 are accepted and anything else is ignored.
    if (policy && index >= 0 && index < policy->steps.size())
        fireAndForget(escalation::setStepDelay(m_view, context(), *policy, policy->steps.at(index)),
                      u"escalation step wait"_s);
}

void EscalationSectionModel::stepActions(const QString &policyId, int index)
{
    const std::optional<ChainPolicy> policy = editablePolicy(policyId);
    // The index goes along with the step because the menu and the moves work from its position,
    // while the step itself gives the id.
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

/*
 * Turns an escalation policy, the board and a point in time into the flat list of rows the stepper
 * draws. The setters store an input and emit the shared changed() signal; reading rows then builds
 * the list anew through escalationStepperRows, so no rows are cached. Wording comes largely from
 * the EscalationStepper helpers, and who is on call from stepOnNow.
 */
#include "features/oncall/ui/escalationsteppermodel.h"

#include "features/oncall/state/escalationsteppertexts.h"
#include "features/oncall/state/escalationtimeline.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace es = EscalationStepper;

namespace {

// The index counts from zero and the texts from one: index 0 gives number "1", title "Step 1" and
// first = true. A missing start leaves the time text empty.
EscalationStepperRow stepRow(const OnCallBoard &board, const ChainStep &step, int index, std::optional<int> start,
                             const QDateTime &now, bool actionable)
{
    EscalationStepperRow row;
    row.kind = EscalationStepKind::step;
    row.index = index;
    row.number = QString::number(index + 1);
    row.title = u"Step %1"_s.arg(index + 1);
    row.at = es::atText(start).value_or(QString());
    // The label goes in both plain and HTML-escaped, so a name holding "<" can stand in rich text
    // without being read as markup.
    for (const ChainTarget &target : step.targets)
        row.chips.append({es::targetKindWord(target.kind), target.label, target.label.toHtmlEscaped()});
    row.nothing = step.targets.isEmpty() ? u"Nothing is on this step."_s : QString();
    row.reachesNobody = step.reachesNobody;
    row.reachesNobodyText = step.reachesNobody ? u"Reaches nobody — the escalation stops here."_s : QString();
    const StepOnNow onNow = stepOnNow(board, step, now);
    for (const StepOnCallEntry &entry : onNow.entries) {
        const es::EntryLine line = es::entryLine(entry);
        row.lines.append({line.marker, line.text});
    }
    row.note = es::stepNote(step, onNow).value_or(QString());
    row.spoken = es::stepSpokenLabel(step, index, start, actionable);
    row.first = index == 0;
    return row;
}

} // namespace

QList<EscalationStepperRow> escalationStepperRows(const ChainPolicy &policy, const OnCallBoard &board,
                                                  const QDateTime &now, bool actionable)
{
    QList<EscalationStepperRow> rows;
    const QList<std::optional<int>> starts = stepStartMinutes(policy);
    const int n = int(policy.steps.size());
    for (int i = 0; i < n; ++i) {
        const ChainStep &step = policy.steps.at(i);
        rows.append(stepRow(board, step, i, starts.at(i), now, actionable));
        // The wait row takes the index of the step it follows, so kind tells the two apart. With
        // two steps and a wait after the first alone, the rows are step 0, wait 0, step 1, repeat.
        if (es::hasWaitRow(policy, i)) {
            const es::WaitText text = es::waitText(step, i, i == n - 1);
            EscalationStepperRow wait;
            wait.kind = EscalationStepKind::wait;
            wait.index = i;
            wait.leadHtml = text.lead.toHtmlEscaped();
            wait.delayHtml = text.delay.toHtmlEscaped();
            wait.tailHtml = text.tail.toHtmlEscaped();
            // Speech joins the unescaped parts, since escaped ones would bring HTML entities into
            // it.
            wait.spoken = text.lead + text.delay + text.tail;
            rows.append(wait);
        }
    }
    // Added even when the policy has no steps; the list is then this single row with hasSteps
    // false.
    EscalationStepperRow repeat;
    repeat.kind = EscalationStepKind::repeat;
    repeat.title = u"Repeat the whole chain"_s;
    repeat.value = es::repeatValue(policy.repeat);
    repeat.explanation = es::repeatExplanation(policy);
    repeat.spoken = es::repeatSpokenLabel(policy);
    repeat.hasSteps = n > 0;
    rows.append(repeat);
    return rows;
}

void EscalationStepperModel::setPolicy(const teamui::ChainPolicyValue &policy)
{
    m_policy = policy.policy;
    Q_EMIT changed();
}

void EscalationStepperModel::setBoard(const teamui::OnCallBoardValue &board)
{
    m_board = board.board;
    Q_EMIT changed();
}

void EscalationStepperModel::setNow(const QDateTime &now)
{
    if (now == m_now)
        return;
    m_now = now;
    Q_EMIT changed();
}

void EscalationStepperModel::setActionable(bool actionable)
{
    if (actionable == m_actionable)
        return;
    m_actionable = actionable;
    Q_EMIT changed();
}

QList<EscalationStepperRow> EscalationStepperModel::rows() const
{
    return escalationStepperRows(m_policy, m_board, m_now, m_actionable);
}

} // namespace korvo

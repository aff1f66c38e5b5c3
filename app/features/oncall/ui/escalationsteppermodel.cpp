#include "features/oncall/ui/escalationsteppermodel.h"

#include "features/oncall/state/escalationsteppertexts.h"
#include "features/oncall/state/escalationtimeline.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace korvo {

namespace es = EscalationStepper;

QString entryMarkerName(es::EntryMarker marker)
{
    switch (marker) {
    case es::EntryMarker::reachable:
        return u"reachable"_s;
    case es::EntryMarker::unreachable:
        return u"unreachable"_s;
    case es::EntryMarker::none:
        break;
    }
    return u"none"_s;
}

namespace {

// Step: index, number, title, at, chips [{kind, label}], nothing (no
// targets), reachesNobody, lines [{marker, text}], note, spoken, first.
QVariantMap stepRow(const OnCallBoard &board, const ChainStep &step, int index, std::optional<int> start,
                    const QDateTime &now, bool actionable)
{
    QVariantList chips;
    for (const ChainTarget &target : step.targets)
        chips.append(QVariantMap{{u"kind"_s, es::targetKindWord(target.kind)},
                                 {u"label"_s, target.label},
                                 {u"labelHtml"_s, target.label.toHtmlEscaped()}});
    const StepOnNow onNow = stepOnNow(board, step, now);
    QVariantList lines;
    for (const StepOnCallEntry &entry : onNow.entries) {
        const es::EntryLine line = es::entryLine(entry);
        lines.append(QVariantMap{{u"marker"_s, entryMarkerName(line.marker)}, {u"text"_s, line.text}});
    }
    return QVariantMap{
        {u"kind"_s, u"step"_s},
        {u"index"_s, index},
        {u"number"_s, QString::number(index + 1)},
        {u"title"_s, u"Step %1"_s.arg(index + 1)},
        {u"at"_s, es::atText(start).value_or(QString())},
        {u"chips"_s, chips},
        {u"nothing"_s, step.targets.isEmpty() ? u"Nothing is on this step."_s : QString()},
        {u"reachesNobody"_s, step.reachesNobody},
        {u"reachesNobodyText"_s, step.reachesNobody ? u"Reaches nobody — the escalation stops here."_s : QString()},
        {u"lines"_s, lines},
        {u"note"_s, es::stepNote(step, onNow).value_or(QString())},
        {u"spoken"_s, es::stepSpokenLabel(step, index, start, actionable)},
        {u"first"_s, index == 0},
    };
}

} // namespace

QVariantList escalationStepperRows(const ChainPolicy &policy, const OnCallBoard &board, const QDateTime &now,
                                   bool actionable)
{
    QVariantList rows;
    const QList<std::optional<int>> starts = stepStartMinutes(policy);
    const int n = int(policy.steps.size());
    for (int i = 0; i < n; ++i) {
        const ChainStep &step = policy.steps.at(i);
        rows.append(stepRow(board, step, i, starts.at(i), now, actionable));
        if (es::hasWaitRow(policy, i)) {
            const QString delay = es::waitDelayText(step);
            const QString tail = es::waitTail(i, i == n - 1);
            rows.append(QVariantMap{{u"kind"_s, u"wait"_s},
                                    {u"index"_s, i},
                                    {u"lead"_s, u"Waits "_s},
                                    {u"delay"_s, delay},
                                    {u"tail"_s, tail},
                                    {u"leadHtml"_s, u"Waits "_s.toHtmlEscaped()},
                                    {u"delayHtml"_s, delay.toHtmlEscaped()},
                                    {u"tailHtml"_s, tail.toHtmlEscaped()},
                                    {u"spoken"_s, u"Waits "_s + delay + tail}});
        }
    }
    rows.append(QVariantMap{{u"kind"_s, u"repeat"_s},
                            {u"title"_s, u"Repeat the whole chain"_s},
                            {u"value"_s, es::repeatValue(policy.repeat)},
                            {u"explanation"_s, es::repeatExplanation(policy)},
                            {u"spoken"_s, es::repeatSpokenLabel(policy)},
                            {u"hasSteps"_s, n > 0}});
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

QVariantList EscalationStepperModel::rows() const
{
    return escalationStepperRows(m_policy, m_board, m_now, m_actionable);
}

} // namespace korvo

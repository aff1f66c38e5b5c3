#pragma once
// The escalation stepper's rows for its view: one step row per step, a wait
// row after it where the chain waits, and the closing repeat row. Its inputs
// are the policy, the board and now; it keeps nothing else.

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/ui/escalationstepperrow.h"
#include "features/oncall/ui/oncallvalues.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

Q_DECLARE_METATYPE(korvo::ChainPolicy)
Q_DECLARE_METATYPE(korvo::OnCallBoard)

namespace korvo {

// The rows in drawing order.
[[nodiscard]] QList<EscalationStepperRow> escalationStepperRows(const ChainPolicy &policy, const OnCallBoard &board,
                                                                const QDateTime &now, bool actionable);

class EscalationStepperModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::teamui::ChainPolicyValue policy READ policy WRITE setPolicy NOTIFY changed)
    Q_PROPERTY(korvo::teamui::OnCallBoardValue board READ board WRITE setBoard NOTIFY changed)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY changed)
    // Whether the caller offers the step, wait and repeat actions.
    Q_PROPERTY(bool actionable READ actionable WRITE setActionable NOTIFY changed)
    Q_PROPERTY(QList<korvo::EscalationStepperRow> rows READ rows NOTIFY changed)
public:
    explicit EscalationStepperModel(QObject *parent = nullptr) : QObject(parent) {}
    [[nodiscard]] teamui::ChainPolicyValue policy() const { return {m_policy}; }
    void setPolicy(const teamui::ChainPolicyValue &policy);
    [[nodiscard]] teamui::OnCallBoardValue board() const { return {m_board}; }
    void setBoard(const teamui::OnCallBoardValue &board);
    [[nodiscard]] QDateTime now() const { return m_now; }
    void setNow(const QDateTime &now);
    [[nodiscard]] bool actionable() const { return m_actionable; }
    void setActionable(bool actionable);
    [[nodiscard]] QList<EscalationStepperRow> rows() const;

Q_SIGNALS:
    void changed();

private:
    ChainPolicy m_policy;
    OnCallBoard m_board;
    QDateTime m_now;
    bool m_actionable = false;
};

} // namespace korvo

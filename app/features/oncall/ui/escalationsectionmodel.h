#pragma once
// The Escalation section for QML: one block per policy with what its policy,
// timeline and facts cards show, and the chain's actions started from them.
// An action looks its policy up on the board shown when it is tapped.

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/ui/oncallboardviewmodel.h"
#include "features/oncall/ui/oncallvalues.h"
#include "features/oncall/ui/oncallviewtexts.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace korvo::teamui {

// A row of a policy's timeline or facts card.
class EscalationRowItem {
    Q_GADGET
    QML_VALUE_TYPE(escalationRowItem)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(bool attention MEMBER attention)

public:
    QString title;
    QString subtitle;
    QString value;
    bool attention = false;
    friend bool operator==(const EscalationRowItem &, const EscalationRowItem &) = default;
};

// What one policy's block shows: its card, the stepper's policy, the delete
// row, and the timeline and facts cards beside it.
class EscalationPolicyItem {
    Q_GADGET
    QML_VALUE_TYPE(escalationPolicyItem)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString anchorKey MEMBER anchorKey)
    Q_PROPERTY(korvo::teamui::ChainPolicyValue policy MEMBER policy)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(bool noSteps MEMBER noSteps)
    Q_PROPERTY(bool adminNote MEMBER adminNote)
    Q_PROPERTY(bool canEdit MEMBER canEdit)
    Q_PROPERTY(bool hasDelete MEMBER hasDelete)
    Q_PROPERTY(korvo::teamui::DeleteRowFields deleteRow MEMBER deleteRow)
    Q_PROPERTY(bool timeline MEMBER timeline)
    Q_PROPERTY(bool timelineSlot MEMBER timelineSlot)
    Q_PROPERTY(QList<korvo::teamui::EscalationRowItem> timelineRows MEMBER timelineRows)
    Q_PROPERTY(QList<korvo::teamui::EscalationRowItem> facts MEMBER facts)

public:
    QString id;
    QString anchorKey;
    ChainPolicyValue policy;
    QString title;
    QString caption;
    bool noSteps = false;
    bool adminNote = false;
    bool canEdit = false;
    bool hasDelete = false;
    DeleteRowFields deleteRow;
    bool timeline = false;
    bool timelineSlot = false;
    QList<EscalationRowItem> timelineRows;
    QList<EscalationRowItem> facts;
    friend bool operator==(const EscalationPolicyItem &, const EscalationPolicyItem &) = default;
};

// One block per policy, in board order.
[[nodiscard]] QList<EscalationPolicyItem> escalationPolicyBlocks(const OnCallBoard &board, const QString &siteName,
                                                                 bool canEditChain);

class EscalationSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::teamui::OnCallBoardViewModel *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(QList<korvo::teamui::EscalationPolicyItem> policies READ policies NOTIFY policiesChanged)
    Q_PROPERTY(QString emptySubtitle READ emptySubtitle NOTIFY policiesChanged)
    Q_PROPERTY(korvo::teamui::EscalationSectionTexts texts READ texts CONSTANT)
public:
    explicit EscalationSectionModel(QObject *parent = nullptr) : QObject(parent) {}
    [[nodiscard]] OnCallBoardViewModel *view() const { return m_view; }
    void setView(OnCallBoardViewModel *view);
    [[nodiscard]] QList<EscalationPolicyItem> policies() const { return m_policies; }
    [[nodiscard]] QString emptySubtitle() const { return m_emptySubtitle; }
    // The section's fixed texts, by name.
    [[nodiscard]] static EscalationSectionTexts texts();

    Q_INVOKABLE void addStep(const QString &policyId);
    Q_INVOKABLE void setRepeat(const QString &policyId);
    Q_INVOKABLE void setStepDelay(const QString &policyId, int index);
    Q_INVOKABLE void stepActions(const QString &policyId, int index);
    Q_INVOKABLE void deletePolicy(const QString &policyId);

Q_SIGNALS:
    void viewChanged();
    void policiesChanged();

private:
    void update();
    [[nodiscard]] std::optional<ChainPolicy> policyOf(const QString &policyId) const;
    // The policy while the user may change the chain and no write runs.
    [[nodiscard]] std::optional<ChainPolicy> editablePolicy(const QString &policyId) const;
    [[nodiscard]] QPointer<QQuickItem> context() const;

    QPointer<OnCallBoardViewModel> m_view;
    QMetaObject::Connection m_connection;
    QList<EscalationPolicyItem> m_policies;
    QString m_emptySubtitle;
};

} // namespace korvo::teamui

#pragma once
// The Escalation section for QML: one block per policy with what its policy,
// timeline and facts cards show, and the chain's actions started from them.
// An action looks its policy up on the board shown when it is tapped.

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/ui/oncallboardviewmodel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace korvo::teamui {

// One map per policy, in board order: id, anchorKey, policy (the
// korvo::ChainPolicy), title, caption, noSteps, adminNote, canEdit,
// hasDelete, deleteRow, timeline, timelineSlot, timelineRows [{title,
// subtitle, attention}], facts [{title, value, attention}].
[[nodiscard]] QVariantList escalationPolicyBlocks(const OnCallBoard &board, const QString &siteName,
                                                  bool canEditChain);

class EscalationSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::teamui::OnCallBoardViewModel *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(QVariantList policies READ policies NOTIFY policiesChanged)
    Q_PROPERTY(QString emptySubtitle READ emptySubtitle NOTIFY policiesChanged)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
public:
    explicit EscalationSectionModel(QObject *parent = nullptr) : QObject(parent) {}
    [[nodiscard]] OnCallBoardViewModel *view() const { return m_view; }
    void setView(OnCallBoardViewModel *view);
    [[nodiscard]] QVariantList policies() const { return m_policies; }
    [[nodiscard]] QString emptySubtitle() const { return m_emptySubtitle; }
    // The section's fixed texts, by name.
    [[nodiscard]] static QVariantMap texts();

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
    QVariantList m_policies;
    QString m_emptySubtitle;
};

} // namespace korvo::teamui

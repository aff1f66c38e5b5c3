#pragma once
// The approval screen ("/approve/:challengeId"): the screen's state
// (approvalStateProvider of the challenge id) as the shared status and one
// typed view, and the deny and approve actions. It holds what the view
// cannot take from the state: whether this device has a passkey, the
// outcome and failure of the last action, whether one runs, and the ticker
// that re-reads the time while a pending request has an expiry.

#include "core/kernel/clock.h"
#include "core/kernel/clockprovider.h"
#include "design_system/tokens/fernlospacing.h"
#include "features/stepup/data/stepupmodels.h"
#include "features/stepup/state/approvalstate.h"
#include "features/stepup/ui/approvalview.h"
#include "features/stepup/ui/stepupviewrules.h"
#include "routerview.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QCoroTask>
#include <QDateTime>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

class ApprovalViewModel : public korvo::ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString challengeId READ challengeId WRITE setChallengeId NOTIFY inputsChanged)

    Q_PROPERTY(korvo::ApprovalView state READ state NOTIFY changed)
    // The last action's failure, or empty.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString approveSpokenLabel READ approveSpokenLabel CONSTANT)

public:
    explicit ApprovalViewModel(QObject *parent = nullptr);
    ~ApprovalViewModel() override;

    [[nodiscard]] QString challengeId() const { return m_challengeId; }
    // Taken once, before the view model is attached.
    void setChallengeId(const QString &id);

    [[nodiscard]] ApprovalView state() const { return m_view; }
    [[nodiscard]] QString errorText() const { return m_error; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] static QString approveSpokenLabel();
    [[nodiscard]] std::optional<bool> hasPasskey() const { return m_hasPasskey; }

    Q_INVOKABLE void deny();
    Q_INVOKABLE void approve();
    // "Done": back when the router can pop, else to "/".
    Q_INVOKABLE void leave(korvo::routing::RouterView *router);
    // The form factor's page gutter for a page `width` wide.
    Q_INVOKABLE [[nodiscard]] double pageGutter(const korvo::ds::FernloSpacing &spacing, double width) const;

Q_SIGNALS:
    void inputsChanged();

protected:
    void screenAttached() override;

private:
    QCoro::Task<> resolvePasskey();
    QCoro::Task<> runDeny();
    QCoro::Task<> runApprove(QJsonObject options);
    [[nodiscard]] ApprovalViewInputs viewInputs() const;
    // The view again from the last state, at once: after an action, the
    // passkey's answer and each tick.
    void refreshView();
    // Re-reads the time every second while a pending request has an expiry.
    void syncTicker();

    QString m_challengeId;
    ApprovalState m_state;
    ApprovalView m_view;
    bool m_busy = false;
    QString m_error;
    std::optional<ApprovalOutcome> m_override;
    std::optional<bool> m_hasPasskey;
    TimeServices m_time; // outlives m_ticker
    TimerHandle m_ticker;
};

} // namespace korvo

#pragma once
// The approval screen's state: the request (stepUpInfoProvider of the
// challenge id), whether this device has a passkey, the outcome and the deny
// and approve actions. An id outside the safe set is refused before any
// request; the screen then shows its failure state.

#include "core/kernel/clock.h"
#include "core/kernel/clockprovider.h"
#include "ui/viewmodel/viewmodel.h"
#include "design_system/tokens/fernlospacing.h"
#include "features/stepup/data/stepupmodels.h"
#include "features/stepup/ui/stepuprow.h"
#include "features/stepup/ui/stepupviewrules.h"
#include "routerview.h"

#include <QCoroTask>
#include <QDateTime>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <optional>

namespace korvo {

class ApprovalViewModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString challengeId READ challengeId WRITE setChallengeId NOTIFY changed)
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(QString loadErrorText READ loadErrorText NOTIFY changed)
    Q_PROPERTY(Outcome outcome READ outcome NOTIFY changed)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QList<korvo::StepUpRow> rows READ rows NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool canApprove READ canApprove NOTIFY changed)
    Q_PROPERTY(bool offersDeny READ offersDeny NOTIFY changed)
    Q_PROPERTY(QString approveSpokenLabel READ approveSpokenLabel CONSTANT)

public:
    enum Status { Loading, Failed, Ready };
    Q_ENUM(Status)
    // ApprovalOutcome, upper-cased for QML.
    enum Outcome { Pending, Approved, HandedOff, Denied, Expired, Consumed };
    Q_ENUM(Outcome)

    explicit ApprovalViewModel(QObject *parent = nullptr);
    ~ApprovalViewModel() override;

    [[nodiscard]] QString challengeId() const { return m_challengeId; }
    // Taken once, before the view model is attached.
    void setChallengeId(const QString &id);

    [[nodiscard]] Status status() const;
    // The failed load's sentence, "Couldn't load this request." when it has none.
    [[nodiscard]] QString loadErrorText() const;
    [[nodiscard]] Outcome outcome() const;
    [[nodiscard]] QString headline() const;
    [[nodiscard]] QString errorText() const { return m_error; }
    [[nodiscard]] QList<StepUpRow> rows() const;
    [[nodiscard]] bool busy() const { return m_busy; }
    // Pending, this device has a passkey and the request carries options.
    [[nodiscard]] bool canApprove() const;
    // "Deny" shows while the request is pending.
    [[nodiscard]] bool offersDeny() const;
    [[nodiscard]] static QString approveSpokenLabel();
    [[nodiscard]] std::optional<bool> hasPasskey() const { return m_hasPasskey; }

    Q_INVOKABLE void deny();
    Q_INVOKABLE void approve();
    // "Done": back when the router can pop, else to "/".
    Q_INVOKABLE void leave(korvo::routing::RouterView *router);
    // The form factor's page gutter for a page `width` wide.
    Q_INVOKABLE [[nodiscard]] double pageGutter(const korvo::ds::FernloSpacing &spacing, double width) const;

Q_SIGNALS:
    void changed();

protected:
    void attached() override;

private:
    QCoro::Task<> resolvePasskey();
    QCoro::Task<> runDeny();
    QCoro::Task<> runApprove(QJsonObject options);
    [[nodiscard]] const StepUpInfo *info() const;
    [[nodiscard]] ApprovalOutcome currentOutcome() const;
    // The outcome an action set, else the request's own (approvalOutcomeOf).
    [[nodiscard]] ApprovalOutcome outcomeOf(const StepUpInfo &info, const QDateTime &now) const;
    [[nodiscard]] QDateTime now() const;
    // Re-reads the time every second while a pending request has an expiry.
    void syncTicker();
    void commit();

    QString m_challengeId;
    bool m_safeId = false;
    std::optional<StepUpInfo> m_info;
    std::exception_ptr m_loadError;
    bool m_busy = false;
    QString m_error;
    std::optional<ApprovalOutcome> m_override;
    std::optional<bool> m_hasPasskey;
    std::function<QDateTime()> m_clock;
    TimeServices m_time; // outlives m_ticker
    TimerHandle m_ticker;
};

} // namespace korvo

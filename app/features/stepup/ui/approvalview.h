#pragma once
// What the approval screen shows of a loaded request, as one value for QML:
// the headline, the request card's rows and which of "Deny" and "Approve"
// it offers. Built from the screen's state, "now", the outcome an action
// set and whether this device has a passkey.

#include "features/stepup/ui/stepuprow.h"
#include "features/stepup/ui/stepupviewrules.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <optional>

namespace korvo {

struct ApprovalState;

// What the view model knows beside the state.
struct ApprovalViewInputs {
    QDateTime now;
    // The outcome an action set, else the request's own.
    std::optional<ApprovalOutcome> override;
    // None until the passkey bridge has answered.
    std::optional<bool> hasPasskey;
};

class ApprovalView {
    Q_GADGET
    QML_VALUE_TYPE(approvalView)
    Q_PROPERTY(QString headline MEMBER headline)
    Q_PROPERTY(QList<korvo::StepUpRow> rows MEMBER rows)
    Q_PROPERTY(bool canApprove MEMBER canApprove)
    Q_PROPERTY(bool offersDeny MEMBER offersDeny)

public:
    ApprovalOutcome outcome = ApprovalOutcome::pending;
    // Empty until the request has loaded.
    QString headline;
    // Empty until the request has loaded.
    QList<StepUpRow> rows;
    // Pending, this device has a passkey and the request carries options.
    bool canApprove = false;
    // "Deny" shows while the request is pending.
    bool offersDeny = false;

    [[nodiscard]] static ApprovalView of(const ApprovalState &state, const ApprovalViewInputs &in);
    friend bool operator==(const ApprovalView &, const ApprovalView &) = default;
};

// The sentence of a failed load: the step-up failure's own, else "Couldn't
// load this request." (also for a refused id).
[[nodiscard]] QString approvalLoadErrorText(std::exception_ptr error);

} // namespace korvo

#pragma once
// The approval screen's state, one per challenge id: the request as it
// loads (kept while it loads again and beside a failed reload). An id
// outside the safe set is refused before any request: the request is then
// a RefusedStepUpIdException and the screen shows its failure.

#include "core/kernel/asyncvalue.h"
#include "core/kernel/providers.h"
#include "features/stepup/data/stepupmodels.h"

#include <QString>

#include <exception>

namespace korvo {

// The failure of a request the screen never made.
class RefusedStepUpIdException : public std::exception {
public:
    [[nodiscard]] const char *what() const noexcept override { return "refused step-up id"; }
};

struct ApprovalState {
    bool safeId = false;
    AsyncValue<StepUpInfo> request;

    bool operator==(const ApprovalState &) const = default;
};

struct ApprovalInputs {
    QString challengeId;
    // Read only for a safe id.
    AsyncValue<StepUpInfo> request;
};

[[nodiscard]] ApprovalState approvalState(const ApprovalInputs &in);

// Keyed by challenge id; reads the request only for a safe id.
extern const Family<Provider<ApprovalState>, QString> approvalStateProvider;

} // namespace korvo

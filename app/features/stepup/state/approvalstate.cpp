/*
 * Joins the id check and the loaded request into the approval screen's state.
 */
#include "features/stepup/state/approvalstate.h"

#include "features/stepup/state/stepupproviders.h"

using namespace Qt::StringLiterals;

namespace korvo {

ApprovalState approvalState(const ApprovalInputs &in)
{
    ApprovalState state;
    state.safeId = isSafeStepUpId(in.challengeId);
    state.request = state.safeId ? in.request
                                 : AsyncValue<StepUpInfo>::error(std::make_exception_ptr(RefusedStepUpIdException()));
    return state;
}

// The provider skips the watch for an unsafe id, which is what keeps the load from starting;
// approvalState checks the id again and puts the refusal in place of the untouched default
// request.
const Family<Provider<ApprovalState>, QString> approvalStateProvider =
    family<QString>(u"approvalStateProvider"_s, [](Ref &ref, const QString &challengeId) {
        ApprovalInputs in;
        in.challengeId = challengeId;
        if (isSafeStepUpId(challengeId))
            in.request = ref.watch(stepUpInfoProvider(challengeId));
        return approvalState(in);
    });

} // namespace korvo

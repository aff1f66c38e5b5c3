/*
 * Derives what the approval screen shows from its state, and picks the sentence for a failed load.
 */
#include "features/stepup/ui/approvalview.h"

#include "features/stepup/state/approvalstate.h"
#include "features/stepup/state/stepuptexts.h"
#include "features/stepup/ui/stepupviewtexts.h"

namespace korvo {

ApprovalView ApprovalView::of(const ApprovalState &state, const ApprovalViewInputs &in)
{
    ApprovalView view;
    const StepUpInfo *info = state.request.valueOrNull();
    // Without a request only the outcome is set, so the headline and rows stay empty and neither
    // action is offered.
    if (!info) {
        view.outcome = in.override.value_or(ApprovalOutcome::pending);
        return view;
    }
    view.outcome = approvalOutcomeOf(*info, in.now, in.override);
    view.headline = approvalHeadline(view.outcome, in.hasPasskey, info->passkeyOptions.has_value());
    view.rows = approvalRows(*info, view.outcome, in.now);
    const bool pending = view.outcome == ApprovalOutcome::pending;
    // An unanswered passkey question counts as no here, while the headline gets the optional
    // itself.
    view.canApprove = pending && in.hasPasskey.value_or(false) && info->passkeyOptions.has_value();
    view.offersDeny = pending;
    return view;
}

QString approvalLoadErrorText(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const RefusedStepUpIdException &) {
        // Caught here because stepUpErrorText does not know this type and would answer with its
        // "Couldn't verify" fallback.
        return stepupview::couldNotLoad;
    } catch (...) {
    }
    const std::optional<QString> text = error ? stepUpErrorText(error) : std::nullopt;
    return text && !text->isEmpty() ? *text : stepupview::couldNotLoad;
}

} // namespace korvo

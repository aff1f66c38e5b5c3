#pragma once
// Opens the step-up sheet for a challenge and waits for it.

#include "features/stepup/data/stepupmodels.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QQuickItem;

namespace korvo {

// Shows StepUpSheet over the window of `context` through showAdaptiveModal
// (a bottom sheet on compact windows, a dialog on wider ones). Completes with
// the verified challenge and its run, or nothing when the user closed the
// sheet or the challenge ended without a run. `context` is used only before
// the first suspension.
QCoro::Task<std::optional<StepUpResult>> showStepUpSheet(QQuickItem *context, StepUpChallenge challenge,
                                                         QString title);

} // namespace korvo

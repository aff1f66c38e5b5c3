#pragma once
// The step-up client and the state of the step-up views.

#include "core/kernel/providers.h"
#include "features/stepup/data/stepupclient.h"
#include "features/stepup/data/stepupmodels.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace korvo {

// Built on the watched backend client; kept for the run.
extern const Provider<std::shared_ptr<TolvanStepUpClient>> tolvanStepUpClientProvider;

// One challenge as the approval screen shows it; disposed when unwatched. A
// failed load stays failed until refreshed.
extern const Family<FutureProvider<StepUpInfo>, QString> stepUpInfoProvider;

// The "now" of the step-up views: the freshness clock.
extern const Provider<std::function<QDateTime()>> stepUpClockProvider;

} // namespace korvo

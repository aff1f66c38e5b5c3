#pragma once
// The dialogs and sheets the commands views open, as one provider: the app
// uses the real ones, tests override it with scripted answers. Each opens
// over the window of `context`.

#include "core/kernel/providers.h"
#include "features/site_ops/data/sitecommandmodels.h"
#include "features/site_ops/state/devicessection.h"
#include "features/stepup/data/stepupmodels.h"
#include "ui/modal/korvoconfirmspec.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QQuickItem;

namespace korvo {

struct SiteOpsModals {
    // True only when confirmed.
    std::function<QCoro::Task<bool>(QQuickItem *context, modal::KorvoConfirmSpec spec)> confirm;
    // The verified challenge, or none when the sheet was closed.
    std::function<QCoro::Task<std::optional<StepUpResult>>(QQuickItem *context, StepUpChallenge challenge,
                                                           QString title)>
        stepUp;
    // The two-step verification set-up; true when finished.
    std::function<QCoro::Task<bool>(QQuickItem *context)> enrollment;
    // The run sheet; completes when it closes.
    std::function<QCoro::Task<>(QQuickItem *context, QString runId, QString slug, std::optional<QString> label,
                                QList<CommandStep> steps)>
        runSheet;
    // A command's history sheet; completes when it closes.
    std::function<QCoro::Task<>(QQuickItem *context, SiteCommand command, QString slug)> history;
    // A device's sheet; what it was closed with, or none.
    std::function<QCoro::Task<std::optional<DeviceSheetAction>>(QQuickItem *context, DeviceRow row)> deviceSheet;
};

// The app's modals. The set-up flow belongs to the security feature, so
// start-up hands it in; without it the set-up row opens nothing.
[[nodiscard]] std::shared_ptr<const SiteOpsModals>
appSiteOpsModals(std::function<QCoro::Task<bool>(QQuickItem *context)> enrollment = {});

extern const Provider<std::shared_ptr<const SiteOpsModals>> siteOpsModalsProvider;

// Shows CommandRunSheet through showAdaptiveModal and completes when it closes.
QCoro::Task<> showCommandRunSheet(QQuickItem *context, QString runId, QString slug,
                                  std::optional<QString> label = std::nullopt, QList<CommandStep> steps = {});
// Shows DeviceSheet through showAdaptiveModal; what it was closed with, or none.
QCoro::Task<std::optional<DeviceSheetAction>> showDeviceSheet(QQuickItem *context, DeviceRow row);
// Shows CommandHistorySheet through showAdaptiveModal and completes when it closes.
QCoro::Task<> showCommandHistorySheet(QQuickItem *context, SiteCommand command, QString slug);

} // namespace korvo

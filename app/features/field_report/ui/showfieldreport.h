#pragma once
// The one way into filing a field report: the window is photographed as it
// is, the rest of the evidence is gathered while the composer opens, and the
// composer is shown (a dialog on medium and large windows, a bottom sheet on
// compact ones) until it is closed.

#include "core/kernel/container.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

class ProviderContainer;

// The composer's largest size on a window `windowWidth` wide; an empty size
// for the compact bottom sheet.
[[nodiscard]] QSizeF composerDialogSize(double windowWidth);

// Does nothing while reporting is suppressed, or while another report is
// being opened or composed (one long press can reach nested tiles).
// Completes when the composer is closed. `suspectPanelId`: the panel the
// user pointed at.
QCoro::Task<> showFieldReport(QPointer<QQuickItem> context, ProviderContainer &container,
                              std::optional<qint64> suspectPanelId = std::nullopt);
// The same, started from an item of a view whose engine has a container.
void openFieldReport(QPointer<QQuickItem> context, std::optional<qint64> suspectPanelId);
// Whether a report is being opened or composed now.
[[nodiscard]] bool fieldReportOpen();

// Start-up: the shared screens' report entry points open this composer, and
// hide while reporting is suppressed.
[[nodiscard]] Override reportEntryOverride();

namespace fieldreportui {

// For QML callers (the Help section): FieldReportFlow.show(item).
class FieldReportFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE void show(QQuickItem *context);
};

} // namespace fieldreportui

} // namespace korvo

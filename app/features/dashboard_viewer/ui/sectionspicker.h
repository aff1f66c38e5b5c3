#pragma once
// Opening the sections picker: a dialog on medium and large windows, a bottom
// sheet on compact ones. Every toggle goes straight to `sections`.

#include "features/dashboard_viewer/state/dashboardsections.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>

namespace korvo {

// A bottom sheet (without a close button) below 600 logical pixels of
// window width, else a dialog of at most 520 x 640 with one.
[[nodiscard]] bool sectionsPickerIsSheet(double windowWidth);

// Completes when the picker closes.
QCoro::Task<> showSectionsPicker(QPointer<QQuickItem> context, double windowWidth,
                                 QPointer<DashboardSections> sections);

} // namespace korvo

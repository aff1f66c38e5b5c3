#pragma once
// The way shared screens open a field report without knowing the feature
// that files it: the title rows, the dashboard tiles and the overview's slots
// read this provider, and the field-report feature overrides it at start-up.

#include "core/kernel/provider.h"

#include <QPointer>
#include <QQuickItem>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace korvo {

struct ReportEntry {
    bool suppressed = true; // entry points hide (and a long press does nothing) while true
    // Opens the field-report flow over the window of `context`; `suspectPanelId`: the panel pointed at.
    std::function<void(QPointer<QQuickItem> context, std::optional<qint64> suspectPanelId)> open;
};

// Default: suppressed, no opener (nothing to open in a build without field reports).
extern const Provider<ReportEntry> reportEntryProvider;

} // namespace korvo

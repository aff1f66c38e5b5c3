#pragma once
// Placeholder until the annotator page lands.
#include "features/field_report/state/reportmarkup.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QQuickItem>

#include <optional>

namespace korvo {
QCoro::Task<std::optional<ReportMarkup>> showReportAnnotator(QPointer<QQuickItem> context, ReportMarkup start,
                                                             QByteArray png);
}

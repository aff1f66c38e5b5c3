#pragma once
// Opening the report annotator: the screenshot of a report on a page over
// the whole window, where the user circles what is wrong and hides what must
// not leave the plant.

#include "features/field_report/state/reportmarkup.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>

#include <optional>

namespace korvo {

// Shows `png` with the marks of `start` over the window of `context` (an
// item of the calling view) and completes with the marks confirmed with
// "Done", or none when the page was left any other way (Back, Escape) or the
// picture cannot be decoded (the page then closes at once). `context` is used
// only before the first suspension.
QCoro::Task<std::optional<ReportMarkup>> showReportAnnotator(QPointer<QQuickItem> context, ReportMarkup start,
                                                             QByteArray png);

} // namespace korvo

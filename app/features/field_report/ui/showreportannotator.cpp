#include "features/field_report/ui/showreportannotator.h"
namespace korvo {
QCoro::Task<std::optional<ReportMarkup>> showReportAnnotator(QPointer<QQuickItem>, ReportMarkup, QByteArray)
{
    co_return std::nullopt;
}
}

#include "features/field_report/ui/myreportsmodel.h"

namespace korvo::fieldreportui {

MyReportsModel::MyReportsModel(QObject *parent)
    : ScreenViewModel(parent)
{
    const QString failed = MyReportsState().failedText;
    // Whatever the failure, the list says the same: it is retried by
    // opening it again.
    watchState([]() -> const auto & { return myReportsStateProvider; },
               [this](const MyReportsState &state) {
                   m_view = MyReportsView::of(state);
                   return statusOf(state.rows, [](const QList<MyReportRow> &rows) { return rows.isEmpty(); });
               },
               [failed](std::exception_ptr) { return failed; });
}

MyReportsModel::~MyReportsModel() = default;

} // namespace korvo::fieldreportui

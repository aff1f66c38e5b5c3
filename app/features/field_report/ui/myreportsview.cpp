/*
 * Copies the provider's report state into plain values that QML can read and compare.
 * MyReportsView::of takes the fixed texts in every state and converts rows one by one through
 * MyReportRowItem::of, keeping their order.
 */
#include "features/field_report/ui/myreportsview.h"

namespace korvo::fieldreportui {

MyReportRowItem MyReportRowItem::of(const MyReportRow &row)
{
    MyReportRowItem item;
    item.reportId = row.reportId;
    item.category = row.category;
    item.message = row.message;
    item.detail = row.detail;
    // Without a pill the label stays empty and the colour keeps its default, so QML should test
    // hasPill first.
    if (row.pill) {
        item.hasPill = true;
        item.pillLabel = row.pill->label;
        item.pillColor = static_cast<int>(row.pill->color);
    }
    return item;
}

MyReportsView MyReportsView::of(const MyReportsState &state)
{
    MyReportsView view;
    view.title = state.title;
    view.closeTooltip = state.closeTooltip;
    view.loadingText = state.loadingText;
    view.failedText = state.failedText;
    view.emptyText = state.emptyText;
    if (const QList<MyReportRow> *rows = state.rows.valueOrNull()) {
        view.rows.reserve(rows->size());
        for (const MyReportRow &row : *rows)
            view.rows.append(MyReportRowItem::of(row));
    }
    return view;
}

} // namespace korvo::fieldreportui

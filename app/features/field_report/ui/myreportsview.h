#pragma once
// What the report list shows, as one value for QML: its fixed texts and the
// rows of the reports in the order the backend gave them.

#include "features/field_report/state/myreports.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo::fieldreportui {

class MyReportRowItem {
    Q_GADGET
    QML_VALUE_TYPE(myReportRowItem)
    Q_PROPERTY(QString reportId MEMBER reportId)
    Q_PROPERTY(QString category MEMBER category)
    Q_PROPERTY(QString message MEMBER message)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(bool hasPill MEMBER hasPill)
    Q_PROPERTY(QString pillLabel MEMBER pillLabel)
    // The theme colour of the pill, as an int (Qt 6.4's compiled QML cannot
    // read an enum-typed property of a value type): 0 brand, 1 accent,
    // 2 muted text, 3 secondary text, in the order of ReportPillColor.
    Q_PROPERTY(int pillColor MEMBER pillColor)

public:
    QString reportId;
    QString category;
    QString message;
    QString detail;
    bool hasPill = false;
    QString pillLabel;
    int pillColor = static_cast<int>(ReportPillColor::secondary);

    [[nodiscard]] static MyReportRowItem of(const MyReportRow &row);
    bool operator==(const MyReportRowItem &) const = default;
};

class MyReportsView {
    Q_GADGET
    QML_VALUE_TYPE(myReportsView)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString closeTooltip MEMBER closeTooltip)
    Q_PROPERTY(QString loadingText MEMBER loadingText)
    Q_PROPERTY(QString failedText MEMBER failedText)
    Q_PROPERTY(QString emptyText MEMBER emptyText)
    Q_PROPERTY(QList<korvo::fieldreportui::MyReportRowItem> rows MEMBER rows)

public:
    QString title;
    QString closeTooltip;
    QString loadingText;
    QString failedText;
    QString emptyText;
    // Empty until the list has loaded.
    QList<MyReportRowItem> rows;

    [[nodiscard]] static MyReportsView of(const MyReportsState &state);
    bool operator==(const MyReportsView &) const = default;
};

} // namespace korvo::fieldreportui

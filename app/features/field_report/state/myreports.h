#pragma once
// The user's own filed reports ("Your reports"): the list as the backend
// gives it, and the list screen's state built from it by pure builders.

#include "core/kernel/asyncvalue.h"
#include "core/kernel/providers.h"
#include "features/field_report/data/reportanswers.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// The reports of whoever the app acts for now, newest first as the backend
// orders them. Fetched afresh each time it is watched after being dropped and
// when the identity changes; a failure stays until the list is opened again.
extern const FutureProvider<QList<ReportStatus>> myReportsProvider;

// Which theme colour a status pill takes.
enum class ReportPillColor { brand, accent, muted, secondary };

struct ReportPill {
    QString label;
    ReportPillColor color = ReportPillColor::secondary;

    bool operator==(const ReportPill &) const = default;
};

// None when the backend gave no state name; the colour follows the state's
// group ("done", "in_progress", "cancelled", anything else).
[[nodiscard]] std::optional<ReportPill> reportStatusPill(const ReportStatus &report);

struct MyReportRow {
    QString reportId;
    QString category;
    // Empty: no message line.
    QString message;
    // "<humanId> · <age>", or only the age.
    QString detail;
    std::optional<ReportPill> pill;

    bool operator==(const MyReportRow &) const = default;
};

[[nodiscard]] MyReportRow myReportRow(const ReportStatus &report, const QDateTime &now);

struct MyReportsState {
    QString title = QStringLiteral("Your reports");
    QString closeTooltip = QStringLiteral("Close");
    QString loadingText = QStringLiteral("Loading…");
    QString failedText = QStringLiteral("Couldn’t load your reports. Check your connection and try again.");
    QString emptyText = QStringLiteral("You have not filed any reports yet.");
    AsyncValue<QList<MyReportRow>> rows;

    bool operator==(const MyReportsState &) const = default;
};

// The rows of one build, all aged against the same `now`. While the list
// loads (again) nothing of the previous answer is shown.
[[nodiscard]] MyReportsState myReportsState(const AsyncValue<QList<ReportStatus>> &reports, const QDateTime &now);

extern const Provider<MyReportsState> myReportsStateProvider;

} // namespace korvo

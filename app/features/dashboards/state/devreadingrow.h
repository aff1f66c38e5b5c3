#pragma once
// One line of the developer readings page: a dashboard's note (loading,
// failed, nothing to show) or one single-value panel and its resolved
// reading, already put into words for the page to lay out.

#include "design_system/tokens/fernlocolors.h"
#include "rendering/readings/readingstate.h"

#include <QColor>
#include <QList>
#include <QString>

#include <exception>

namespace korvo {

// A named fact of a reading ("Direction", "high").
struct DevReadingFact {
    QString label;
    QString value;

    bool operator==(const DevReadingFact &) const = default;
};

// One band of the reading's scale, placed as fractions of the scale's width.
struct DevReadingSegment {
    double start = 0.0;
    double width = 0.0;
    QColor color;
    QString text;  // "[0, 0.25) neutral green"
    bool active = false;

    bool operator==(const DevReadingSegment &) const = default;
};

struct DevReadingRow {
    enum class Kind { note, reading };
    enum class Status { loading, failed, ready };

    QString key;        // "<uid>" for a dashboard's note, "<uid>/<panel id>" for a panel
    QString dashboard;  // the dashboard's title, the section the row sits in
    Kind kind = Kind::reading;
    Status status = Status::loading;
    QString note;       // a note's sentence; a panel's failure
    QString title;      // the panel's title
    QString panelType;  // a single-value kind's type
    QString text;       // the reading's text
    SafetyFamily family = SafetyFamily::neutral;
    QColor familyColor;  // the design system's colour of the family
    QList<DevReadingFact> facts;
    QList<DevReadingSegment> segments;

    bool operator==(const DevReadingRow &) const = default;
};

// "alarm", "warning", "neutral"; "high", "low", "none".
[[nodiscard]] QString devFamilyName(SafetyFamily family);
[[nodiscard]] QString devDirectionName(ReadingDirection direction);
// The design system's colour of a family: critical, warning or neutral.
[[nodiscard]] QColor devFamilyColor(const ds::FernloColors &colors, SafetyFamily family);

// A panel whose reading resolved: its texts, facts and scale bands.
[[nodiscard]] DevReadingRow devReadingRow(const QString &dashboardUid, const QString &dashboardTitle,
                                          const QString &panelType, int panelId, const ReadingState &state,
                                          const ds::FernloColors &colors);
// A panel without a reading yet (loading) or whose data or reading failed.
[[nodiscard]] DevReadingRow devPanelStatusRow(const QString &dashboardUid, const QString &dashboardTitle,
                                              const QString &panelType, int panelId, const QString &title,
                                              std::exception_ptr failure);
// A dashboard's note: loading, failed, or without single-value panels.
[[nodiscard]] DevReadingRow devDashboardNote(const QString &dashboardUid, const QString &dashboardTitle,
                                             DevReadingRow::Status status, const QString &note);

} // namespace korvo

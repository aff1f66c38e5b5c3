#pragma once
// What the timeline card shows, worked out from its events: the header's
// count, the rows of its body (day dividers, events, the closing "Start of
// range" row) with their texts, colours by role, markers and spoken labels,
// and the paragraph of an empty range. The card only lays these out.

#include "data/alerts/alerthistory.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// A colour of the card by its role in the theme.
enum class TimelineTone {
    primaryText,
    secondaryText,
    mutedText,
    criticalText,
    warningText,
    info,
    criticalFill,
    warningFill,
    neutral,
};

// An axis marker: a filled dot, or a ring filled with the card surface.
struct TimelineMarker {
    bool ring = false;
    TimelineTone tone = TimelineTone::info;
    // In base units (4 px).
    double diameterU = 3;

    friend bool operator==(const TimelineMarker &, const TimelineMarker &) = default;
};

struct TimelinePhrase {
    QString text;
    bool emphasised = false;

    friend bool operator==(const TimelinePhrase &, const TimelinePhrase &) = default;
};

enum class TimelineRowKind { event, day, end };

struct TimelineRow {
    TimelineRowKind kind = TimelineRowKind::event;
    // No axis line above the marker (the body's first row) or below it (the end row).
    bool first = false;
    bool last = false;
    // The time column's text; empty for day rows.
    QString timeText;
    // In base units: the row's least height and the marker's centre from its top.
    double minHeightU = 13;
    double centreU = 3.75;
    std::optional<TimelineMarker> marker;

    // Event rows: the kind label and its colour, the title (muted for the
    // last-resolve marker), the detail as phrases, or, for an acknowledgement,
    // the person who acknowledged.
    QString kindLabel;
    TimelineTone labelTone = TimelineTone::secondaryText;
    QString title;
    bool titleMuted = false;
    QList<TimelinePhrase> detail;
    std::optional<QString> person;
    // Day rows: the label in capitals; the end row: its sentence.
    QString text;

    QString accessibleLabel;
};

struct TimelineBody {
    QList<TimelineRow> rows;
    // Without events: the lead sentence and the rest of the paragraph.
    bool empty = false;
    QString emptyLead;
    QString emptyText;
};

// The body for `events` (as buildAlertTimeline returns them) over the window
// of `preset` that ends at `now`. Times read in the local zone.
[[nodiscard]] TimelineBody timelineBody(const QList<AlertTimelineEvent> &events, const AlertHistoryPreset &preset,
                                        const QDateTime &now);

// The event's kind label ("FIRED · CRITICAL", "SHELVED", ...), its colour and marker.
[[nodiscard]] QString timelineKindLabel(const AlertTimelineEvent &event);
[[nodiscard]] TimelineTone timelineLabelTone(const AlertTimelineEvent &event);
[[nodiscard]] TimelineMarker timelineMarker(const AlertTimelineEvent &event);

// The history preset with that key; "24h", where the list starts, for an
// unknown key.
[[nodiscard]] AlertHistoryPreset timelinePreset(const QString &key);

namespace TimelineTexts {
[[nodiscard]] QString heading();
// "1 event", "{n} events".
[[nodiscard]] QString eventCount(qsizetype n);
[[nodiscard]] QString history();
[[nodiscard]] QString rangeNote();
[[nodiscard]] QString historyUnavailable();
// The width the time column is measured by.
[[nodiscard]] QString widestClock();
} // namespace TimelineTexts

} // namespace korvo

/*
 * Turns a list of alert events into rows that are ready to draw. timelineBody walks the events in
 * the order given, puts a day row before an event when the day label changes, and closes with an
 * end row for the start of the window. Each event goes through eventRow, which gathers label,
 * tone, marker, title and detail from the small helpers and joins them into the spoken label.
 * Nothing is sorted or filtered on the way, and no state is kept between calls.
 */
#include "features/alerts/state/timelinerows.h"

#include "design_system/formats/korvoformats.h"
#include "features/alerts/state/alertdays.h"

#include <chrono>

using namespace Qt::StringLiterals;
using korvo::ds::KorvoFormats;

namespace korvo {

namespace {

// All in base units: an event row is at least 13 units high, 52 px at 4 px a unit, with its marker
// centred 3.75 units, 15 px, below the top.
constexpr double eventMinHeightU = 13;
constexpr double eventCentreU = 3.75;
constexpr double dayMinHeightU = 9;
constexpr double dayCentreU = 4.5;
constexpr double endMinHeightU = 11;
constexpr double endCentreU = 3.75;
constexpr double markerU = 3;
constexpr double endMarkerU = 2;

QString severityWord(AlertSeverity severity)
{
    switch (severity) {
    case AlertSeverity::critical:
        return u"CRITICAL"_s;
    case AlertSeverity::warning:
        return u"WARNING"_s;
    case AlertSeverity::info:
        return u"INFO"_s;
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets the
    // compiler warn when a severity is added.
    return {};
}

// The severity's fill: critical and warning fills, else the info colour.
TimelineTone fillOf(const std::optional<AlertSeverity> &severity)
{
    // Comparing an empty optional with a value gives false, so an event without a severity falls
    // through to info with no check of its own.
    if (severity == AlertSeverity::critical)
        return TimelineTone::criticalFill;
    if (severity == AlertSeverity::warning)
        return TimelineTone::warningFill;
    return TimelineTone::info;
}

QString titleOf(const AlertTimelineEvent &event)
{
    // An empty name counts as no name. eventRow repeats this test for titleMuted, so the two must
    // change together.
    if (event.name && !event.name->isEmpty())
        return *event.name;
    if (event.kind == AlertTimelineKind::lastResolved)
        return u"Last alert resolved"_s;
    // A history event that names no alert: the alert model's own name for
    // a rule without one.
    return u"Alert"_s;
}

// Returns pieces that are joined without separators, so each piece carries its own spaces and
// dots. Values such as times, people and durations are emphasised, the words around them are not.
// A shelving with an end and an actor gives four: "Until ", the time, " · ", the actor.
QList<TimelinePhrase> detailOf(const AlertTimelineEvent &event)
{
    QList<TimelinePhrase> phrases;
    switch (event.kind) {
    case AlertTimelineKind::fired:
        // An unknown standing state counts as not standing, and the detail then stays empty even
        // if an end time is set.
        if (event.stillStanding.value_or(false)) {
            phrases.append({event.acknowledged.value_or(false) ? u"Still standing · acknowledged"_s
                                                               : u"Still standing · unacknowledged"_s,
                            false});
            if (event.until) {
                phrases.append({u" · shelved until "_s, false});
                phrases.append({KorvoFormats::clockTime(*event.until), true});
            }
        }
        break;
    case AlertTimelineKind::acknowledged:
        // The person row stands for the detail.
        break;
    case AlertTimelineKind::shelved:
        if (event.until) {
            phrases.append({u"Until "_s, false});
            phrases.append({KorvoFormats::clockTime(*event.until), true});
            if (event.actor) {
                phrases.append({u" · "_s, false});
                phrases.append({*event.actor, true});
            }
        }
        break;
    case AlertTimelineKind::unshelved:
        if (event.actor)
            phrases.append({*event.actor, true});
        break;
    case AlertTimelineKind::resolved:
        // The three branches exclude each other, and a known actor wins over the reason. With
        // neither, the detail can still consist of the duration alone.
        if (event.actor)
            phrases.append({*event.actor, true});
        else if (event.reason == AlertResolveReason::autoClose)
            phrases.append({u"Closed automatically · unacknowledged for 7 days"_s, false});
        else if (event.reason == AlertResolveReason::integration)
            phrases.append({u"Cleared at the source"_s, false});
        if (event.clearedAfter) {
            // The separator is needed only after an earlier phrase: "Cleared at the source ·
            // cleared after ..." against a plain "cleared after ...".
            phrases.append({phrases.isEmpty() ? u"cleared after "_s : u" · cleared after "_s, false});
            const auto d = std::chrono::duration_cast<KorvoFormats::Duration>(*event.clearedAfter);
            phrases.append({KorvoFormats::durationWord(d), true});
        }
        break;
    case AlertTimelineKind::lastResolved:
        break;
    }
    return phrases;
}

TimelineRow eventRow(const AlertTimelineEvent &event)
{
    TimelineRow row;
    row.kind = TimelineRowKind::event;
    row.minHeightU = eventMinHeightU;
    row.centreU = eventCentreU;
    row.timeText = KorvoFormats::clockTime(event.at);
    row.marker = timelineMarker(event);
    row.kindLabel = timelineKindLabel(event);
    row.labelTone = timelineLabelTone(event);
    row.title = titleOf(event);
    row.titleMuted = !(event.name && !event.name->isEmpty());
    row.detail = detailOf(event);
    if (event.kind == AlertTimelineKind::acknowledged && event.actor)
        row.person = event.actor;

    // Read out in the order label, title, time, detail, for example "FIRED · CRITICAL, Alert",
    // then the time, then "Still standing · unacknowledged". An acknowledgement has a person but
    // no phrases, so the two never run together in the detail.
    QString spoken = row.kindLabel + u", "_s + row.title + u", "_s + row.timeText;
    QString detail;
    if (row.person)
        detail = *row.person;
    for (const TimelinePhrase &phrase : std::as_const(row.detail))
        detail += phrase.text;
    if (!detail.isEmpty())
        spoken += u", "_s + detail;
    row.accessibleLabel = spoken;
    return row;
}

TimelineRow dayRow(const QString &label)
{
    TimelineRow row;
    row.kind = TimelineRowKind::day;
    row.minHeightU = dayMinHeightU;
    row.centreU = dayCentreU;
    // Only the shown text is upper-cased. timelineBody compares the labels as alertDayDivider
    // returned them.
    row.text = label.toUpper();
    row.accessibleLabel = row.text;
    return row;
}

} // namespace

QString timelineKindLabel(const AlertTimelineEvent &event)
{
    switch (event.kind) {
    case AlertTimelineKind::fired:
        return event.severity ? u"FIRED · "_s + severityWord(*event.severity) : u"FIRED"_s;
    case AlertTimelineKind::acknowledged:
        return u"ACKNOWLEDGED"_s;
    case AlertTimelineKind::shelved:
        return u"SHELVED"_s;
    case AlertTimelineKind::unshelved:
        return u"UNSHELVED"_s;
    case AlertTimelineKind::resolved:
    case AlertTimelineKind::lastResolved:
        return u"RESOLVED"_s;
    }
    return {};
}

TimelineTone timelineLabelTone(const AlertTimelineEvent &event)
{
    switch (event.kind) {
    case AlertTimelineKind::fired:
        // Tested before the severity, so an acknowledged critical alert gets the quiet text
        // colour. Its marker still keeps the critical fill as a ring.
        if (event.acknowledged.value_or(false))
            return TimelineTone::secondaryText;
        if (event.severity == AlertSeverity::critical)
            return TimelineTone::criticalText;
        if (event.severity == AlertSeverity::warning)
            return TimelineTone::warningText;
        return TimelineTone::info;
    case AlertTimelineKind::resolved:
    case AlertTimelineKind::lastResolved:
        return TimelineTone::info;
    case AlertTimelineKind::acknowledged:
    case AlertTimelineKind::shelved:
    case AlertTimelineKind::unshelved:
        return TimelineTone::secondaryText;
    }
    return TimelineTone::secondaryText;
}

// A filled dot stands for an unacknowledged critical or warning alert, or for a resolve; the other
// cases get a ring. Acknowledging a critical alert thus turns its dot into a ring of the same
// tone.
TimelineMarker timelineMarker(const AlertTimelineEvent &event)
{
    switch (event.kind) {
    case AlertTimelineKind::fired:
        if (event.acknowledged.value_or(false))
            return {true, fillOf(event.severity), markerU};
        if (event.severity == AlertSeverity::critical || event.severity == AlertSeverity::warning)
            return {false, fillOf(event.severity), markerU};
        return {true, TimelineTone::info, markerU};
    case AlertTimelineKind::acknowledged:
        return {true, fillOf(event.severity), markerU};
    case AlertTimelineKind::shelved:
    case AlertTimelineKind::unshelved:
        return {true, TimelineTone::neutral, markerU};
    case AlertTimelineKind::resolved:
    case AlertTimelineKind::lastResolved:
        return {false, TimelineTone::info, markerU};
    }
    return {true, TimelineTone::neutral, markerU};
}

AlertHistoryPreset timelinePreset(const QString &key)
{
    const QList<AlertHistoryPreset> &presets = historyPresets();
    for (const AlertHistoryPreset &preset : presets) {
        if (preset.key == key)
            return preset;
    }
    for (const AlertHistoryPreset &preset : presets) {
        if (preset.key == u"24h")
            return preset;
    }
    // value(0) returns a default preset if the list is empty, where first() would be undefined.
    return presets.value(0);
}

// Expects the newest event first: the row for the start of the window goes last, and dividers
// compare neighbours only, so unsorted events would repeat day rows.
TimelineBody timelineBody(const QList<AlertTimelineEvent> &events, const AlertHistoryPreset &preset,
                          const QDateTime &now)
{
    TimelineBody body;
    QList<TimelineRow> &rows = body.rows;
    const QDateTime localNow = now.toLocalTime();
    // Every row must be added through this lambda, because it marks the first one, be it a day,
    // event or end row. The flag is read before the append, while the list can still be empty.
    auto append = [&rows](TimelineRow row) {
        row.first = rows.isEmpty();
        rows.append(std::move(row));
    };

    // Holds the label of the event before. Labels none, none, A, A give a single day row, ahead of
    // the third event.
    std::optional<QString> previous;
    for (const AlertTimelineEvent &event : events) {
        const std::optional<QString> label = alertDayDivider(event.at.toLocalTime(), localNow);
        if (label && label != previous)
            append(dayRow(*label));
        append(eventRow(event));
        previous = label;
    }

    // addSecs counts elapsed time: 86400 s before 10:00 is 10:00 the day before, or an hour off if
    // the clocks changed by an hour in between.
    const QDateTime windowStart = localNow.addSecs(-preset.durationS);
    const std::optional<QString> startLabel = alertDayDivider(windowStart, localNow);
    // The window may start on an earlier day than the last event, and the end row then needs its
    // own divider. Without events, previous is still empty, so any start label gets one.
    if (startLabel && startLabel != previous)
        append(dayRow(*startLabel));

    // The rows are never empty, since the end row is always added. Only this flag tells that the
    // range had no events.
    if (events.isEmpty()) {
        body.empty = true;
        body.emptyLead = u"No events in this range. "_s;
        body.emptyText = u"No alarm fired, was acknowledged, shelved or resolved in the "_s + preset.label.toLower()
            + u"."_s;
    }

    TimelineRow end;
    end.kind = TimelineRowKind::end;
    end.minHeightU = endMinHeightU;
    end.centreU = endCentreU;
    end.last = true;
    end.timeText = KorvoFormats::clockTime(windowStart);
    end.marker = TimelineMarker{true, TimelineTone::mutedText, endMarkerU};
    end.text = u"Start of range · "_s + preset.shortLabel + u" ago"_s;
    end.accessibleLabel = end.text + u", "_s + end.timeText;
    append(std::move(end));
    return body;
}

namespace TimelineTexts {

QString heading()
{
    return u"TIMELINE"_s;
}

QString eventCount(qsizetype n)
{
    // Zero takes the plural, "0 events".
    return n == 1 ? u"1 event"_s : QString::number(n) + u" events"_s;
}

QString history()
{
    return u"History"_s;
}

QString rangeNote()
{
    return u"Range scopes this timeline only — everything standing stays in Now."_s;
}

QString historyUnavailable()
{
    return u"History couldn't be loaded — only what is standing now is shown."_s;
}

QString widestClock()
{
    return u"12:59 PM"_s;
}

} // namespace TimelineTexts

} // namespace korvo

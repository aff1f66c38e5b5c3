/*
 * Words a derived week for display and for speech. A cell is rendered twice, by spokenCell as one
 * sentence and by entries as separate lines and markers, and both split it the same way into
 * absent, empty and filled, so a change to one usually needs its counterpart in the other. The day
 * index k counts from 0 for today throughout. The remaining functions supply day titles, lane
 * summaries, fixed texts and the width test for the grid.
 */
#include "features/oncall/state/oncallweekcard.h"

#include "design_system/formats/korvoformats.h"
#include "features/oncall/state/oncalltime.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace korvo::OnCallWeekCard {

namespace {

QString localClock(const QDateTime &t)
{
    return ds::KorvoFormats::wallClockFields(t.toLocalTime());
}

QString weekdayAndDate(const OnCallWeek &week, int k)
{
    // For a k outside the list, value() gives an invalid QDateTime instead of reading out of
    // bounds, and both formatters turn that into empty text.
    return weekdayShortOf(week.days.value(k)) + u' ' + formatDayMonth(week.days.value(k));
}

QString spokenEntry(const WeekEntry &entry)
{
    QStringList parts{entry.label, entry.span};
    switch (entry.onCallNow) {
    case WeekEntryNow::reachable:
        parts.append(u"on call now, can be reached"_s);
        break;
    case WeekEntryNow::unreachable:
        parts.append(u"on call now, can\u2019t be reached"_s);
        break;
    case WeekEntryNow::notPaged:
        parts.append(u"on call now, demo account, not paged by design"_s);
        break;
    // Neither state adds words, so someone on call whose reach is unknown is spoken just like
    // someone not on call now.
    case WeekEntryNow::notNow:
    case WeekEntryNow::reachUnknown:
        break;
    }
    if (entry.cover)
        parts.append(u"cover"_s);
    return parts.join(u", "_s);
}

EntryLook lookOf(const WeekEntry &entry)
{
    // Starts from the plain look; the switch below adds only what the present state calls for. The
    // marker is set for reachable and unreachable alone, while a demo account is told by its span
    // line, without a warning.
    EntryLook look{.label = entry.label,
                   .spanLine = entry.span,
                   .marker = EntryMarker::none,
                   .spanWarning = false,
                   .cover = entry.cover};
    switch (entry.onCallNow) {
    case WeekEntryNow::reachable:
        look.marker = EntryMarker::reachable;
        break;
    case WeekEntryNow::unreachable:
        look.marker = EntryMarker::unreachable;
        look.spanLine += u" \u00b7 can\u2019t be reached"_s;
        look.spanWarning = true;
        break;
    case WeekEntryNow::notPaged:
        look.spanLine += u" \u00b7 demo account, not paged"_s;
        break;
    case WeekEntryNow::notNow:
    case WeekEntryNow::reachUnknown:
        break;
    }
    return look;
}

} // namespace

QString dayName(const OnCallWeek &week, int k)
{
    return k == 0 ? u"Today, "_s + weekdayAndDate(week, k) : weekdayAndDate(week, k);
}

QString notReadAfter(const QDateTime &instant)
{
    return u"Not read after "_s + localClock(instant);
}

QString spokenCell(const QString &laneName, const QString &dayName, const WeekCell &cell,
                   const std::optional<QDateTime> &readEnd)
{
    // Here dayName is the parameter, which hides the function of the same name.
    const QString lead = laneName + u", "_s + dayName + u": "_s;
    // Has to come first, since the checks below dereference the cell.
    if (!cell)
        return lead + u"not read yet"_s;
    if (cell->isEmpty())
        return readEnd ? lead + u"nobody until "_s + localClock(*readEnd) + u", not read after"_s
                       : lead + u"nobody"_s;
    // Entries are joined by semicolons because each one already uses commas between its own parts.
    QStringList spoken;
    for (const WeekEntry &entry : *cell)
        spoken.append(spokenEntry(entry));
    if (readEnd)
        spoken.append(notReadAfter(*readEnd));
    return lead + spoken.join(u"; "_s);
}

CellLook entries(const WeekCell &cell, const std::optional<QDateTime> &readEnd)
{
    CellLook look;
    if (!cell) {
        look.note = u"Not read yet"_s;
        return look;
    }
    // An empty cell puts the read end into its note and leaves readEndNote unset; that field is
    // filled only next to entries.
    if (cell->isEmpty()) {
        look.note = readEnd ? u"Nobody until "_s + localClock(*readEnd) + u" \u00b7 not read after"_s
                            : u"Nobody"_s;
        return look;
    }
    for (const WeekEntry &entry : *cell)
        look.entries.append(lookOf(entry));
    if (readEnd)
        look.readEndNote = notReadAfter(*readEnd);
    return look;
}

QString gridDayTitle(const OnCallWeek &week, int k)
{
    return k == 0 ? u"TODAY"_s : weekdayShortOf(week.days.value(k)).toUpper();
}

QString gridDayDate(const OnCallWeek &week, int k)
{
    return formatDayMonth(week.days.value(k));
}

QString listDayTitle(const OnCallWeek &week, int k)
{
    // QString::toUpper() does not follow the device's language, so the fixed English abbreviations
    // come out the same everywhere.
    const QString day = weekdayAndDate(week, k).toUpper();
    return k == 0 ? u"TODAY \u00b7 "_s + day : day;
}

QString laneSummary(const WeekLane &lane)
{
    return lane.targetSummary.isEmpty() ? u"Nobody on it"_s : lane.targetSummary;
}

bool fitsGrid(double width, double unit)
{
    // The sum is 210 times the unit: a unit of 4 needs a width of 840, and exactly 840 still fits.
    return width >= 28 * unit + 7 * 26 * unit;
}

const Texts &texts()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const Texts fixed{
        .header = u"THIS WEEK"_s,
        .caption = u"Who is on call each day, per schedule. Times are in this device\u2019s time zone."_s,
        .legendReachable = u"On call now, can be reached"_s,
        .legendUnreachable = u"On call now, can\u2019t be reached"_s,
        .legendCover = u"Booked in, not on the usual rota"_s,
        .coverPill = u"Cover"_s,
        .corner = u"Schedule"_s,
        .restOfWeek = u"The rest of the week"_s,
    };
    return fixed;
}

} // namespace korvo::OnCallWeekCard

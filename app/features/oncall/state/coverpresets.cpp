/*
 * Builds the cover windows offered as ready choices, all starting at the given moment, and
 * compares a window with one of them. An end is either a fixed number of seconds after that moment
 * or whole days of seconds after today's local 06:00.
 */
#include "features/oncall/state/coverpresets.h"

#include "design_system/formats/korvoformats.h"
#include "features/oncall/state/oncalltime.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

OnCallChoice<CoverWindow> preset(const QString &label, const QDateTime &now, const QDateTime &end)
{
    return {label, formatWindow(now, end, now), CoverWindow{now, end}, false};
}

} // namespace

QList<OnCallChoice<CoverWindow>> coverPresets(const QDateTime &now)
{
    const QDate today = now.toLocalTime().date();
    // addSecs counts elapsed seconds, so a day across a change of summer time
    // moves the wall clock by an hour.
    const QDateTime sixToday(today, QTime(6, 0), Qt::LocalTime);
    // Tomorrow even when `now` is before 06:00: at 02:00 this window runs for 28 hours.
    const QDateTime sixTomorrow = sixToday.addSecs(kCoverDaySeconds);
    // dayOfWeek() runs from 1 (Monday) to 7 (Sunday), so Wednesday adds 5 days and Sunday 1.
    // Monday adds 7, which makes the end next week's Monday at whatever hour the sheet opened.
    const QDateTime monday = sixToday.addSecs((8 - today.dayOfWeek()) * kCoverDaySeconds);
    return {
        preset(u"For 4 hours"_s, now, now.addSecs(kCoverDefaultSeconds)),
        preset(u"For 8 hours"_s, now, now.addSecs(2 * kCoverDefaultSeconds)),
        preset(u"For 12 hours"_s, now, now.addSecs(3 * kCoverDefaultSeconds)),
        preset(u"Until "_s + ds::KorvoFormats::wallClockFields(sixTomorrow.toLocalTime()), now, sixTomorrow),
        preset(u"Until Monday morning"_s, now, monday),
    };
}

bool coverPresetMatches(const CoverWindow &preset, const QDateTime &start, const QDateTime &end)
{
    return preset.start == start && preset.end == end;
}

} // namespace korvo

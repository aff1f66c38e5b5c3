// The schedule hours editors' rules without a window: a window in words,
// the windows a person's rules open as, the window sheet's validation and
// preview, and the hours sheet's model (edit, remove, save).

#include "features/oncall/state/hoursediting.h"
#include "features/oncall/ui/hourssheets.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Days are kept in the order given, which matters because the comparisons below are sensitive to
// order.
HoursIntent timed(const QString &start, const QString &end, const QStringList &days)
{
    return HoursIntent{.allDay = false, .startTime = start, .endTime = end, .weekdays = days};
}

// The times are absent rather than empty strings, the form in which an all-day window has to
// compare equal.
HoursIntent allDay(const QStringList &days)
{
    return HoursIntent{.allDay = true, .startTime = std::nullopt, .endTime = std::nullopt, .weekdays = days};
}

ScheduleRule rule(const QString &start, const QString &end, bool isAllDay, const QStringList &days,
                  bool neverFires = false)
{
    return ScheduleRule{.start = start, .end = end, .allDay = isAllDay, .weekdays = days, .neverFires = neverFires};
}

const QStringList kWorkWeek{u"mon"_s, u"tue"_s, u"wed"_s, u"thu"_s, u"fri"_s};

} // namespace

TEST(HoursEditing, DescribesAWindowInOneLine)
{
    // Days are listed in the order the window holds them, hence "Sat, Mon", and a full set shrinks
    // to "every day". An empty set reads as never, whether or not the window has times. Times over
    // midnight are printed as they stand.
    const struct {
        HoursIntent window;
        QString text;
    } cases[] = {
        {timed(u"22:00"_s, u"06:00"_s, kWorkWeek), u"10:00 PM–6:00 AM, Mon, Tue, Wed, Thu, Fri"_s},
        {allDay(hoursDayKeys()), u"All day, every day"_s},
        {timed(u"09:30"_s, u"17:45"_s, hoursDayKeys()), u"9:30 AM–5:45 PM, every day"_s},
        {allDay({u"sat"_s, u"mon"_s}), u"All day, Sat, Mon"_s},
        {allDay({}), u"Never — no days selected"_s},
        {timed(u"09:00"_s, u"17:00"_s, {}), u"Never — no days selected"_s},
        // Absent or unreadable clocks stay as they are.
        {HoursIntent{.allDay = false, .startTime = u"24:00"_s, .endTime = std::nullopt, .weekdays = {u"sun"_s}},
         u"24:00–, Sun"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(describe(c.window), c.text);
}

TEST(HoursEditing, RulesOpenAsWindowsInTheirOrder)
{
    // The second rule carries times although it is all day; they must not survive into its window.
    // Order and count have to match, since the rows are addressed by position.
    const QList<ScheduleRule> rules{
        rule(u"09:00"_s, u"17:00"_s, false, {u"mon"_s, u"tue"_s}),
        rule(u"09:00"_s, u"17:00"_s, true, {u"sat"_s}),
        // Without days a rule never fires, yet it opens on every day.
        rule(u"22:00"_s, u"06:00"_s, false, {}, true),
    };
    const QList<HoursIntent> windows = windowsFromRules(rules);
    ASSERT_EQ(windows.size(), 3);
    EXPECT_EQ(windows[0], timed(u"09:00"_s, u"17:00"_s, {u"mon"_s, u"tue"_s}));
    EXPECT_EQ(windows[1], allDay({u"sat"_s}));
    EXPECT_EQ(windows[2], timed(u"22:00"_s, u"06:00"_s, hoursDayKeys()));
    EXPECT_TRUE(windowsFromRules({}).isEmpty());
}

TEST(HoursEditing, ParsesWritesAndShowsTimesOfDay)
{
    // A time is exactly two numeric parts, hour 0 to 23 and minute 0 to 59. Leading zeros are
    // optional, so "7:5" is five past seven, while seconds, a lone hour or a sign give no time.
    const struct {
        QString text;
        std::optional<QTime> time;
    } cases[] = {
        {u"7:5"_s, QTime(7, 5)},     {u"06:00"_s, QTime(6, 0)}, {u"00:00"_s, QTime(0, 0)},
        {u"23:59"_s, QTime(23, 59)}, {u"24:00"_s, std::nullopt}, {u"12:60"_s, std::nullopt},
        {u"06:00:00"_s, std::nullopt}, {QString(), std::nullopt}, {u"6"_s, std::nullopt},
        {u"a:00"_s, std::nullopt},   {u"-1:00"_s, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseWindowTime(c.text), c.time) << c.text.toStdString();
    // What is sent is padded to two digits and uses 24 hours; what is shown uses 12 hours, where
    // midnight reads 12:00 AM.
    EXPECT_EQ(wireWindowTime(QTime(7, 5)), u"07:05"_s);
    EXPECT_EQ(shownWindowTime(QTime(7, 5)), u"7:05 AM"_s);
    EXPECT_EQ(shownWindowTime(QTime(0, 0)), u"12:00 AM"_s);
    EXPECT_EQ(shownWindowTime(QTime(18, 0)), u"6:00 PM"_s);
}

TEST(HoursEditing, NewWindowIsAllDayEveryDayThenSixToSix)
{
    // No window to start from means a new one, already valid as it opens: all day on every day.
    WindowDraft draft = WindowDraft::from(std::nullopt);
    EXPECT_TRUE(draft.valid());
    EXPECT_EQ(draft.preview(u"Ana"_s, u"Day shift"_s), u"Ana is on call all day, every day, on Day shift."_s);
    EXPECT_EQ(draft.intent(), allDay(hoursDayKeys()));

    // Only the switch changes. The draft held 6:00 and 18:00 from the start, but intent() leaves
    // times out while All day is on.
    draft.allDay = false;
    EXPECT_EQ(draft.preview(u"Ana"_s, u"Day shift"_s),
              u"Ana is on call from 6:00 AM to 6:00 PM, every day, on Day shift."_s);
    EXPECT_EQ(draft.intent(), timed(u"06:00"_s, u"18:00"_s, hoursDayKeys()));

    // An all-day rule keeps no times: once turned off it shows 06:00 to 18:00.
    WindowDraft fromAllDay = WindowDraft::from(windowFromRule(rule(u"09:00"_s, u"17:00"_s, true, {u"sat"_s})));
    EXPECT_TRUE(fromAllDay.allDay);
    fromAllDay.allDay = false;
    // The rule's own 09:00 to 17:00 was dropped when it became a window, so the draft falls back
    // to its defaults.
    EXPECT_EQ(fromAllDay.start, QTime(6, 0));
    EXPECT_EQ(fromAllDay.end, QTime(18, 0));
}

TEST(HoursEditing, WindowValidationAndPreview)
{
    // Same start and end is invalid only while All day is off.
    WindowDraft same = WindowDraft::from(timed(u"08:00"_s, u"8:0"_s, {u"mon"_s}));
    // "08:00" and "8:0" differ as text but parse to the same time; the comparison works on the
    // times.
    EXPECT_TRUE(same.sameStartAndEnd());
    EXPECT_FALSE(same.valid());
    // The preview still describes the invalid window, so it cannot serve as the sign that saving
    // is allowed; valid() is.
    EXPECT_EQ(same.preview(u"Ana"_s, u"Day shift"_s), u"Ana is on call from 8:00 AM to 8:00 AM, on Mon, on Day shift."_s);
    same.allDay = true;
    EXPECT_FALSE(same.sameStartAndEnd());
    EXPECT_TRUE(same.valid());
    same.allDay = false;
    EXPECT_EQ(same.start, QTime(8, 0)) << "All day keeps the times for when it is turned off again";

    // No day chosen.
    WindowDraft none = WindowDraft::from(std::nullopt);
    // A new draft starts with every day on, so the days must be cleared to reach this state.
    none.days.clear();
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(none.preview(u"Ana"_s, u"Day shift"_s), u"Ana would never be on call — pick at least one day."_s);

    // Saturday, then Monday: canonical order, not the order of tapping.
    WindowDraft two = WindowDraft::from(std::nullopt);
    two.days.clear();
    two.days.insert(u"sat"_s);
    two.days.insert(u"mon"_s);
    two.allDay = false;
    two.start = QTime(22, 0);
    two.end = QTime(6, 0);
    EXPECT_EQ(two.orderedDays(), (QStringList{u"mon"_s, u"sat"_s}));
    EXPECT_EQ(two.preview(u"Ana"_s, u"Day shift"_s),
              u"Ana is on call from 10:00 PM to 6:00 AM, on Mon, Sat, on Day shift."_s);
    // Over midnight is sent as entered.
    EXPECT_TRUE(two.valid());
    // An end before the start is neither swapped nor split into two windows: 22:00 to 06:00 stays
    // one window on the chosen days.
    EXPECT_EQ(two.intent(), timed(u"22:00"_s, u"06:00"_s, {u"mon"_s, u"sat"_s}));
    EXPECT_EQ(describe(two.intent()), u"10:00 PM–6:00 AM, Mon, Sat"_s);

    // A window opens with its own days; unknown keys are not days to switch.
    const WindowDraft odd = WindowDraft::from(allDay({u"fri"_s, u"holiday"_s}));
    // "holiday" is dropped on opening, so saving the draft would not send it back.
    EXPECT_EQ(odd.orderedDays(), QStringList{u"fri"_s});
    // A window without days opens with every day on, the same rule that windowsFromRules follows.
    EXPECT_EQ(WindowDraft::from(allDay({})).orderedDays(), hoursDayKeys());
}

TEST(HoursEditing, SheetTexts)
{
    const QString one = u"A person can be on call for more than one window — weeknights and weekend days, say."_s;
    // The count picks the caption: none or one window gives the general hint, two or more the text
    // about editing one of several.
    EXPECT_EQ(hoursSheetCaption(0, u"Ana"_s, u"Day shift"_s), one);
    EXPECT_EQ(hoursSheetCaption(1, u"Ana"_s, u"Day shift"_s), one);
    EXPECT_EQ(hoursSheetCaption(2, u"Ana"_s, u"Day shift"_s),
              u"Every window Ana keeps on Day shift. Editing one leaves the others alone."_s);
    EXPECT_EQ(hoursSheetTitle(u"Ana"_s), u"When is Ana on call?"_s);
    EXPECT_EQ(windowSheetTitle(u"Ana"_s, true), u"Add a window for Ana"_s);
    EXPECT_EQ(windowSheetTitle(u"Ana"_s, false), u"Edit Ana’s window"_s);
    EXPECT_EQ(hoursSummary({}, u"Ana"_s, u"Day shift"_s),
              u"Ana would be on call at no time at all. Add a window, or take them off the schedule instead."_s);
    EXPECT_EQ(hoursSummary({timed(u"22:00"_s, u"06:00"_s, kWorkWeek), allDay({u"sat"_s})}, u"Ana"_s, u"Day shift"_s),
              u"Ana is on call: 10:00 PM–6:00 AM, Mon, Tue, Wed, Thu, Fri · All day, Sat, on Day shift, and at no "
              u"other time."_s);
    // Names are shown as given, placeholders and all.
    EXPECT_EQ(hoursSheetTitle(u"%1 Ortiz"_s), u"When is %1 Ortiz on call?"_s);
}

// The working list: removal keeps the order and the caption chosen at the
// start, and Save is allowed only with a window.
TEST(HoursEditing, SheetModelEditsItsOwnList)
{
    HoursSheetModel model;
    model.setPersonLabel(u"Ana"_s);
    model.setScheduleName(u"Day shift"_s);
    const QList<ScheduleRule> rules{rule(u"09:00"_s, u"17:00"_s, false, {u"mon"_s}),
                                    rule(QString(), QString(), true, {u"sat"_s}),
                                    rule(u"22:00"_s, u"06:00"_s, false, {u"sun"_s})};
    // The model takes a QVariant, so the list has to be wrapped with its exact type.
    model.setRules(QVariant::fromValue(rules));
    // Taken while there are three windows, so it is the caption for several. It is compared again
    // after removals have left only one.
    const QString caption = model.caption();
    EXPECT_TRUE(model.removable());

    // Removing index 1 shifts the later windows down: Sunday moves from 2 to 1. The next call,
    // remove(0), therefore drops Monday and leaves Sunday alone.
    model.remove(1);
    EXPECT_EQ(model.rows(), (QStringList{u"9:00 AM–5:00 PM, Mon"_s, u"10:00 PM–6:00 AM, Sun"_s}));
    model.remove(0);
    EXPECT_FALSE(model.removable()) << "the last window cannot be removed from the sheet";
    EXPECT_EQ(model.caption(), caption);
    EXPECT_TRUE(model.valid());
    // An index beyond the list is ignored; the single window stays.
    model.remove(5);
    EXPECT_EQ(model.windows().size(), 1);

    // An index in the list replaces that window, while -1 appends a new one. Sunday becomes
    // Tuesday and Wednesday follows it.
    model.apply(0, allDay({u"tue"_s}));
    model.apply(-1, allDay({u"wed"_s}));
    EXPECT_EQ(model.rows(), (QStringList{u"All day, Tue"_s, u"All day, Wed"_s}));
    const QVariant saved = model.result();
    // Checked first because value<HoursSet>() gives a default-constructed set when the type does
    // not match, which would hide the real cause.
    ASSERT_EQ(saved.metaType(), QMetaType::fromType<HoursSet>());
    EXPECT_EQ(saved.value<HoursSet>().windows, model.windows());

    HoursSheetModel empty;
    empty.setRules(QVariant::fromValue(QList<ScheduleRule>{}));
    EXPECT_FALSE(empty.valid());
    EXPECT_TRUE(empty.summaryWarns());
    // Without a window there is no result: the QVariant is invalid, not a HoursSet with an empty
    // list.
    EXPECT_FALSE(empty.result().isValid());
}

/*
 * Checks the 42-cell month grid and the calendar model that shows it between a first and a last
 * date. The model is driven by cell index, by key and by month button, then read back through its
 * roles, labels and dates. The selection and the displayed month are separate state: the month
 * buttons change only what is shown, while moving the selection brings its month back into view. A
 * selection outside the bounds is refused, except at construction, where the initial date is
 * clamped instead.
 */
#include "korvocalendarmodel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace korvo::modal;

namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

// Counts the invalid dates before the first valid one. The index is tested before the cell is
// read, so an all-blank grid gives kMonthGridCells rather than a read past the end.
int leadingBlanks(const std::array<QDate, kMonthGridCells> &cells)
{
    int n = 0;
    while (n < kMonthGridCells && !cells[static_cast<size_t>(n)].isValid())
        ++n;
    return n;
}

} // namespace

TEST(MonthGrid, StartsOnSundayAndHoldsEveryDayOfTheMonthInOrder)
{
    // Every month of a leap year and a common one: each day sits in its
    // weekday's column (Sunday first), consecutively, blanks around.
    for (int year : {2024, 2025}) {
        for (int month = 1; month <= 12; ++month) {
            SCOPED_TRACE(QStringLiteral("%1-%2").arg(year).arg(month).toStdString());
            const auto cells = monthGrid(year, month);
            const QDate first(year, month, 1);
            const int lead = leadingBlanks(cells);
            // Qt numbers weekdays from Monday 1 to Sunday 7, so % 7 turns Sunday into column 0.
            // January 1, 2025 is a Wednesday: 3 % 7 = 3 blanks.
            EXPECT_EQ(lead, first.dayOfWeek() % 7);
            for (int i = 0; i < kMonthGridCells; ++i) {
                const QDate cell = cells[static_cast<size_t>(i)];
                // With 3 leading blanks and 31 days, January 2025 fills cells 3 to 33, and cells 0
                // to 2 and 34 to 41 must be blank.
                const bool inMonth = i >= lead && i < lead + first.daysInMonth();
                ASSERT_EQ(cell.isValid(), inMonth) << "cell " << i;
                if (inMonth) {
                    EXPECT_EQ(cell, first.addDays(i - lead));
                    EXPECT_EQ(i % 7, cell.dayOfWeek() % 7);
                }
            }
        }
    }
    // Known starts: March 2025 on a Saturday, February 2015 on a Sunday.
    EXPECT_EQ(leadingBlanks(monthGrid(2025, 3)), 6);
    EXPECT_EQ(leadingBlanks(monthGrid(2015, 2)), 0);
    // February 1, 2024 is a Thursday, so four blanks lead and the 29th sits 28 cells after index
    // 4, at 32.
    EXPECT_EQ(monthGrid(2024, 2)[4 + 28], d(2024, 2, 29));
    // A month number that does not exist gives a blank first cell, not a wrap into the next year.
    EXPECT_FALSE(monthGrid(2025, 13)[0].isValid());
}

TEST(MonthGrid, ReducesDateTimesToTheirOwnCalendarDate)
{
    EXPECT_EQ(reduceToDate(QDateTime(d(2025, 3, 4), QTime(15, 30))), d(2025, 3, 4));
    // The date is taken in the value's own time zone. Converting to local time first would give
    // March 5 anywhere east of UTC.
    EXPECT_EQ(reduceToDate(QDateTime(d(2025, 3, 4), QTime(23, 59, 59), Qt::UTC)), d(2025, 3, 4));
    EXPECT_EQ(reduceToDate(QDateTime(d(2025, 3, 4), QTime(0, 0))), d(2025, 3, 4));
}

TEST(KorvoCalendarModel, MarksBoundsSelectionAndToday)
{
    // The arguments are first date, last date, initial selection and today.
    KorvoCalendarModel model(d(2025, 3, 3), d(2025, 4, 10), d(2025, 3, 4), d(2025, 3, 5));
    // The tester stays attached to the model, so changes made by select() below are checked too.
    // Fatal mode aborts at the first inconsistency.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 42);
    // Looks a cell up by its date, so the checks need not know its index. A date absent from the
    // grid gives an invalid QVariant.
    const auto roleAt = [&](QDate date, int role) {
        for (int i = 0; i < 42; ++i) {
            if (model.dateAt(i) == date)
                return model.data(model.index(i), role);
        }
        return QVariant();
    };
    EXPECT_FALSE(roleAt(d(2025, 3, 2), KorvoCalendarModel::SelectableRole).toBool());
    EXPECT_TRUE(roleAt(d(2025, 3, 3), KorvoCalendarModel::SelectableRole).toBool());
    EXPECT_TRUE(roleAt(d(2025, 3, 4), KorvoCalendarModel::SelectedRole).toBool());
    EXPECT_TRUE(roleAt(d(2025, 3, 5), KorvoCalendarModel::TodayRole).toBool());
    EXPECT_EQ(roleAt(d(2025, 3, 4), KorvoCalendarModel::DayRole).toInt(), 4);
    EXPECT_EQ(roleAt(d(2025, 3, 4), KorvoCalendarModel::LabelRole).toString(), u"Tuesday, March 4, 2025");
    EXPECT_EQ(model.data(model.index(0), KorvoCalendarModel::DayRole).toInt(), 0); // a blank before March 1
    EXPECT_FALSE(model.data(model.index(0), KorvoCalendarModel::SelectableRole).toBool());
    EXPECT_EQ(model.selectedLabel(), u"Tue, Mar 4");
    EXPECT_EQ(model.monthLabel(), u"March 2025");

    // Clicking outside the bounds or on a blank does nothing.
    model.select(0);
    // March 1 is at index 6, so index 7 is March 2, one day before the first allowed date. Index
    // 15 below is March 10, which is inside.
    model.select(6 + 1); // March 2
    EXPECT_EQ(model.selectedDate(), d(2025, 3, 4));
    model.select(6 + 9); // March 10
    EXPECT_EQ(model.selectedDate(), d(2025, 3, 10));
}

TEST(KorvoCalendarModel, PutsTheBoundsInOrderAndTheInitialDateInside)
{
    // The want fields hold the state after construction. A last date before the first is raised to
    // the first, and the initial date is then clamped: with May 1 and April 1 as bounds, April 15
    // becomes May 1.
    struct Case
    {
        const char *name;
        QDate first, last, initial;
        QDate wantFirst, wantLast, wantSelected;
    } cases[] = {
        {"inside", d(2025, 1, 1), d(2025, 12, 31), d(2025, 6, 1), d(2025, 1, 1), d(2025, 12, 31), d(2025, 6, 1)},
        {"initial before first", d(2025, 1, 10), d(2025, 2, 1), d(2025, 1, 1), d(2025, 1, 10), d(2025, 2, 1),
         d(2025, 1, 10)},
        {"initial after last", d(2025, 1, 10), d(2025, 2, 1), d(2025, 3, 1), d(2025, 1, 10), d(2025, 2, 1),
         d(2025, 2, 1)},
        {"last before first", d(2025, 5, 1), d(2025, 4, 1), d(2025, 4, 15), d(2025, 5, 1), d(2025, 5, 1),
         d(2025, 5, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KorvoCalendarModel model(c.first, c.last, c.initial, {});
        EXPECT_EQ(model.firstDate(), c.wantFirst);
        EXPECT_EQ(model.lastDate(), c.wantLast);
        EXPECT_EQ(model.selectedDate(), c.wantSelected);
        // The month shown follows the clamped date, not the one passed in: March 1 clamped to
        // February 1 shows February.
        EXPECT_EQ(model.displayedMonth(), c.wantSelected.month());
    }
}

TEST(KorvoCalendarModel, KeyboardMovesTheDayAndTheMonthWithinTheBounds)
{
    struct Case
    {
        const char *name;
        QDate from;
        int key;
        QDate want;
    } cases[] = {
        {"right", d(2025, 3, 10), Qt::Key_Right, d(2025, 3, 11)},
        {"left", d(2025, 3, 10), Qt::Key_Left, d(2025, 3, 9)},
        {"down a week", d(2025, 3, 10), Qt::Key_Down, d(2025, 3, 17)},
        {"up a week", d(2025, 3, 10), Qt::Key_Up, d(2025, 3, 3)},
        {"right into the next month", d(2025, 3, 31), Qt::Key_Right, d(2025, 4, 1)},
        {"page down keeps the day", d(2025, 3, 10), Qt::Key_PageDown, d(2025, 4, 10)},
        {"page down to a shorter month", d(2025, 1, 31), Qt::Key_PageDown, d(2025, 2, 28)},
        {"page up to a shorter month", d(2025, 3, 31), Qt::Key_PageUp, d(2025, 2, 28)},
        {"left before the first date is refused", d(2025, 1, 2), Qt::Key_Left, d(2025, 1, 2)},
        {"up before the first date is refused", d(2025, 1, 5), Qt::Key_Up, d(2025, 1, 5)},
        {"page down past the last date is refused", d(2025, 4, 20), Qt::Key_PageDown, d(2025, 4, 20)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A move that would leave the bounds is dropped whole, not shortened. Page down from April
        // 20 would give May 20, past May 10, so the selection stays on April 20.
        KorvoCalendarModel model(d(2025, 1, 2), d(2025, 5, 10), c.from, {});
        // A refused move still counts as handled, so the key is not passed on.
        EXPECT_TRUE(model.handleKey(c.key));
        EXPECT_EQ(model.selectedDate(), c.want);
        EXPECT_EQ(model.displayedMonth(), c.want.month());
        EXPECT_EQ(model.dateAt(model.selectedCell()), c.want);
    }
    KorvoCalendarModel model(d(2025, 1, 2), d(2025, 5, 10), d(2025, 3, 10), {});
    // Tab and Escape are reported as unhandled, which leaves them to whoever holds the calendar.
    EXPECT_FALSE(model.handleKey(Qt::Key_Tab));
    EXPECT_FALSE(model.handleKey(Qt::Key_Escape));
    // The spy has to be connected before Return is pressed, or the signal would be missed.
    QSignalSpy chosen(&model, &KorvoCalendarModel::chosen);
    EXPECT_TRUE(model.handleKey(Qt::Key_Return));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toDate(), d(2025, 3, 10));
}

TEST(KorvoCalendarModel, MonthButtonsStopAtTheBoundsAndKeepTheSelection)
{
    // The bounds fall inside months. A month can be shown when some of its days are allowed, so
    // February to April are reachable.
    KorvoCalendarModel model(d(2025, 2, 15), d(2025, 4, 5), d(2025, 3, 10), {});
    EXPECT_TRUE(model.canShowPreviousMonth());
    EXPECT_TRUE(model.canShowNextMonth());
    model.showNextMonth();
    EXPECT_EQ(model.monthLabel(), u"April 2025");
    EXPECT_FALSE(model.canShowNextMonth());
    EXPECT_EQ(model.selectedDate(), d(2025, 3, 10));
    // -1 means the selected date has no cell in the displayed month; the selection itself is
    // unchanged.
    EXPECT_EQ(model.selectedCell(), -1);
    model.showNextMonth(); // refused at the last month
    EXPECT_EQ(model.displayedMonth(), 4);
    model.showPreviousMonth();
    model.showPreviousMonth();
    EXPECT_EQ(model.displayedMonth(), 2);
    EXPECT_FALSE(model.canShowPreviousMonth());
    // The keyboard brings the selection's month back.
    model.moveDays(1);
    // The step counts from the selected March 10, not from the February on display.
    EXPECT_EQ(model.displayedMonth(), 3);
    EXPECT_EQ(model.selectedDate(), d(2025, 3, 11));
}

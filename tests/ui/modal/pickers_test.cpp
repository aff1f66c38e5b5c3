/*
 * Drives the date and time pickers in a window with clicks and keys and checks what they hand
 * back. Each test opens a picker over the shell, acts on named items or on whatever has the focus,
 * and then waits on the returned task, which holds a value after a choice and nothing after a
 * dismissal. The wait comes after the picker is closed, since nothing else would finish the task.
 * Two tests also open a picker from QML, where the result lands in the shell's result property.
 */
#include "modalfixture.h"

#include "korvocalendarmodel.h"
#include "korvomodal.h"
#include "korvotimepickermodel.h"
#include "modalhelpers.h"
#include "modalhost.h"
#include "settle/settle.h"

#include <QCoro/QCoroTask>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace korvo::modal;
using korvo::modal::test::ModalFixture;

namespace {

class Pickers : public ModalFixture
{
protected:
    // Reads the model from the last open route, or gives null when none is open. findChild without
    // a name returns the first QQuickItem under the route's root, so that item has to be the one
    // with the calendar property.
    KorvoCalendarModel *calendar() const
    {
        const QList<KorvoModalRoute *> open = routes();
        if (open.isEmpty())
            return nullptr;
        return open.last()->root()->findChild<QQuickItem *>()->property("calendar").value<KorvoCalendarModel *>();
    }
    QString text(const QString &name) const { return item(name)->property("text").toString(); }
};

const QDate kDay(2025, 3, 4);

} // namespace

TEST_F(Pickers, DatePickerOpenedAt1530OffersThatDayAtMidnight)
{
    // JavaScript counts months from 0: new Date(2025, 2, 4, 15, 30) is March 4 and month 11 is
    // December, the same days as in the C++ call below.
    showShell(QSize(1000, 800), uR"(
    function pick() {
        KorvoModal.showKorvoDatePicker(branch, new Date(2025, 0, 1, 8, 0), "Mute until", new Date(2025, 2, 4, 15, 30),
                                       new Date(2025, 11, 31, 22, 0))
            .then(function (date) { root.result = date })
    }
)"_s);
    // From C++: the day comes back as a date.
    auto picked = showKorvoDatePicker(branch(), QDateTime(QDate(2025, 1, 1), QTime(8, 0)), u"Cover starts"_s,
                                      QDateTime(kDay, QTime(15, 30)), QDateTime(QDate(2025, 12, 31), QTime(22, 0)));
    // calendar() is null when no route is open and the next lines follow the pointer, so the test
    // has to stop here in that case.
    ASSERT_TRUE(calendar());
    EXPECT_EQ(calendar()->selectedDate(), kDay);
    EXPECT_EQ(calendar()->firstDate(), QDate(2025, 1, 1));
    EXPECT_EQ(calendar()->lastDate(), QDate(2025, 12, 31));
    EXPECT_EQ(text(u"korvo-date-picker-help"_s), u"Cover starts");
    EXPECT_EQ(text(u"korvo-date-picker-selected"_s), u"Tue, Mar 4");
    click(item(u"korvo-date-picker-ok"_s));
    ASSERT_TRUE(routes().isEmpty());
    // The task is moved in because it cannot be copied. The click on OK has already closed the
    // picker, so this wait ends.
    EXPECT_EQ(QCoro::waitFor(std::move(picked)), std::optional<QDate>(kDay));

    // From QML: a Date at local midnight of that day.
    QMetaObject::invokeMethod(shell(), "pick");
    click(item(u"korvo-date-picker-ok"_s));
    const QDateTime result = shell()->property("result").toDateTime().toLocalTime();
    // A QDateTime built without a zone is in local time, which is why the result is turned to
    // local time too. The 15:30 of the opening value must be gone.
    EXPECT_EQ(result, QDateTime(kDay, QTime(0, 0)));
}

TEST_F(Pickers, DatePickerFollowsTheKeyboardAndRefusesDaysOutOfBounds)
{
    showShell(QSize(1000, 800));
    auto picked = showKorvoDatePicker(branch(), QDateTime(QDate(2025, 3, 2), QTime(12, 0)), u"First hand-off"_s,
                                      QDateTime(kDay, QTime(9, 0)), QDateTime(QDate(2025, 4, 20), QTime(0, 0)));
    QQuickItem *grid = item(u"korvo-date-picker-grid"_s);
    ASSERT_TRUE(grid);
    // The keys below go to the focused item, and nothing has been clicked, so the grid must take
    // the focus by itself on opening.
    EXPECT_TRUE(grid->hasActiveFocus());
    key(Qt::Key_Left);   // Mar 3
    key(Qt::Key_Left);   // Mar 2, the first date
    key(Qt::Key_Left);   // refused
    // Had the third Left been taken, this would be March 1, before the first bound.
    EXPECT_EQ(calendar()->selectedDate(), QDate(2025, 3, 2));
    key(Qt::Key_Down);   // Mar 9
    key(Qt::Key_Right);  // Mar 10
    key(Qt::Key_PageDown); // Apr 10
    EXPECT_EQ(text(u"korvo-date-picker-month"_s), u"April 2025");
    key(Qt::Key_PageDown); // May 10: past the last date, refused
    // The refused month step is dropped whole and not cut back to April 20: the selection is still
    // April 10, and one week up from there is April 3.
    key(Qt::Key_Up);       // Apr 3
    EXPECT_EQ(text(u"korvo-date-picker-selected"_s), u"Thu, Apr 3");
    key(Qt::Key_Return);
    ASSERT_TRUE(routes().isEmpty());
    EXPECT_EQ(QCoro::waitFor(std::move(picked)), std::optional<QDate>(QDate(2025, 4, 3)));

    // A click picks a day; the next-month button stops at the last month; Cancel gives nothing.
    auto cancelled = showKorvoDatePicker(branch(), QDateTime(kDay, QTime()), {}, QDateTime(kDay, QTime()),
                                         QDateTime(QDate(2025, 4, 20), QTime()));
    // The help text was passed empty, so the picker shows its own wording.
    EXPECT_EQ(text(u"korvo-date-picker-help"_s), u"Select date");
    QQuickItem *next = item(u"korvo-date-picker-next"_s);
    click(next);
    EXPECT_EQ(text(u"korvo-date-picker-month"_s), u"April 2025");
    // April holds the last allowed day, the 20th, so there is no later month to go to.
    EXPECT_FALSE(next->isEnabled());
    click(item(u"korvo-date-picker-cancel"_s));
    ASSERT_TRUE(routes().isEmpty());
    EXPECT_EQ(QCoro::waitFor(std::move(cancelled)), std::nullopt);
}

TEST_F(Pickers, IconButtonsOfPickersAndDialogsShowTheirTooltipsOnHover)
{
    showShell(QSize(1000, 800));
    // Hovers the named button and waits for a tooltip with the given text; a button that cannot be
    // found gives false at once.
    const auto tooltipShows = [&](const QString &name, const QString &text) {
        QQuickItem *button = item(name);
        if (!button)
            return false;
        // The pointer may still rest on a button from an earlier click. Going to the corner first
        // makes the next hover a fresh entry.
        qml.hover(QPointF(1, 1));
        qml.hover(button);
        // The tooltip's delay is moved on by hand, and waitUntil covers the time it then takes to
        // appear.
        delays.advance(500);
        return korvo::testing::waitUntil([&] { return qml.tooltipTexts().contains(text); }, u"the tooltip "_s + text);
    };
    auto picked = showKorvoDatePicker(branch(), QDateTime(QDate(2025, 1, 1), QTime()), {}, QDateTime(kDay, QTime()),
                                      QDateTime(QDate(2025, 12, 31), QTime()));
    EXPECT_TRUE(tooltipShows(u"korvo-date-picker-previous"_s, KorvoModal::previousMonthLabel()));
    click(item(u"korvo-date-picker-previous"_s));
    // The picker opened on March 4, so one step back shows February. That leaves a later month to
    // go to for the next-month button checked below.
    EXPECT_EQ(text(u"korvo-date-picker-month"_s), u"February 2025");
    EXPECT_TRUE(tooltipShows(u"korvo-date-picker-next"_s, KorvoModal::nextMonthLabel()));
    click(item(u"korvo-date-picker-cancel"_s));
    EXPECT_EQ(QCoro::waitFor(std::move(picked)), std::nullopt);

    auto closed = showKorvoDialog(branch(), component(u"KorvoDialog { KorvoDialogCloseButton {} }"_s));
    EXPECT_TRUE(tooltipShows(u"korvo-dialog-close-button"_s, KorvoModal::closeLabel()));
    click(item(u"korvo-dialog-close-button"_s));
    ASSERT_TRUE(routes().isEmpty());
    EXPECT_EQ(QCoro::waitFor(std::move(closed)), std::nullopt);
}

TEST_F(Pickers, DatePickerDayClickSelects)
{
    showShell(QSize(1000, 800));
    auto picked = showKorvoDatePicker(branch(), QDateTime(QDate(2025, 3, 1), QTime()), {}, QDateTime(kDay, QTime()),
                                      QDateTime(QDate(2025, 3, 31), QTime()));
    // Day cells in grid order: March 2025 starts on a Saturday (cell 6).
    QQuickItem *grid = item(u"korvo-date-picker-grid"_s);
    // Only children with a day property count as cells; property() gives an invalid value on any
    // other item.
    QList<QQuickItem *> days;
    for (QQuickItem *child : grid->childItems()) {
        if (child->property("day").isValid())
            days.append(child);
    }
    // Six weeks of seven cells, blanks included, so the indexes below count from the grid's first
    // cell.
    ASSERT_EQ(days.size(), 42);
    // March 1 is in cell 6, so March n is in cell 6 + n - 1; the 20th is 6 + 19 = 25.
    click(days[6 + 19]); // March 20
    EXPECT_EQ(calendar()->selectedDate(), QDate(2025, 3, 20));
    click(days[0]); // a blank: nothing
    EXPECT_EQ(calendar()->selectedDate(), QDate(2025, 3, 20));
    // Enter must give the 20th: the click on the blank cell neither cleared the selection nor
    // closed the picker.
    key(Qt::Key_Enter);
    ASSERT_TRUE(routes().isEmpty());
    EXPECT_EQ(QCoro::waitFor(std::move(picked)), std::optional<QDate>(QDate(2025, 3, 20)));
}

TEST_F(Pickers, TimePickerTypesStepsAndChoosesByKeyboard)
{
    showShell(QSize(1000, 800), uR"(
    function pick() {
        KorvoModal.showKorvoTimePicker(branch, "Shelve until", { hour: 6, minute: 5 })
            .then(function (time) { root.result = time })
    }
)"_s);
    auto picked = showKorvoTimePicker(branch(), u"On call from"_s, QTime(18, 30));
    EXPECT_EQ(text(u"korvo-time-picker-help"_s), u"On call from");
    // The hour is the active field on opening, so typing starts without a click and replaces the
    // 18, then the 30.
    key(Qt::Key_0, u"0"_s);
    key(Qt::Key_9, u"9"_s); // the hour is complete: on to the minute
    key(Qt::Key_4, u"4"_s);
    key(Qt::Key_5, u"5"_s);
    key(Qt::Key_Up);        // 09:46
    key(Qt::Key_Left);
    key(Qt::Key_Down);      // 08:46
    // Return chooses from within the hour field; the minute typed earlier is kept.
    key(Qt::Key_Return);
    ASSERT_TRUE(routes().isEmpty());
    EXPECT_EQ(QCoro::waitFor(std::move(picked)), std::optional<QTime>(QTime(8, 46)));

    // Escape dismisses; Tab leaves the fields for the buttons.
    auto escaped = showKorvoTimePicker(branch(), {}, QTime(7, 0));
    EXPECT_EQ(text(u"korvo-time-picker-help"_s), u"Enter time");
    key(Qt::Key_Escape);
    ASSERT_TRUE(routes().isEmpty());
    EXPECT_EQ(QCoro::waitFor(std::move(escaped)), std::nullopt);

    // From QML the time comes and goes as { hour, minute }.
    QMetaObject::invokeMethod(shell(), "pick");
    key(Qt::Key_Tab); // minute field
    key(Qt::Key_Up);
    click(item(u"korvo-time-picker-ok"_s));
    const QVariantMap time = shell()->property("result").toMap();
    // Both numbers are 6: the hour as it was passed in, the minute stepped up from 5.
    EXPECT_EQ(time.value(u"hour"_s).toInt(), 6);
    EXPECT_EQ(time.value(u"minute"_s).toInt(), 6);
}

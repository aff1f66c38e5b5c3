// The hours editor as a manager uses it, keyboard only: the hours sheet
// opened through showHoursEditor, windows added and edited through the
// window sheet and the time picker, removed, saved and cancelled; the
// board's own rules opened, changed and written back; pictures of both
// sheets.

#include "clock/virtualclock.h"
#include "core/kernel/async.h"
#include "features/oncall/state/hoursediting.h"
#include "features/oncall/ui/hourseditor.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "modal/modalshell.h"
#include "oncallfixtures.h"
#include "qml/qmlfixture.h"
#include "sheetoutcome.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QTest>

using namespace korvo;
using namespace korvo::test;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

class HoursEditorUi : public ::testing::Test {
protected:
    HoursEditorUi()
    {
        qml.settler = [] { (void)settleUntilQuiet(); };
    }
    void SetUp() override
    {
        ASSERT_TRUE(shell.show(QSize(760, 900), u"readonly property color warningText: Fernlo.colors.warningText\n"
                                                 u"readonly property color textSecondary: Fernlo.colors.textSecondary"_s));
        settle();
    }
    void TearDown() override
    {
        qml.clear();
        settle();
    }
    static void settle() { (void)settleUntilQuiet(); }
    std::shared_ptr<sheets::Outcome<HoursSet>> open(const QList<ScheduleRule> &rules, const QString &zone = u"Europe/Berlin"_s)
    {
        auto out = std::make_shared<sheets::Outcome<HoursSet>>();
        fireAndForget(sheets::capture(showHoursEditor(shell.branch(), u"Ana Ortiz"_s, u"Day shift"_s, zone, rules), out),
                      u"test"_s);
        settle();
        return out;
    }
    void press(Qt::Key key)
    {
        QTest::keyClick(qml.window.get(), key);
        settle();
    }
    void type(const QString &keys)
    {
        sheets::typeKeys(qml.window.get(), keys);
        settle();
    }
    QString focusedName() const { return sheets::focusedName(qml.window.get()); }
    // Tabs forward until `name` has the focus; false when it never does.
    bool tabTo(const QString &name)
    {
        for (int i = 0; i < 40 && focusedName() != name; ++i)
            press(Qt::Key_Tab);
        return focusedName() == name;
    }
    // Tabs to `name` and presses Enter.
    void activate(const QString &name)
    {
        ASSERT_TRUE(tabTo(name)) << name.toStdString() << " never took the focus";
        press(Qt::Key_Return);
    }
    QString text(const QString &name, const char *property = "text") const
    {
        QQuickItem *item = qml.visibleItem(name);
        return item ? item->property(property).toString() : QString();
    }
    bool shown(const QString &name) const { return qml.visibleItem(name) != nullptr; }
    bool enabled(const QString &name) const
    {
        QQuickItem *item = qml.visibleItem(name);
        return item && item->isEnabled();
    }
    QColor colour(const QString &name) const { return qml.visibleItem(name)->property("color").value<QColor>(); }
    QColor themeColour(const char *role) const
    {
        return qml.shown()->property(role).value<QColor>();
    }
    // Sets a time through the picker opened from `row`: types the four digits
    // and chooses with Enter.
    void pickTime(const QString &row, const QString &digits)
    {
        activate(row);
        ASSERT_EQ(shell.routes().size(), 3) << "the time picker opens over the window sheet";
        EXPECT_EQ(text(u"korvo-time-picker-help"_s), text(row, "title"));
        type(digits);
        press(Qt::Key_Return);
        ASSERT_EQ(shell.routes().size(), 2);
    }

    QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    ModalShell shell{qml};
};

ScheduleRule workdays()
{
    return ScheduleRule{.start = u"09:00"_s,
                        .end = u"17:00"_s,
                        .allDay = false,
                        .weekdays = {u"mon"_s, u"tue"_s, u"wed"_s},
                        .neverFires = false};
}

ScheduleRule saturdays()
{
    return ScheduleRule{.start = {}, .end = {}, .allDay = true, .weekdays = {u"sat"_s}, .neverFires = false};
}

} // namespace

// Adding someone: no windows, so only "Add a window"; a window of 10 PM to
// 6 AM on Monday and Saturday is made with the keys alone and saved.
TEST_F(HoursEditorUi, AddsAWindowWithTheKeyboard)
{
    const auto out = open({});
    ASSERT_EQ(shell.routes().size(), 1);
    EXPECT_EQ(text(u"korvo-modal-body-title"_s), u"When is Ana Ortiz on call?"_s);
    EXPECT_FALSE(shown(u"hours-window-0"_s));
    EXPECT_FALSE(shown(u"hours-remove-card"_s));
    EXPECT_FALSE(enabled(u"hours-save"_s));
    EXPECT_EQ(text(u"hours-summary"_s),
              u"Ana Ortiz would be on call at no time at all. Add a window, or take them off the schedule instead."_s);
    EXPECT_EQ(colour(u"hours-summary"_s), themeColour("warningText"));
    EXPECT_EQ(text(u"hours-zone-note"_s), u"Hours are in Europe/Berlin, the schedule’s own time zone."_s);
    EXPECT_EQ(focusedName(), u"hours-add-window"_s) << "the sheet opens with the focus on its first row";

    press(Qt::Key_Return);
    ASSERT_EQ(shell.routes().size(), 2);
    EXPECT_EQ(text(u"window-sheet"_s, "title"), u"Add a window for Ana Ortiz"_s);
    EXPECT_EQ(text(u"window-save"_s, "label"), u"Add window"_s);
    EXPECT_EQ(text(u"window-preview"_s), u"Ana Ortiz is on call all day, every day, on Day shift."_s);
    EXPECT_EQ(focusedName(), u"window-all-day"_s);
    EXPECT_FALSE(shown(u"window-from"_s));

    press(Qt::Key_Space);
    EXPECT_EQ(text(u"window-from"_s, "value"), u"6:00 AM"_s);
    EXPECT_EQ(text(u"window-until"_s, "value"), u"6:00 PM"_s);
    pickTime(u"window-from"_s, u"2200"_s);
    pickTime(u"window-until"_s, u"0600"_s);
    EXPECT_EQ(text(u"window-from"_s, "value"), u"10:00 PM"_s);

    // Every day off, then Saturday and Monday on, in that order.
    for (const QString &key : hoursDayKeys()) {
        ASSERT_TRUE(tabTo(u"window-day-"_s + key));
        press(Qt::Key_Space);
    }
    EXPECT_EQ(text(u"window-preview"_s), u"Ana Ortiz would never be on call — pick at least one day."_s);
    EXPECT_EQ(colour(u"window-preview"_s), themeColour("warningText"));
    EXPECT_FALSE(enabled(u"window-save"_s));
    ASSERT_TRUE(tabTo(u"window-day-sat"_s));
    press(Qt::Key_Space);
    ASSERT_TRUE(tabTo(u"window-day-mon"_s));
    press(Qt::Key_Space);
    EXPECT_EQ(text(u"window-preview"_s), u"Ana Ortiz is on call from 10:00 PM to 6:00 AM, on Mon, Sat, on Day shift."_s);
    EXPECT_EQ(colour(u"window-preview"_s), themeColour("textSecondary"));

    activate(u"window-save"_s);
    ASSERT_EQ(shell.routes().size(), 1);
    EXPECT_EQ(text(u"hours-window-0"_s, "title"), u"10:00 PM–6:00 AM, Mon, Sat"_s);
    EXPECT_EQ(focusedName(), u"hours-window-0"_s) << "the keyboard stays on the window just added";
    EXPECT_EQ(text(u"hours-summary"_s),
              u"Ana Ortiz is on call: 10:00 PM–6:00 AM, Mon, Sat, on Day shift, and at no other time."_s);
    EXPECT_EQ(colour(u"hours-summary"_s), themeColour("textSecondary"));

    activate(u"hours-save"_s);
    ASSERT_TRUE(out->done);
    ASSERT_TRUE(out->value.has_value());
    ASSERT_EQ(out->value->windows.size(), 1);
    EXPECT_EQ(out->value->windows[0],
              (HoursIntent{.allDay = false, .startTime = u"22:00"_s, .endTime = u"06:00"_s,
                           .weekdays = {u"mon"_s, u"sat"_s}}));
}

// The same start and end: the warning shows and the primary button is off
// until All day is turned on; Escape then leaves the list untouched.
TEST_F(HoursEditorUi, SameStartAndEndWarnsAndCancelKeepsTheList)
{
    const auto out = open({workdays()});
    EXPECT_EQ(text(u"hours-on-call-card"_s, "caption"),
              u"A person can be on call for more than one window — weeknights and weekend days, say."_s);
    EXPECT_EQ(focusedName(), u"hours-window-0"_s);
    EXPECT_EQ(text(u"hours-window-0"_s, "value"), u"Edit"_s);
    press(Qt::Key_Return);
    ASSERT_EQ(shell.routes().size(), 2);
    EXPECT_EQ(text(u"window-sheet"_s, "title"), u"Edit Ana Ortiz’s window"_s);
    EXPECT_EQ(text(u"window-save"_s, "label"), u"Save window"_s);
    EXPECT_EQ(text(u"window-from"_s, "value"), u"9:00 AM"_s);

    pickTime(u"window-until"_s, u"0900"_s);
    EXPECT_TRUE(shown(u"window-same-time"_s));
    EXPECT_FALSE(enabled(u"window-save"_s));
    ASSERT_TRUE(tabTo(u"window-all-day"_s));
    press(Qt::Key_Space);
    EXPECT_FALSE(shown(u"window-same-time"_s));
    EXPECT_TRUE(enabled(u"window-save"_s));

    press(Qt::Key_Escape);
    ASSERT_EQ(shell.routes().size(), 1);
    EXPECT_EQ(text(u"hours-window-0"_s, "title"), u"9:00 AM–5:00 PM, Mon, Tue, Wed"_s);
    EXPECT_FALSE(out->done);
    press(Qt::Key_Escape);
    ASSERT_TRUE(out->done);
    EXPECT_EQ(out->value, std::nullopt);
}

// Two rules: both removable until one is gone; the caption stays the one
// for two rules, Save stays on, and Cancel gives nothing.
TEST_F(HoursEditorUi, RemovesWithTheKeyboardAndCancels)
{
    const auto out = open({workdays(), saturdays()});
    EXPECT_EQ(text(u"hours-on-call-card"_s, "caption"),
              u"Every window Ana Ortiz keeps on Day shift. Editing one leaves the others alone."_s);
    ASSERT_TRUE(shown(u"hours-remove-card"_s));
    EXPECT_EQ(text(u"hours-remove-1"_s, "title"), u"All day, Sat"_s);

    activate(u"hours-remove-0"_s);
    EXPECT_EQ(shell.routes().size(), 1) << "removal asks nothing";
    EXPECT_FALSE(shown(u"hours-remove-card"_s));
    EXPECT_EQ(text(u"hours-window-0"_s, "title"), u"All day, Sat"_s);
    EXPECT_FALSE(shown(u"hours-window-1"_s));
    EXPECT_TRUE(enabled(u"hours-save"_s));
    EXPECT_EQ(focusedName(), u"hours-add-window"_s) << "the keyboard lands on a row that is still there";
    EXPECT_EQ(text(u"hours-on-call-card"_s, "caption"),
              u"Every window Ana Ortiz keeps on Day shift. Editing one leaves the others alone."_s);

    activate(u"hours-cancel"_s);
    ASSERT_TRUE(out->done);
    EXPECT_EQ(out->value, std::nullopt);
}

// The board's own rules for Ana on the day shift opened in the editor,
// changed, and written back with the schedule's fingerprint: what the
// backend receives is the list as the sheet showed it.
TEST_F(HoursEditorUi, BoardRulesEditedAndWrittenBack)
{
    const OnCallBoard board = OnCallBoard::fromJson(test::jsonOf(test::kOnCallBoardJson), u"nb"_s);
    ASSERT_FALSE(board.schedules.isEmpty());
    const BoardSchedule day = board.schedules.first();
    const ScheduleTarget ana = day.people().first();
    const auto out = open(ana.rules, day.timeZone);
    EXPECT_EQ(text(u"hours-window-0"_s, "title"), u"9:00 AM–5:00 PM, Mon, Tue, Wed"_s);
    EXPECT_EQ(text(u"hours-window-1"_s, "title"), u"All day, Sat"_s);

    // Saturday's window: All day off gives 6 AM to 6 PM.
    activate(u"hours-window-1"_s);
    ASSERT_EQ(shell.routes().size(), 2);
    ASSERT_TRUE(tabTo(u"window-all-day"_s));
    press(Qt::Key_Space);
    activate(u"window-save"_s);
    EXPECT_EQ(text(u"hours-window-1"_s, "title"), u"6:00 AM–6:00 PM, Sat"_s);
    EXPECT_EQ(focusedName(), u"hours-window-1"_s);
    activate(u"hours-save"_s);
    ASSERT_TRUE(out->done);
    ASSERT_TRUE(out->value.has_value());

    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    server.on("PUT", u"/clients/nb/oncall/schedules/sch-day/people/u-ana"_s, always(200));
    VirtualClock clock{QDateTime(QDate(2024, 6, 2), QTime(8, 0), Qt::UTC)};
    auto http = HttpClient::create(server.baseUrl().toString(), {15'000, 15'000, 30'000}, {}, clock);
    TolvanOnCallBoardClient client(http);
    runTask(client.setSchedulePerson(u"nb"_s, day.id, ana.id, *out->value, day.fingerprint));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().body,
              QByteArray(R"({"windows":[{"allDay":false,"startTime":"09:00","endTime":"17:00",)"
                         R"("weekdays":["mon","tue","wed"]},{"allDay":false,"startTime":"06:00","endTime":"18:00",)"
                         R"("weekdays":["sat"]}],"expectedFingerprint":"fp+sch/1="})"));
}

TEST_F(HoursEditorUi, PicturesOfBothSheets)
{
    const auto out = open({workdays(), saturdays()});
    for (const auto mode : {ds::AppearanceMode::light, ds::AppearanceMode::dark, ds::AppearanceMode::highContrast})
        qml.picture(u"hours-editor"_s, u"hours-sheet-%1"_s.arg(int(mode)), mode);
    activate(u"hours-window-0"_s);
    ASSERT_EQ(shell.routes().size(), 2);
    pickTime(u"window-until"_s, u"0900"_s);
    for (const auto mode : {ds::AppearanceMode::light, ds::AppearanceMode::dark, ds::AppearanceMode::highContrast})
        qml.picture(u"hours-editor"_s, u"window-sheet-%1"_s.arg(int(mode)), mode);
    // The sheet is taller than a dialog: tabbing down scrolls what has the
    // focus into sight.
    ASSERT_TRUE(tabTo(u"window-cancel"_s));
    QQuickItem *cancel = qml.visibleItem(u"window-cancel"_s);
    QQuickItem *body = qml.visibleItem(u"window-sheet"_s);
    const QRectF seen = body->mapRectToScene(QRectF(0, 0, body->width(), body->height()));
    EXPECT_TRUE(seen.contains(cancel->mapRectToScene(QRectF(0, 0, cancel->width(), cancel->height()))));
    qml.picture(u"hours-editor"_s, u"window-sheet-end"_s, ds::AppearanceMode::light);
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    EXPECT_TRUE(out->done);
}

// The hours sheet goes away while its window sheet is open (the board view
// left, say): the editor completes with nothing, and the window saved
// afterwards lands nowhere.
TEST_F(HoursEditorUi, WindowSavedAfterTheHoursSheetClosedIsDropped)
{
    const auto out = open({workdays()});
    press(Qt::Key_Return);
    ASSERT_EQ(shell.routes().size(), 2);
    shell.routes().first()->dismiss();
    settle();
    ASSERT_TRUE(out->done);
    EXPECT_EQ(out->value, std::nullopt);
    ASSERT_EQ(shell.routes().size(), 1);
    activate(u"window-save"_s);
    EXPECT_TRUE(shell.routes().isEmpty());
}

// The on-call pickers as a person uses them, keyboard first: opened through
// their C++ openers over a window, rows walked with the arrows and picked
// with Enter, text typed and submitted, Escape to dismiss; pictures of the
// choice sheet in the three appearances.

#include "core/kernel/async.h"
#include "features/oncall/ui/escalationsteppermodel.h"
#include "features/oncall/ui/oncallpickers.h"
#include "modal/modalshell.h"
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

// Drives the on-call pickers by key press and the escalation stepper by click, then checks what is
// on screen and what each picker returns. A picker test passes an opener's task to start(), which
// records the result in a shared outcome, then sends keys through press() or type() and reads done
// and value. An outcome that is not done means the picker is still waiting for an answer; done
// without a value means it was dismissed. Every helper that acts settles the UI before it returns,
// so the checks that follow see a quiet window. The stepper has a fixture of its own that loads a
// small QML page and no modal shell.
BoardPerson pickerPerson(const QString &id, const QString &label, bool reachable, bool demo = false)
{
    BoardPerson p;
    p.goalertUserId = id;
    p.label = label;
    p.reachable = reachable;
    p.demoAccount = demo;
    if (reachable)
        p.channels = {u"sms"_s};
    return p;
}

// Holds the window and the modal shell the pickers open on. The helpers look items up by name in
// that window, so a renamed QML item shows up here as a missing item or an empty text.
class OnCallPickers : public ::testing::Test {
protected:
    OnCallPickers()
    {
        // The QML fixture gets the same settling function the tests use, with its result discarded
        // in both places.
        qml.settler = [] { (void)settleUntilQuiet(); };
    }
    // A failed ASSERT in SetUp makes gtest skip the test body, so no picker is opened on a shell
    // that did not show.
    void SetUp() override { ASSERT_TRUE(shell.show(QSize(420, 760))); settle(); }
    // The scene is cleared while the shell still exists, and the settle afterwards lets work set
    // off by the clearing run before the members are destroyed.
    void TearDown() override
    {
        qml.clear();
        settle();
    }
    static void settle() { (void)settleUntilQuiet(); }
    // Runs a picker's task without blocking the test: the task is moved into a capturing coroutine
    // that is left to run, and the outcome is returned for later checks. T is deduced from the
    // task, so the person picker yields an outcome of BoardPerson and the int choices one of int.
    template <typename T>
    std::shared_ptr<sheets::Outcome<T>> start(QCoro::Task<std::optional<T>> task)
    {
        // Shared between the coroutine and the test, so it outlives a test that returns early from
        // a failed ASSERT while the sheet is still open.
        auto out = std::make_shared<sheets::Outcome<T>>();
        fireAndForget(sheets::capture<T>(std::move(task), out), u"test"_s);
        // Without this the first focus and text checks would run before the sheet is up.
        settle();
        return out;
    }
    // The key goes to the window, not to an item, so whatever holds the focus receives it, as with
    // a real keyboard.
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
    // Reads a property of a named visible item, "text" unless another is given. A missing item
    // gives an empty string, the same as an item with no text; where that difference matters, the
    // tests check visibleItem() against nullptr.
    QString text(const QString &name, const char *property = "text") const
    {
        QQuickItem *item = qml.visibleItem(name);
        return item ? item->property(property).toString() : QString();
    }
    // Counts rows named from 0 upwards and stops at the first number that is not visible. The row
    // of an empty list is named "oncall-choice-empty", so it is not counted and such a sheet gives
    // 0.
    int visibleRows() const
    {
        int n = 0;
        while (qml.visibleItem(u"oncall-choice-%1"_s.arg(n)))
            ++n;
        return n;
    }
    // Three choices that differ in what the tests look at: only the second has a subtitle and only
    // the third is marked for attention. The values 10, 20 and 30 differ from the row numbers 0 to
    // 2, so a sheet that returned the row instead of the value would fail.
    QList<OnCallChoice<int>> three() const
    {
        return {{u"Change their hours"_s, std::nullopt, 10, false},
                {u"Cover their shift"_s, u"For a while"_s, 20, false},
                {u"Take them off this schedule"_s, std::nullopt, 30, true}};
    }

    // Declared before the shell, which is built from it: members are constructed in this order and
    // destroyed in the reverse one.
    QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    ModalShell shell{qml};
};

} // namespace

// The focus goes 0, 1, 2, stays on 2 at the end, and goes back to 1, so Enter must yield 20, the
// value of the second choice.
TEST_F(OnCallPickers, ChoiceSheetWalkedWithArrowsAndPickedWithEnter)
{
    const auto out = start(showOnCallChoice<int>(shell.branch(), three(), u"Ben Ruiz"_s, u"Pick one."_s));
    ASSERT_EQ(shell.routes().size(), 1);
    EXPECT_EQ(text(u"korvo-modal-body-title"_s), u"Ben Ruiz"_s);
    EXPECT_EQ(text(u"oncall-choice-note"_s), u"Pick one."_s);
    EXPECT_EQ(visibleRows(), 3);
    EXPECT_EQ(qml.visibleItem(u"oncall-choice-empty"_s), nullptr);
    EXPECT_TRUE(qml.visibleItem(u"oncall-choice-2"_s)->property("attention").toBool());
    EXPECT_EQ(text(u"oncall-choice-1"_s, "subtitle"), u"For a while"_s);
    EXPECT_EQ(focusedName(), u"oncall-choice-0"_s) << "the first row has the focus when the sheet opens";

    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(focusedName(), u"oncall-choice-2"_s);
    press(Qt::Key_Down);
    EXPECT_EQ(focusedName(), u"oncall-choice-2"_s) << "Down on the last row stays there";
    press(Qt::Key_Up);
    EXPECT_EQ(focusedName(), u"oncall-choice-1"_s);
    // Moving the focus alone must not complete the picker.
    EXPECT_FALSE(out->done);
    press(Qt::Key_Return);
    ASSERT_TRUE(out->done);
    EXPECT_EQ(out->value, 20);
    // Picking also takes the sheet off the shell's routes, leaving none behind.
    EXPECT_TRUE(shell.routes().isEmpty());
}

TEST_F(OnCallPickers, TabMovesAndEscapeDismissesWithNothing)
{
    const auto out = start(showOnCallChoice<int>(shell.branch(), three(), u"Ben Ruiz"_s));
    // No note was passed, so the item must be absent and not merely blank.
    EXPECT_EQ(qml.visibleItem(u"oncall-choice-note"_s), nullptr);
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), u"oncall-choice-1"_s);
    press(Qt::Key_Escape);
    // Checked before the value, because an empty value alone would not tell a dismissed sheet from
    // one still open.
    ASSERT_TRUE(out->done);
    EXPECT_EQ(out->value, std::nullopt);
}

// Each block closes its sheet before the next one opens, since all of them use the same item
// names.
TEST_F(OnCallPickers, EmptyAndSingleLists)
{
    {
        const auto out = start(showOnCallChoice<int>(shell.branch(), {}, u"Hand over"_s, std::nullopt,
                                                     u"Nothing to change here."_s));
        EXPECT_EQ(visibleRows(), 0);
        EXPECT_EQ(text(u"oncall-choice-empty"_s, "title"), u"Nothing to change here."_s);
        press(Qt::Key_Return);
        EXPECT_FALSE(out->done) << "the read-only row picks nothing";
        press(Qt::Key_Escape);
        ASSERT_TRUE(out->done);
        EXPECT_EQ(out->value, std::nullopt);
    }
    {
        // No text for the empty list is passed here, so the person picker supplies its own
        // sentence.
        const auto out = start(showOnCallPersonPicker(shell.branch(), {}, u"Add someone"_s));
        EXPECT_EQ(text(u"oncall-choice-empty"_s, "title"), u"Everyone at this site is already here."_s);
        press(Qt::Key_Escape);
        EXPECT_TRUE(out->done);
    }
    {
        const auto out = start(showOnCallChoice<int>(shell.branch(), {three().first()}, u"One"_s));
        EXPECT_EQ(text(u"oncall-choice-empty"_s, "title"), QString());
        EXPECT_EQ(visibleRows(), 1);
        QQuickItem *row = qml.visibleItem(u"oncall-choice-0"_s);
        // The lambda below dereferences the row, so a missing one has to end the test here.
        ASSERT_NE(row, nullptr);
        // The sheet is laid out on the window's next frame.
        ASSERT_TRUE(waitUntil(
            [&] {
                // The wait compares the row's centre in scene coordinates with the window's
                // rectangle, so the click is made only once that point is inside the window.
                const QPointF centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
                return QRectF(QPointF(0, 0), qml.window->size()).contains(centre);
            },
            u"the row inside the window"_s));
        qml.click(row);
        settle();
        EXPECT_EQ(out->value, 10);
    }
}

TEST_F(OnCallPickers, PersonPickerReturnsThePickedPerson)
{
    // The three kinds of person in the order the rows must keep: reachable, demo, and unreachable.
    // Only the last is marked for attention; the demo account is unreachable too, but by design.
    const QList<BoardPerson> people{pickerPerson(u"u-ana"_s, u"Ana Ortiz"_s, true), pickerPerson(u"u-demo"_s, u"Demo"_s, false, true),
                                    pickerPerson(u"u-ben"_s, u"Ben Ruiz"_s, false)};
    const auto out = start(showOnCallPersonPicker(shell.branch(), people, u"Who covers?"_s));
    EXPECT_EQ(text(u"oncall-choice-0"_s, "subtitle"), u"Reachable by text message"_s);
    EXPECT_EQ(text(u"oncall-choice-1"_s, "subtitle"), u"Demo account — not paged by design"_s);
    EXPECT_FALSE(qml.visibleItem(u"oncall-choice-1"_s)->property("attention").toBool());
    EXPECT_TRUE(qml.visibleItem(u"oncall-choice-2"_s)->property("attention").toBool());
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_TRUE(out->done);
    // The value is dereferenced next, so a dismissed picker must stop the test here.
    ASSERT_TRUE(out->value.has_value());
    EXPECT_EQ(out->value->goalertUserId, u"u-ben"_s);
}

// The field starts with three spaces, which count as blank, and "Nights " is typed into it. The
// result "Nights" shows that the spaces on both sides are removed.
TEST_F(OnCallPickers, TextEntryTrimsAndRefusesBlank)
{
    const auto out = start(showOnCallTextEntry(shell.branch(), u"Use this name"_s, u"Name"_s, u"Name the rotation"_s,
                                               u"   "_s, u"Shown on the board."_s));
    EXPECT_EQ(focusedName(), u"korvo-modal-field-input"_s) << "the field has the focus when the sheet opens";
    EXPECT_EQ(text(u"oncall-text-entry-note"_s), u"Shown on the board."_s);
    QQuickItem *submit = qml.visibleItem(u"oncall-text-entry-submit"_s);
    ASSERT_NE(submit, nullptr);
    EXPECT_FALSE(submit->isEnabled()) << "spaces only";
    press(Qt::Key_Return);
    EXPECT_FALSE(out->done) << "Enter on a blank field keeps the sheet open";
    type(u"Nights "_s);
    EXPECT_TRUE(submit->isEnabled());
    press(Qt::Key_Return);
    ASSERT_TRUE(out->done);
    EXPECT_EQ(out->value, u"Nights"_s);
}

// Something is typed first, to show that Cancel drops it instead of returning it.
TEST_F(OnCallPickers, TextEntryCancelByKeysGivesNothing)
{
    const auto out = start(showOnCallTextEntry(shell.branch(), u"Next"_s, u"Name it, e.g. Night Shift"_s,
                                               u"New schedule"_s));
    type(u"Day"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), u"oncall-text-entry-cancel"_s);
    press(Qt::Key_Space);
    ASSERT_TRUE(out->done);
    EXPECT_EQ(out->value, std::nullopt);
}

// A zone outside the list, then "Other…": the entry opens pre-filled with
// the current zone and its typed, trimmed name is the picker's result.
TEST_F(OnCallPickers, TimeZoneOtherOpensTheEntry)
{
    const auto out = start(showOnCallTimeZonePicker(shell.branch(), u"Asia/Tokyo"_s));
    // Ten listed zones, the current one added at index 10 because the list lacks it, and "Other…"
    // at index 11.
    EXPECT_EQ(visibleRows(), 12);
    EXPECT_EQ(text(u"oncall-choice-10"_s, "title"), u"Asia/Tokyo"_s);
    EXPECT_EQ(text(u"oncall-choice-11"_s, "title"), u"Other…"_s);
    // The focus starts on row 0, so eleven steps down reach row 11.
    for (int i = 0; i < 11; ++i)
        press(Qt::Key_Down);
    EXPECT_EQ(focusedName(), u"oncall-choice-11"_s);
    press(Qt::Key_Return);
    // Choosing "Other…" does not finish the picker: the same outcome now waits for the text entry,
    // which is the only route left.
    ASSERT_FALSE(out->done);
    ASSERT_EQ(shell.routes().size(), 1);
    EXPECT_EQ(text(u"korvo-modal-field-input"_s), u"Asia/Tokyo"_s);
    EXPECT_EQ(text(u"oncall-text-entry-submit"_s, "label"), u"Use this zone"_s);
    press(Qt::Key_Return);
    ASSERT_TRUE(out->done);
    EXPECT_EQ(out->value, u"Asia/Tokyo"_s);

    const auto picked = start(showOnCallTimeZonePicker(shell.branch(), u"Europe/London"_s));
    // London is already in the list, so no row is added: ten zones and "Other…". One step down
    // reaches the second zone.
    EXPECT_EQ(visibleRows(), 11);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(picked->value, u"America/New_York"_s);
}

TEST_F(OnCallPickers, PicturesInThreeAppearances)
{
    const QList<BoardPerson> people{pickerPerson(u"u-ana"_s, u"Ana Ortiz"_s, true), pickerPerson(u"u-demo"_s, u"Demo"_s, false, true),
                                    pickerPerson(u"u-ben"_s, u"Ben Ruiz"_s, false)};
    const auto out = start(showOnCallPersonPicker(shell.branch(), people, u"Who covers Ben's shift?"_s,
                                                  u"They are paged instead of Ben while the cover lasts."_s));
    // The sheet stays open across all three pictures. Each name ends in the mode's number, so
    // changing the enum's values renames the pictures.
    for (const auto mode : {ds::AppearanceMode::light, ds::AppearanceMode::dark, ds::AppearanceMode::highContrast})
        qml.picture(u"oncall-pickers"_s, u"person-picker-%1"_s.arg(int(mode)), mode);
    press(Qt::Key_Escape);
    EXPECT_TRUE(out->done);
}

namespace {

ChainTarget stepperTarget(const QString &kind, const QString &id, const QString &label)
{
    return ChainTarget{kind, id, label, false, std::nullopt};
}

// A realistic policy: Ana named on step 1, the day schedule (Ben's shift
// now, Ben unreachable) on step 2, an empty step 3; repeats twice.
std::pair<ChainPolicy, OnCallBoard> plantChain(const QDateTime &now)
{
    OnCallBoard board;
    board.unknown = false;
    board.windowEnd = now.addDays(14);
    BoardPerson ana;
    ana.goalertUserId = u"u-ana"_s;
    ana.label = u"Ana Ortiz"_s;
    ana.reachable = true;
    ana.channels = {u"sms"_s, u"voice"_s};
    // Starts as a copy of Ana, so the id, label, reachability and channels all have to be
    // overwritten below.
    BoardPerson ben = ana;
    ben.goalertUserId = u"u-ben"_s;
    ben.label = u"Ben Ruiz"_s;
    ben.reachable = false;
    ben.channels = {};
    board.people = {ana, ben};
    BoardSchedule day;
    day.id = u"sch-day"_s;
    day.name = u"Day shift"_s;
    // The shift runs from an hour before now to an hour after it, so Ben is the one on call.
    day.shifts = {BoardShift{u"u-ben"_s, u"Ben Ruiz"_s, now.addSecs(-3600), now.addSecs(3600), false, false}};
    board.schedules = {day};
    ChainPolicy policy;
    policy.repeat = 2;
    ChainStep one;
    one.delayMinutes = 5;
    one.targets = {stepperTarget(u"user"_s, u"u-ana"_s, u"Ana Ortiz"_s)};
    ChainStep two;
    two.delayMinutes = 15;
    two.targets = {stepperTarget(u"schedule"_s, u"sch-day"_s, u"Day shift"_s)};
    ChainStep three;
    three.delayMinutes = 30;
    // Set by hand to match the missing targets; nothing here derives it.
    three.reachesNobody = true;
    policy.steps = {one, two, three};
    return {policy, board};
}

} // namespace

// Needs no shell, because the stepper is part of a page and not a modal. The window comes from
// showSource() in the test itself.
class EscalationStepperUi : public ::testing::Test {
protected:
    EscalationStepperUi()
    {
        qml.settler = [] { (void)settleUntilQuiet(); };
    }
    void TearDown() override
    {
        qml.clear();
        settle();
    }
    static void settle() { (void)settleUntilQuiet(); }
    QString text(const QString &name) const
    {
        QQuickItem *item = qml.visibleItem(name);
        return item ? item->property("text").toString() : QString();
    }
    QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
};

TEST_F(EscalationStepperUi, ShowsTheChainAndTakesTaps)
{
    const QDateTime now(QDate(2026, 11, 4), QTime(15, 0), Qt::UTC);
    const auto [policy, board] = plantChain(now);
    // The page turns each signal into a word and an index in its "last" property, which the test
    // reads back from the returned root item. Indexes count from 0, while the texts shown to
    // people count steps from 1.
    QQuickItem *stepper = qml.showSource(R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.OnCall
Rectangle {
    id: page
    color: Fernlo.colors.surface
    required property var policy
    required property var board
    required property date now
    property string last
    EscalationStepper {
        x: 16; y: 16; width: page.width - 32
        policy: page.policy; board: page.board; now: page.now; actionable: true
        onStepActivated: index => page.last = "step " + index
        onWaitActivated: index => page.last = "wait " + index
        onRepeatActivated: page.last = "repeat"
    }
})", QSize(480, 1100),
                                         {{u"policy"_s, QVariant::fromValue(teamui::ChainPolicyValue{policy})},
                                          {u"board"_s, QVariant::fromValue(teamui::OnCallBoardValue{board})},
                                          {u"now"_s, now}});
    ASSERT_NE(stepper, nullptr);
    settle();
    // The second step's time is the first step's delay of 5 minutes, not its own 15.
    EXPECT_EQ(text(u"escalation-step-at-1"_s), u"After 5 minutes"_s);
    EXPECT_NE(qml.visibleItem(u"escalation-wait-2"_s), nullptr) << "a repeating chain waits after its last step";
    EXPECT_EQ(text(u"escalation-repeat-explanation"_s), u"It runs steps 1–3 again 2 times, then stops escalating."_s);
    EXPECT_NE(qml.visibleItem(u"escalation-step-line-1-0"_s), nullptr);
    // Who a step pages comes from the server: shown as written, never read as markup.
    QQuickItem *lineText = qml.visibleItem(u"escalation-step-line-text-1-0"_s);
    ASSERT_NE(lineText, nullptr);
    EXPECT_EQ(lineText->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_NE(qml.visibleItem(u"escalation-step-nobody-2"_s), nullptr);
    EXPECT_NE(qml.visibleItem(u"escalation-step-nothing-2"_s), nullptr);

    // Each click overwrites "last" with a different text, so a click that did nothing would leave
    // the earlier one and fail.
    qml.click(u"escalation-step-card-1"_s);
    settle();
    EXPECT_EQ(stepper->property("last").toString(), u"step 1"_s);
    qml.click(u"escalation-wait-target-0"_s);
    settle();
    EXPECT_EQ(stepper->property("last").toString(), u"wait 0"_s);
    qml.click(u"escalation-repeat-box"_s);
    settle();
    EXPECT_EQ(stepper->property("last").toString(), u"repeat"_s);

    for (const auto mode : {ds::AppearanceMode::light, ds::AppearanceMode::dark, ds::AppearanceMode::highContrast})
        qml.picture(u"oncall-stepper"_s, u"stepper-%1"_s.arg(int(mode)), mode);
}

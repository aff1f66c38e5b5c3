// The method sheets: their rules as tables (the add form per channel, the
// checks, the timing rows, the method sheet's rows), and each sheet as a
// person uses it, opened through its opener: typing, Enter, Tab, Escape,
// pointer; what each closes with; the small status elements; pictures.
#include "notifyfakes.h"

#include "clock/virtualclock.h"
#include "core/kernel/async.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/container.h"
#include "domain/session/sessiontoken.h"
#include "features/notify/state/methodsheets.h"
#include "features/notify/ui/notifysheets.h"
#include "modal/modalshell.h"
#include "modalhost.h"
#include "qml/qmlfixture.h"
#include "ui/viewmodel/containerscope.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Fills in the optional texts as well, so the form and sheet tests can see each of them arrive.
// The cases that build a bare channel cover what happens when they are absent.
NotifyChannel smsChannel()
{
    NotifyChannel c;
    c.channel = u"sms"_s;
    c.available = true;
    c.label = u"Text message"_s;
    c.fieldId = u"phone"_s;
    c.inputType = u"tel"_s;
    c.prefix = u"+1"_s;
    c.hint = u"A mobile number that can receive texts."_s;
    c.placeholder = u"555 010 0199"_s;
    c.disclaimer = u"Message and data rates may apply."_s;
    return c;
}

// Has two available channels and no methods: the sheets take the method they show as a separate
// argument, and this setup supplies the channels around it.
NotifySelf siteSelf()
{
    NotifySelf s;
    s.unknown = false;
    s.reachable = true;
    NotifyChannel pager;
    pager.channel = u"pager"_s;
    pager.available = true;
    pager.label = u"Pager"_s;
    pager.fieldId = u"pin"_s;
    s.channels = {smsChannel(), pager};
    return s;
}

} // namespace

// The SMS form is checked field by field with a fully filled channel; the table then covers the
// wording and keyboard for channels that bring little more than their name.
TEST(MethodSheetRules, AddFormPerChannel)
{
    const NotifySelf self = siteSelf();
    const AddMethodForm sms = addMethodForm(self, smsChannel(), u"North Basin"_s);
    EXPECT_EQ(sms.title, u"Add a text message"_s);
    EXPECT_EQ(sms.fieldLabel, u"Phone number"_s);
    EXPECT_EQ(sms.initialName, u"Cell"_s);
    EXPECT_EQ(sms.keyboard, NotifyKeyboard::phone);
    EXPECT_EQ(sms.prefix, u"+1"_s);
    EXPECT_EQ(sms.caption,
              u"We will send a 6-digit code to check it works. Until you enter that code, alarms at North Basin will "
              u"not use it."_s);
    EXPECT_EQ(sms.disclaimer, u"Message and data rates may apply."_s);

    struct Case {
        QString channel;
        std::optional<QString> inputType;
        QString title;
        QString field;
        QString name;
        NotifyKeyboard keyboard;
    };
    // Voice and email have their own wording. The pager rows show the fallback, where the title
    // uses the bare channel name and the suggested name is "Contact". The keyboard follows the
    // input type and not the channel: "url" gets its own, while "number" and a missing type both
    // end up as plain text.
    const QList<Case> cases{
        {u"voice"_s, u"tel"_s, u"Add a phone call"_s, u"Phone number"_s, u"Phone"_s, NotifyKeyboard::phone},
        {u"email"_s, u"email"_s, u"Add an email"_s, u"Email address"_s, u"Email"_s, NotifyKeyboard::email},
        {u"pager"_s, u"url"_s, u"Add pager"_s, u"Pager"_s, u"Contact"_s, NotifyKeyboard::url},
        {u"pager"_s, u"number"_s, u"Add pager"_s, u"Pager"_s, u"Contact"_s, NotifyKeyboard::text},
        {u"pager"_s, std::nullopt, u"Add pager"_s, u"Pager"_s, u"Contact"_s, NotifyKeyboard::text},
    };
    for (const Case &c : cases) {
        NotifyChannel channel;
        channel.channel = c.channel;
        channel.inputType = c.inputType;
        const AddMethodForm form = addMethodForm(self, channel, u"North Basin"_s);
        EXPECT_EQ(form.title, c.title);
        EXPECT_EQ(form.fieldLabel, c.field);
        EXPECT_EQ(form.initialName, c.name);
        EXPECT_EQ(form.keyboard, c.keyboard);
        // Texts the channel does not give must come out empty, so the sheet has nothing to show
        // for them.
        EXPECT_TRUE(form.help.isEmpty() && form.placeholder.isEmpty() && form.disclaimer.isEmpty());
    }
}

// The same check backs the add sheet's submit, so its rules are pinned here without a window.
TEST(MethodSheetRules, ChecksTrimAndName)
{
    // Spaces count as nothing, so both fields fail in the same pass and no draft is made. The
    // message is built from the field label with a small first letter: "Phone number" gives "Enter
    // phone number".
    const AddMethodCheck blank = checkAddMethod(u"Phone number"_s, u"   "_s, u" "_s);
    EXPECT_EQ(blank.destinationMessage, u"Enter phone number"_s);
    EXPECT_EQ(blank.nameMessage, u"Give it a name"_s);
    EXPECT_FALSE(blank.draft);
    const AddMethodCheck good = checkAddMethod(u"Email address"_s, u"  ops@example.com "_s, u" Night desk  "_s);
    EXPECT_TRUE(good.destinationMessage.isEmpty() && good.nameMessage.isEmpty());
    // The draft holds the name first and the destination second, while the check takes the
    // destination first. Both are strings, so a swap would still compile. Outer spaces go; the one
    // inside "Night desk" stays.
    EXPECT_EQ(good.draft, (NotifyMethodDraft{u"Night desk"_s, u"ops@example.com"_s}));
    EXPECT_EQ(checkAddMethod(u"Pager"_s, QString(), u"x"_s).destinationMessage, u"Enter pager"_s);
    EXPECT_EQ(renameCaption(u"+1 555 0100"_s),
              u"Only the name changes. +1 555 0100 stays as it is \u2014 a destination cannot be edited, only "
              u"replaced."_s);
}

// There are five presets, and a current timing that matches none of them gets a row of its own on
// top. Row numbers in the sheet tests depend on whether that extra row is there.
TEST(MethodSheetRules, TimingRows)
{
    // No preset is {0, 10}, so row 0 holds it and the presets move down to 1 through 5, none of
    // them selected.
    const QList<FiresRow> custom = firesRows({0, 10});
    ASSERT_EQ(custom.size(), 6);
    EXPECT_EQ(custom[0], (FiresRow{u"Alerts you straight away, then after 10 minutes"_s,
                                   u"Set outside the app. Keeping it changes nothing."_s, true, {0, 10}}));
    for (int i = 1; i < 6; ++i)
        EXPECT_FALSE(custom[i].selected);

    // The empty list is itself the last preset, so it selects row 4 and must not be taken for a
    // custom timing.
    const QList<FiresRow> never = firesRows({});
    ASSERT_EQ(never.size(), 5) << "no extra row for an empty list";
    EXPECT_EQ(never[4].title, u"Never use this for alarms"_s);
    EXPECT_TRUE(never[4].selected);

    // A matching preset is selected in place: {0, 5} is row 1 of five.
    const QList<FiresRow> preset = firesRows({0, 5});
    ASSERT_EQ(preset.size(), 5);
    EXPECT_TRUE(preset[1].selected);
    EXPECT_EQ(preset[1].minutes, (QList<int>{0, 5}));
    EXPECT_EQ(firesTitle(u"Cell"_s), u"When should Cell reach you?"_s);
}

TEST(MethodSheetRules, MethodSheetRowsByState)
{
    const NotifySelf self = siteSelf();
    // A live method needs no code, so the code row has no title. The lock is set by hand to show
    // that it alone takes the status switch away.
    NotifyMethod live = notifyMethod(u"m1"_s, u"sms"_s, NotifyMethodState::live, u"+1 555 0100"_s);
    live.statusUpdatesLocked = true;
    const MethodSheetContent a = methodSheetContent(self, live, u"North Basin"_s);
    EXPECT_EQ(a.title, u"Cell"_s);
    EXPECT_EQ(a.channelTitle, u"Text message"_s);
    EXPECT_EQ(a.channelLine, u"Text message \u00B7 Alerts you straight away"_s);
    EXPECT_EQ(a.channelValue, u"+1 555 0100"_s);
    EXPECT_FALSE(a.codeRowTitle);
    EXPECT_FALSE(a.showsStatusUpdates) << "locked status updates show no switch";
    EXPECT_EQ(a.timingValue, u"Alerts you straight away"_s);
    EXPECT_FALSE(a.timingAttention);
    EXPECT_EQ(a.removeSubtitle, u"Alarms at North Basin will stop using +1 555 0100."_s);

    // With no times the timing row asks for attention and says that nothing is routed here. Status
    // updates are not locked this time, so the switch shows and carries the method's own setting.
    NotifyMethod silent = notifyMethod(u"m2"_s, u"email"_s, NotifyMethodState::silent, u"ops@example.com"_s);
    silent.firesAfterMinutes = {};
    silent.statusUpdates = true;
    const MethodSheetContent b = methodSheetContent(self, silent, u"North Basin"_s);
    EXPECT_FALSE(b.codeRowTitle) << "a silent method shows no code row";
    EXPECT_TRUE(b.timingAttention);
    EXPECT_EQ(b.timingValue, u"Nothing is routed to it"_s);
    EXPECT_TRUE(b.showsStatusUpdates);
    EXPECT_TRUE(b.statusUpdatesOn);

    // Unverified and stopped both get a code row but with different words: the first expects a
    // code that was already sent, the second has to ask for a new one.
    const MethodSheetContent c = methodSheetContent(
        self, notifyMethod(u"m3"_s, u"sms"_s, NotifyMethodState::unverified, u"+1 555 0101"_s), u"North Basin"_s);
    EXPECT_EQ(c.codeRowTitle, u"Enter the code"_s);
    EXPECT_EQ(c.codeRowSubtitle, u"Check the 6-digit code we sent, or send a new one."_s);
    const MethodSheetContent d = methodSheetContent(
        self, notifyMethod(u"m4"_s, u"sms"_s, NotifyMethodState::stopped, u"+1 555 0102"_s), u"North Basin"_s);
    EXPECT_EQ(d.codeRowTitle, u"Send a new code"_s);
    EXPECT_EQ(d.codeRowSubtitle, u"Send a new 6-digit code and enter it to start using +1 555 0102 again."_s);
}

namespace {

// Opens real sheets in an offscreen-style test window and drives them by key and pointer. A test
// starts a sheet with run, acts on it, and then reads the outcome that run handed back.
class MethodSheets : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The container is attached to the engine before the shell is shown, so views created by
        // the shell can already find it.
        container = std::make_unique<ProviderContainer>(std::vector<Override>{overrideClock(clock)});
        attachContainer(&qml.engine, container.get());
        qml.settler = [] { (void)settleUntilQuiet(); };
        ASSERT_TRUE(shell.show(QSize(420, 860)));
        settle();
    }
    // What the test started runs out with the window and the container.
    void TearDown() override
    {
        // The order matters: pending work runs out first, the views go while their container is
        // still attached, the engine then lets go of its plain pointer, and only after that is the
        // container disposed. Disposing earlier would leave views or the engine holding a dead
        // container.
        settle();
        qml.clear();
        settle();
        attachContainer(&qml.engine, nullptr);
        container->dispose();
        settle();
    }
    static void settle() { (void)settleUntilQuiet(); }
    // Starts the opener and returns once things are quiet, normally with the sheet still open and
    // done false. When the sheet closes, done turns true and value holds the choice, or nothing if
    // it was dismissed. The outcome is shared between the running task and the test, so neither
    // can outlive it.
    template<typename T>
    std::shared_ptr<SheetOutcome<T>> run(QCoro::Task<std::optional<T>> task)
    {
        auto out = std::make_shared<SheetOutcome<T>>();
        fireAndForget(captureSheet<T>(std::move(task), out), u"test"_s);
        settle();
        return out;
    }
    // A missing or hidden item reads as an empty string, so comparing with "" cannot tell an
    // absent item from an empty one. Use visibleItem to check for absence.
    QString text(const QString &name) const
    {
        QQuickItem *item = qml.visibleItem(name);
        return item ? item->property("text").toString() : QString();
    }
    // Keys go to the window and so to whatever has the focus; no field is named. Each character is
    // sent as Latin-1, so text beyond that range cannot be typed this way.
    void type(const QString &keys)
    {
        for (const QChar c : keys)
            QTest::keyClick(qml.window.get(), c.toLatin1());
        settle();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(qml.window.get(), key, modifiers);
        settle();
    }
    // Until the sheet shows the item (it opens at once: motion is reduced)
    // and what its opening set off has run out; then a frame, made now,
    // lays the sheet out, so its rows are where a click lands.
    void waitShown(const QString &name)
    {
        // A timeout is reported but does not stop the test, so callers that use the item still
        // check it for null.
        EXPECT_TRUE(waitUntil([&] { return qml.visibleItem(name) != nullptr; }, name + u" shown"_s));
        settle();
        (void)qml.window->grabWindow();
    }
    // Scrolls the sheet's body (as a wheel or a drag would) until the item's bottom shows.
    void scrollTo(const QString &name)
    {
        waitShown(name);
        QQuickItem *item = qml.visibleItem(name);
        QQuickItem *body = item ? item->parentItem() : nullptr;
        // Climbs to the nearest ancestor with a contentY property, which is the scrolling body. If
        // there is none, body ends up null and the sheet is left as it is.
        while (body && !body->property("contentY").isValid())
            body = body->parentItem();
        auto *content = body ? body->property("contentItem").value<QQuickItem *>() : nullptr;
        if (!content || !item)
            return;
        // Measured in the content's own coordinates, so the result does not depend on how far the
        // body is scrolled already.
        const double bottom = item->mapToItem(content, QPointF(0, item->height())).y();
        // The floor of zero keeps the clamp's upper bound from falling below its lower one when
        // the content is shorter than the body.
        const double maxY = std::max(0.0, body->property("contentHeight").toDouble() - body->height());
        // Puts the item's bottom at the body's bottom edge. With a body of 500 and content of 900,
        // a bottom at 700 scrolls to 200, one at 300 stays at 0, and none goes past 400.
        body->setProperty("contentY", std::clamp(bottom - body->height(), 0.0, maxY));
        settle();
        (void)qml.window->grabWindow();
    }
    // Empty when nothing has the focus, so the Tab loops below can compare without a null check.
    QString focusedName() const
    {
        QQuickItem *focused = qml.window->activeFocusItem();
        return focused ? focused->objectName() : QString();
    }
    void pictures(const QString &name)
    {
        // The width is part of the file name so that the narrow and the wide run of one sheet do
        // not overwrite each other, as in "method-420-light" and "method-1100-light".
        const QString w = QString::number(qml.window->width());
        qml.picture(u"notify-sheets"_s, name + u'-' + w + u"-light"_s, ds::AppearanceMode::light);
        qml.picture(u"notify-sheets"_s, name + u'-' + w + u"-dark"_s, ds::AppearanceMode::dark);
        qml.picture(u"notify-sheets"_s, name + u'-' + w + u"-contrast"_s, ds::AppearanceMode::highContrast);
    }

    QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    // Declared after qml because it is built on it; members are built in this order and destroyed
    // in reverse.
    ModalShell shell{qml};
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::unique_ptr<ProviderContainer> container;
};

} // namespace

// Walks one sheet through two refused submits and a good one, all in the same window, so each step
// relies on the text and focus the step before left behind.
TEST_F(MethodSheets, AddSheetChecksOnSubmitAndClosesTrimmed)
{
    auto out = run(showAddMethodSheet(shell.branch(), smsChannel(), siteSelf(), u"North Basin"_s));
    ASSERT_EQ(shell.routes().size(), 1);
    EXPECT_EQ(text(u"korvo-modal-body-title"_s), u"Add a text message"_s);
    EXPECT_EQ(focusedName(), u"add-method-destination"_s) << "the destination has the focus";
    EXPECT_EQ(text(u"add-method-destination-help"_s), u"A mobile number that can receive texts."_s);
    EXPECT_EQ(qml.visibleItem(u"add-method-name"_s)->property("text").toString(), u"Cell"_s);
    EXPECT_EQ(text(u"add-method-disclaimer"_s), u"Message and data rates may apply."_s);
    // Masked, because the field may carry other input hints beside this one.
    EXPECT_EQ(qml.item(u"add-method-destination"_s)->property("inputMethodHints").toInt() & Qt::ImhDialableCharactersOnly,
              Qt::ImhDialableCharactersOnly);

    // Nothing typed: both checks run only now.
    qml.click(u"add-method-submit"_s);
    // Only the destination fails here, as the name starts out filled with "Cell".
    EXPECT_EQ(text(u"add-method-destination-message"_s), u"Enter phone number"_s);
    EXPECT_FALSE(out->done);

    // Typed without a click, so this also needs the refused submit to leave the focus in the
    // destination field.
    type(u" 555 010 0199 "_s);
    press(Qt::Key_Return); // Enter in the destination moves to the name
    EXPECT_EQ(focusedName(), u"add-method-name"_s);
    // Clears the suggested name, so the next Enter submits with a good destination and a blank
    // name. That swaps which of the two messages shows.
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Backspace);
    press(Qt::Key_Return);
    EXPECT_EQ(text(u"add-method-name-message"_s), u"Give it a name"_s);
    EXPECT_FALSE(qml.visibleItem(u"add-method-destination-message"_s)) << "the destination is fine now";
    type(u"  Night cell "_s);
    pictures(u"add"_s);
    press(Qt::Key_Return);
    ASSERT_TRUE(out->done);
    ASSERT_TRUE(out->value);
    // Both values arrive trimmed, and the "+1" prefix shown beside the field is not part of the
    // destination.
    EXPECT_EQ(*out->value, (NotifyMethodDraft{u"Night cell"_s, u"555 010 0199"_s}));
}

TEST_F(MethodSheets, AddSheetCancelEscapeAndTabOrder)
{
    auto out = run(showAddMethodSheet(shell.branch(), smsChannel(), siteSelf(), u"North Basin"_s));
    // The destination has the focus on opening, so the first Tab already lands on the name.
    const QStringList order{u"add-method-name"_s, u"add-method-cancel"_s, u"add-method-submit"_s};
    for (const QString &name : order) {
        press(Qt::Key_Tab);
        EXPECT_EQ(focusedName(), name);
    }
    qml.click(u"add-method-cancel"_s);
    EXPECT_TRUE(out->done);
    EXPECT_FALSE(out->value);

    // The first sheet has closed by now, so the same variable can take the outcome of a second
    // one. Something is typed this time to show that Escape drops it.
    out = run(showAddMethodSheet(shell.branch(), smsChannel(), siteSelf(), u"North Basin"_s));
    type(u"555"_s);
    press(Qt::Key_Escape);
    EXPECT_TRUE(out->done);
    EXPECT_FALSE(out->value) << "a dismissed sheet sends nothing";
}

TEST_F(MethodSheets, RenameSheetStartsAtTheLabelAndRefusesBlank)
{
    auto out = run(showRenameMethodSheet(shell.branch(), u"Cell"_s, u"+1 555 0100"_s));
    EXPECT_EQ(text(u"korvo-modal-body-title"_s), u"Rename"_s);
    EXPECT_EQ(focusedName(), u"rename-method-name"_s);
    EXPECT_EQ(qml.item(u"rename-method-name"_s)->property("text").toString(), u"Cell"_s);
    EXPECT_EQ(text(u"rename-method-caption"_s),
              u"Only the name changes. +1 555 0100 stays as it is \u2014 a destination cannot be edited, only "
              u"replaced."_s);
    // Selecting all makes the spaces replace "Cell" instead of following it. The field is then not
    // empty, only blank, which is the case that trimming has to catch.
    press(Qt::Key_A, Qt::ControlModifier);
    type(u"   "_s);
    press(Qt::Key_Return);
    EXPECT_EQ(text(u"rename-method-name-message"_s), u"Give it a name"_s);
    EXPECT_FALSE(out->done);
    pictures(u"rename"_s);
    // The three spaces are still in the field after the refusal, so they are selected and typed
    // over.
    press(Qt::Key_A, Qt::ControlModifier);
    type(u" Work phone "_s);
    qml.click(u"rename-method-save"_s);
    ASSERT_TRUE(out->done);
    EXPECT_EQ(out->value, std::optional<QString>(u"Work phone"_s));
}

TEST_F(MethodSheets, FiresSheetKeepsACustomTimingAndChoosesAPreset)
{
    // A custom timing puts its own row at 0, so the presets are rows 1 to 5 in this first sheet.
    auto out = run(showFiresSheet(shell.branch(), {0, 10}, u"Cell"_s));
    waitShown(u"fires-cancel"_s);
    EXPECT_EQ(text(u"korvo-modal-body-title"_s), u"When should Cell reach you?"_s);
    QQuickItem *kept = qml.visibleItem(u"fires-row-0"_s);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->property("title").toString(), u"Alerts you straight away, then after 10 minutes"_s);
    EXPECT_TRUE(kept->property("selected").toBool());
    EXPECT_FALSE(qml.visibleItem(u"fires-row-1"_s)->property("selected").toBool());
    pictures(u"fires"_s);
    qml.hover(qml.visibleItem(u"fires-row-2"_s));
    // A row closes the sheet by itself; there is no separate save step. Choosing the kept row
    // returns the same {0, 10} and not an empty outcome, which would mean dismissed.
    qml.click(u"fires-row-0"_s);
    ASSERT_TRUE(out->done);
    EXPECT_EQ(out->value, std::optional<QList<int>>(QList<int>{0, 10})) << "keeping it changes nothing";

    // Keys: Tab to the fourth preset ("Straight away, then 5 and 15 minutes") and Space.
    out = run(showFiresSheet(shell.branch(), {}, u"Cell"_s));
    // Without a custom timing the presets start at row 0, so "never" is row 4 and there is no row
    // 5. Row 2, chosen below, is therefore {0, 5, 15}.
    EXPECT_TRUE(qml.visibleItem(u"fires-row-4"_s)->property("selected").toBool());
    EXPECT_FALSE(qml.visibleItem(u"fires-row-5"_s));
    // Limited to ten presses, so a row that can't be reached fails at the assertion below instead
    // of looping for ever.
    for (int i = 0; i < 10 && focusedName() != u"fires-row-2"_s; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(focusedName(), u"fires-row-2"_s);
    press(Qt::Key_Space);
    EXPECT_EQ(out->value, std::optional<QList<int>>(QList<int>{0, 5, 15}));

    out = run(showFiresSheet(shell.branch(), {0}, u"Cell"_s));
    // Cancel sits below the rows and may be out of view at this window height, where a click would
    // miss it.
    scrollTo(u"fires-cancel"_s);
    qml.click(u"fires-cancel"_s);
    EXPECT_TRUE(out->done);
    // Cancelling gives no value at all. An empty list would be a real choice, the "never" row, so
    // the two must stay apart.
    EXPECT_FALSE(out->value);
}

TEST_F(MethodSheets, MethodSheetRowsCloseWithTheirAction)
{
    // Unverified and without a status lock, so the code row and the switch are both there and one
    // method can serve all five cases.
    NotifyMethod unverified = notifyMethod(u"m3"_s, u"sms"_s, NotifyMethodState::unverified, u"+1 555 0101"_s);
    struct Case {
        QString row;
        MethodSheetAction action;
    };
    const QList<Case> cases{
        {u"method-code-row"_s, MethodSheetAction::verify},
        {u"method-timing-row"_s, MethodSheetAction::setTiming},
        {u"method-rename-row"_s, MethodSheetAction::rename},
        {u"method-status-switch"_s, MethodSheetAction::toggleStatusUpdates},
        {u"method-remove-row"_s, MethodSheetAction::remove},
    };
    // Choosing any row closes the sheet, so each case opens a new one. The heading and pictures
    // are the same every time and are taken on the first pass only.
    for (const Case &c : cases) {
        auto out = run(showMethodSheet(shell.branch(), unverified, siteSelf(), u"North Basin"_s));
        if (c.row == cases.first().row) {
            EXPECT_EQ(text(u"korvo-modal-body-title"_s), u"Cell"_s);
            EXPECT_EQ(qml.visibleItem(u"method-reading"_s)->property("value").toString(), u"Needs the code"_s);
            EXPECT_TRUE(qml.visibleItem(u"method-reading"_s)->property("attention").toBool());
            pictures(u"method"_s);
        }
        scrollTo(c.row);
        qml.click(c.row);
        // Stops here if the sheet stayed open; the next pass would otherwise open another one on
        // top of it.
        ASSERT_TRUE(out->done) << c.row.toStdString();
        EXPECT_EQ(out->value, std::optional<MethodSheetAction>(c.action)) << c.row.toStdString();
    }

    // Keys: the first row takes the focus with Tab; Enter chooses it.
    NotifyMethod live = notifyMethod(u"m1"_s, u"sms"_s, NotifyMethodState::live, u"+1 555 0100"_s);
    // Live removes the code row and the lock removes the switch, which leaves the timing row as
    // the first that Tab can reach.
    live.statusUpdatesLocked = true;
    auto out = run(showMethodSheet(shell.branch(), live, siteSelf(), u"North Basin"_s));
    EXPECT_FALSE(qml.visibleItem(u"method-code-row"_s));
    EXPECT_FALSE(qml.visibleItem(u"method-status-switch"_s));
    for (int i = 0; i < 10 && focusedName() != u"method-timing-row"_s; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(focusedName(), u"method-timing-row"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(out->value, std::optional<MethodSheetAction>(MethodSheetAction::setTiming));
}

TEST_F(MethodSheets, WideSheetsAreDialogs)
{
    // Replaces the narrow size from SetUp before any sheet opens, so each one is laid out for the
    // wide window from the start.
    shell.show(QSize(1100, 760));
    settle();
    NotifyMethod live = notifyMethod(u"m1"_s, u"sms"_s, NotifyMethodState::live, u"+1 555 0100"_s);
    auto method = run(showMethodSheet(shell.branch(), live, siteSelf(), u"North Basin"_s));
    // Either form of header will do; the test does not fix which of the two a wide sheet uses.
    EXPECT_TRUE(qml.visibleItem(u"korvo-dialog-close"_s) || qml.visibleItem(u"korvo-modal-body-title-row"_s));
    pictures(u"method"_s);
    press(Qt::Key_Escape);
    EXPECT_TRUE(method->done);
    EXPECT_FALSE(method->value);
    auto add = run(showAddMethodSheet(shell.branch(), smsChannel(), siteSelf(), u"North Basin"_s));
    // Submitted empty on purpose, so the picture shows the sheet with its message.
    qml.click(u"add-method-submit"_s);
    pictures(u"add"_s);
    press(Qt::Key_Escape);
    auto rename = run(showRenameMethodSheet(shell.branch(), u"Cell"_s, u"+1 555 0100"_s));
    pictures(u"rename"_s);
    press(Qt::Key_Escape);
    auto fires = run(showFiresSheet(shell.branch(), {0, 10}, u"Cell"_s));
    pictures(u"fires"_s);
    press(Qt::Key_Escape);
    // Each outcome is checked only at the end. Escape has to close a sheet before the next opens,
    // or its done flag would still be false here.
    EXPECT_TRUE(add->done && rename->done && fires->done);
}

// These elements need no opener or sheet, so they are created directly from a small piece of QML
// inside the same window.
TEST_F(MethodSheets, StatusElements)
{
    int retries = 0;
    // The column keeps the retry counter itself: the handler raises it through its parent, and the
    // test reads it back as a property. The second error list sets no retry, to compare with the
    // first.
    QQuickItem *list = qml.create(uR"(
import QtQuick
import Korvo.Notify
Column {
    width: 420
    property int retries: 0
    InlineError { objectName: "inline"; width: parent.width; text: "That number is already in use." }
    InlineError { objectName: "inline-empty"; width: parent.width; text: "" }
    ErrorList {
        objectName: "errors"; width: parent.width; height: 200
        title: "Couldn't check how alarms reach you"; message: "Nothing here has changed. Try again in a moment."
        retry: () => parent.retries++
    }
    ErrorList {
        objectName: "identity"; width: parent.width; height: 120
        title: "We cannot set this up at North Basin"; message: "North Basin's alerting service could not match your account."
    }
    NoticeCard { objectName: "notice"; width: parent.width; height: 120 }
}
)"_s);
    ASSERT_TRUE(list);
    settle();
    EXPECT_TRUE(qml.visibleItem(u"inline"_s));
    // An inline error with empty text hides itself, so a form can keep one in place and only
    // change its text.
    EXPECT_FALSE(qml.visibleItem(u"inline-empty"_s));
    QQuickItem *errors = qml.visibleItem(u"errors"_s);
    // Searched for inside its own list, because both error lists would use the same object name
    // for their button.
    QQuickItem *retry = QmlFixture::itemIn(errors, u"notify-error-retry"_s, true);
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->property("label").toString(), u"Try again"_s);
    // The spoken label says what is tried again, which the short visible one leaves to the text
    // around it.
    EXPECT_EQ(retry->property("semanticLabel").toString(), u"Try reading your contact methods again"_s);
    qml.click(retry);
    retries = list->property("retries").toInt();
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(QmlFixture::itemIn(qml.visibleItem(u"identity"_s), u"notify-error-retry"_s, true))
        << "no retry without an action";
    QQuickItem *notice = qml.visibleItem(u"notice"_s);
    ASSERT_TRUE(notice);
    // The card is given no content here, and in that state it must not show the attention glyph.
    EXPECT_TRUE(QmlFixture::itemIn(notice, u"korvo-setting-row-attention-glyph"_s, true) == nullptr);
    qml.picture(u"notify-sheets"_s, u"status-elements-dark"_s, ds::AppearanceMode::dark);
    qml.picture(u"notify-sheets"_s, u"status-elements-light"_s, ds::AppearanceMode::light);
    qml.picture(u"notify-sheets"_s, u"status-elements-contrast"_s, ds::AppearanceMode::highContrast);
}

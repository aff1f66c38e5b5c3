// The acting-as strip in the signed-in shell, as a person meets it, in a
// window under the offscreen platform against an administration backend on
// loopback: what the strip shows and says, its two layouts, the minutes
// running down on the virtual clock, the actions chip by mouse and by
// keyboard (with its confirmation), a change that fails, Stop, and what the
// shell does when the session stops, runs out or ends with a sign-out.
#include "shell/signedinapp.h"

#include "core/kernel/clockprovider.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "domain/entities/flclaims.h"
#include "domain/session/actingas.h"
#include "features/shell/state/approuterprovider.h"
#include "qml/delaytimerson.h"
#include "qml/qmlfixture.h"
#include "routing/ui/routerview.h"
#include "session/viewingas.h"
#include "settle/settle.h"
#include "ui/viewmodel/containerscope.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTest>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

const QUrl kApp(u"qrc:/qt/qml/Korvo/App/qml/KorvoApp.qml"_s);
// In milliseconds, the unit in which the virtual clock is advanced.
constexpr qint64 kMinute = 60'000;

// Uses EXPECT because a fatal assertion can only stand in a function that returns void. The server
// must already be listening when the fixture asks for its address.
std::shared_ptr<FakeHttpServer> listening()
{
    auto server = std::make_shared<FakeHttpServer>();
    EXPECT_TRUE(server->listen());
    return server;
}

// The backend client as start-up makes it, bare, on the fake backend and
// the container's clock.
std::vector<Override> adminBackend(const QUrl &url)
{
    std::vector<Override> overrides;
    // The factory runs later, when the provider is first read, so it captures the address by
    // value. Watching the clock provider gives the client the timers of the virtual clock instead
    // of real ones.
    overrides.push_back(overrideWith(tolvanHttpProvider, [url](Ref &ref) {
        const TimeServices time = ref.watch(clockProvider);
        // The client is created on a reference to the timers while `time` is a local of this
        // factory, so `time` is handed on together with the client.
        return holdingTime(HttpClient::create(url.toString(), {5'000, 5'000, 5'000}, {}, *time.timers), time);
    }));
    return overrides;
}

// What assistive technology reads for `item`.
QString spoken(const QQuickItem *item)
{
    // A null item, or one without an accessible node, reads as an empty string, so a comparison
    // fails instead of crashing. The cast is needed because Qt's lookup takes a non-const object.
    QAccessibleInterface *node = item ? QAccessible::queryAccessibleInterface(const_cast<QQuickItem *>(item)) : nullptr;
    return node ? node->text(QAccessible::Name) : QString();
}

// Boxes in scene coordinates can be compared with each other and with the window, whatever parents
// the items have.
QRectF sceneBox(const QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

class ActingAsStripUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backend answers a change of actions with the session it now holds.
        tolvan->on("PATCH", u"/admin/impersonate"_s, [this](const RecordedRequest &request) {
            // The answer repeats the value that was asked for, so the chip can only change to what
            // was really sent. A body without the field reads as false.
            const bool allow = QJsonDocument::fromJson(request.body).object().value(u"allow_actions"_s).toBool();
            return answer(200, QJsonDocument(backendState(allow)).toJson(QJsonDocument::Compact));
        });
        // Answers a stop with a status alone and no body.
        tolvan->on("DELETE", u"/admin/impersonate"_s, always(204));
        router = app.container->read(appRouterProvider);
        attachContainer(&qml.engine, app.container.get());
        routing::RouterView::attachRouter(&qml.engine, router.get());
        qml.settler = [] { (void)settleUntilQuiet(); };
    }
    void TearDown() override
    {
        // Turned off before the release, so that a request arriving in between is not held again.
        // A test that failed halfway may have left the hold on.
        tolvan->setHoldAnswers(false);
        tolvan->releaseHeld();
        // The shell is taken down while the container, the router and the fake backend still
        // exist.
        qml.clear();
        (void)settleUntilQuiet();
    }

    // A fatal assertion in a helper leaves only the helper, not the test that called it. A test
    // then runs on and fails at its next check.
    void showShell(int width = 1000) { ASSERT_TRUE(qml.show(kApp, QSize(width, 700))); }
    // Bo Lind for an hour and a minute, as the backend started it.
    [[nodiscard]] ActingAs bo(bool allowActions = false) const
    {
        // The expiry comes from the fixture's fixed moment and not from the present time, so
        // viewing again later in a test does not extend the hour.
        ActingAs session = viewingAs(u"bo"_s, u"Bo Lind"_s, allowActions);
        session.expiresAt = expiry;
        return session;
    }
    [[nodiscard]] QJsonObject backendState(bool allow) const
    {
        return QJsonObject{
            {u"active"_s, true},
            {u"target"_s, QJsonObject{{u"username"_s, u"bo"_s}, {u"email"_s, u"bo@example.com"_s}, {u"name"_s, u"Bo Lind"_s}}},
            {u"allow_actions"_s, allow},
            {u"expires_at"_s, expiry.toString(Qt::ISODateWithMs)},
        };
    }
    void viewAs(const ActingAs &session)
    {
        // Puts the session straight into the app's state, as if it had just been started. No
        // request goes out, so sent() counts only what the strip itself causes.
        app.container->read(actingAsProvider.notifier()).adopt(session);
        qml.settle();
    }
    // The shell on `location` while viewing as Bo.
    void viewingBoOn(const QString &location, bool allowActions = false)
    {
        // The shell comes first, then the session, then the page. Checking the strip and the
        // location at the end makes sure a test really starts on that page with a running session.
        showShell();
        viewAs(bo(allowActions));
        router->go(location);
        qml.settle();
        ASSERT_TRUE(visible(u"acting-as-identity"_s));
        ASSERT_EQ(router->location(), location);
    }

    [[nodiscard]] QQuickItem *visible(const QString &name) const { return qml.visibleItem(name); }
    [[nodiscard]] QQuickItem *chip() const { return visible(u"acting-as-actions-chip"_s); }
    [[nodiscard]] QString chipText() const
    {
        QQuickItem *found = chip();
        // Takes the first text among the chip's direct children, since the chip is found by name
        // but its label is not. Without a visible chip the list is empty and so is the result.
        const QList<QQuickItem *> children = found ? found->childItems() : QList<QQuickItem *>();
        for (const QQuickItem *child : children) {
            if (child->inherits("QQuickText"))
                return child->property("text").toString();
        }
        return {};
    }
    [[nodiscard]] QString identityMarkup() const
    {
        // The line's text beside the eye glyph.
        QQuickItem *identity = visible(u"acting-as-identity"_s);
        const QList<QQuickItem *> children = identity ? identity->childItems() : QList<QQuickItem *>();
        for (const QQuickItem *child : children) {
            const QString text = child->inherits("QQuickText") ? child->property("text").toString() : QString();
            // The prefix tells the line from other text beside it. A line that starts differently
            // is not found, and the result is then empty.
            if (text.startsWith(u"Viewing as "_s))
                return text;
        }
        return {};
    }
    [[nodiscard]] QString text(const QString &name) const
    {
        QQuickItem *item = visible(name);
        return item ? item->property("text").toString() : QString();
    }
    [[nodiscard]] QString snack() const { return text(u"korvo-snackbar-text"_s); }
    // Requests the backend took for the session, of `method`.
    [[nodiscard]] QList<RecordedRequest> sent(const QByteArray &method) const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : tolvan->requests()) {
            // Filtered by path as well as method, because the shell may talk to the same backend
            // about other things.
            if (r.method == method && r.path == u"/admin/impersonate"_s)
                out << r;
        }
        return out;
    }
    [[nodiscard]] QJsonObject lastPatch() const
    {
        const QList<RecordedRequest> patches = sent("PATCH");
        // An empty object when nothing was sent, which equals none of the expected bodies.
        return patches.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(patches.last().body).object();
    }
    [[nodiscard]] bool sessionAllows() const
    {
        const std::optional<ActingAs> session = app.container->read(actingAsProvider);
        // False without a session as well as with actions off; a test that must tell the two apart
        // reads the provider itself.
        return session && session->allowActions;
    }

    void key(Qt::Key which)
    {
        QTest::keyClick(qml.window.get(), which);
        qml.settle();
    }
    // Presses Tab until `target` has the keyboard focus; fails past a bound.
    void tabTo(const QQuickItem *target)
    {
        ASSERT_TRUE(target);
        // The bound keeps a control that Tab cannot reach from looping for ever. If the target
        // already has the focus, no key is pressed.
        for (int i = 0; i < 60 && qml.window->activeFocusItem() != target; ++i)
            QTest::keyClick(qml.window.get(), Qt::Key_Tab);
        qml.settle();
        ASSERT_EQ(qml.window->activeFocusItem(), target) << "Tab never reached " << target->objectName().toStdString();
    }
    // Looks the item up at the moment of the call, so an item that has just appeared is found. A
    // name that is not visible gives null and fails on the first assertion.
    void tabTo(const QString &name) { tabTo(visible(name)); }
    // The confirmation the chip asks before actions go on.
    void expectConfirm()
    {
        // The dialog need not be there as soon as the chip is pressed, so the texts are read only
        // after its button is visible.
        ASSERT_TRUE(waitUntil([&] { return visible(u"korvo-confirm-confirm"_s) != nullptr; }, u"the confirmation"_s));
        EXPECT_EQ(text(u"korvo-modal-body-title"_s), u"Turn actions on?"_s);
        EXPECT_EQ(text(u"korvo-confirm-message"_s), u"Anything you do will be attributed to you, not to Bo Lind."_s);
        EXPECT_EQ(visible(u"korvo-confirm-confirm"_s)->property("label").toString(), u"Turn on"_s);
    }
    // Compares what is drawn, what is spoken and what the session holds, so the three cannot drift
    // apart unnoticed.
    void expectChip(bool on)
    {
        EXPECT_EQ(chipText(), on ? u"Actions on"_s : u"Actions off"_s);
        EXPECT_EQ(spoken(chip()), on ? u"Actions on. Tap to turn actions off."_s : u"Actions off. Tap to turn actions on."_s);
        EXPECT_EQ(sessionAllows(), on);
    }

    // The order of these members is needed: the app's overrides take the backend's address, the
    // delay timers and the expiry take the app's clock, and the QML fixture comes after the app so
    // that it is destroyed before it.
    std::shared_ptr<FakeHttpServer> tolvan = listening();
    SignedInApp app{signedInWith({{u"plant-a"_s, FlRole::manager}}, true), {}, {}, adminBackend(tolvan->baseUrl())};
    const DelayTimersOn delayTimers{app.clock}; // the snack bars' four seconds
    // Worked out once, at construction: 61 * 60 = 3660 seconds after the clock's starting point. A
    // test that advances the clock therefore moves towards this moment.
    const QDateTime expiry = app.clock.nowUtc().addSecs(61 * 60);
    QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    std::shared_ptr<routing::AppRouter> router;
};

} // namespace

TEST_F(ActingAsStripUi, NamesWhoIsViewedTheirRoleHereAndTheSite)
{
    FlClaims superAdmin;
    superAdmin.superAdmin = true;
    FlClaims manager;
    // Two sites with different roles, so the line shows whether role and site are looked up
    // together: manager at the first, operator at the second.
    manager.roles = {{u"north-basin"_s, FlRole::manager}, {u"south-works"_s, FlRole::operatorRole}};
    const QList<Site> sites{{u"North Basin"_s, u"north-basin"_s}, {u"South Works"_s, u"south-works"_s}};
    const struct {
        ActingAs session;
        QString markup; // the identity line as drawn
        // The spoken text adds the state of the actions and the time left, which the strip shows
        // in separate controls, and it carries the name without markup or escapes.
        QString spoken;
    } rows[] = {
        {viewingAs(u"root"_s, u"Rita Root"_s, false, std::make_shared<const FlClaims>(superAdmin)),
         u"Viewing as <b>Rita Root</b> · Super admin"_s,
         u"Viewing as Rita Root · Super admin. Actions off. 0 min left."_s},
        {viewingAs(u"bo"_s, std::nullopt, true), u"Viewing as <b>bo@example.com</b> · No role here"_s,
         u"Viewing as bo@example.com · No role here. Actions on. 0 min left."_s},
        // A name is the person's text, never markup.
        {viewingAs(u"cy"_s, u"Cy <i>&</i> Co"_s), u"Viewing as <b>Cy &lt;i&gt;&amp;&lt;/i&gt; Co</b> · No role here"_s,
         u"Viewing as Cy <i>&</i> Co · No role here. Actions off. 0 min left."_s},
        // The first of the person's sites is chosen for them.
        {viewingAs(u"ana"_s, u"Ana Berg"_s, false, std::make_shared<const FlClaims>(manager), sites),
         u"Viewing as <b>Ana Berg</b> · Manager at North Basin"_s,
         u"Viewing as Ana Berg · Manager at North Basin. Actions off. 0 min left."_s},
    };
    showShell();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.session.username.toStdString());
        viewAs(row.session);
        // The message prints the line as it stands, which tells a wrong text from a strip that
        // never appeared.
        ASSERT_TRUE(waitUntil([&] { return identityMarkup() == row.markup; }, u"the identity line"_s))
            << identityMarkup().toStdString();
        EXPECT_EQ(spoken(visible(u"acting-as-identity"_s)), row.spoken);
        EXPECT_EQ(text(u"acting-as-time-left"_s), u"0 min left"_s) << "a session made without an expiry";
        EXPECT_EQ(spoken(visible(u"acting-as-stop"_s)), u"Stop viewing as "_s + row.session.displayName());
    }

    // Choosing Ana's other site: the line names it and her role there.
    app.container->read(currentClientIdProvider.notifier()).set(u"south-works"_s);
    // Only the chosen site changed, not the session, so the line has to follow both.
    ASSERT_TRUE(waitUntil([&] { return identityMarkup().endsWith(u" · Operator at South Works"_s); }, u"the new site"_s))
        << identityMarkup().toStdString();

    // The chip is one toggle button for assistive technology.
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(chip());
    ASSERT_TRUE(node);
    EXPECT_EQ(node->role(), QAccessible::Button);
    EXPECT_TRUE(node->state().checkable);
    // Ana's session does not allow actions. For a checkable button this state is how off is told
    // apart from on.
    EXPECT_FALSE(node->state().checked);
}

TEST_F(ActingAsStripUi, ControlsShareTheIdentityLineFrom600PixelsAndStandUnderItBelow)
{
    // The two widths on either side of the switch: 599 is the last one with the controls
    // underneath, 600 the first with everything on one line.
    for (const int width : {599, 600}) {
        SCOPED_TRACE(width);
        showShell(width);
        viewAs(bo());
        // The boxes are measured only after the window has been drawn, when the layout has its
        // final positions.
        qml.drawn();
        QQuickItem *identity = visible(u"acting-as-identity"_s);
        // Everything measured below is dereferenced, so a missing item has to end the test here.
        ASSERT_TRUE(identity && chip() && visible(u"acting-as-time-left"_s) && visible(u"acting-as-stop"_s));
        const QRectF line = sceneBox(identity);
        for (const QString &name : {u"acting-as-actions-chip"_s, u"acting-as-time-left"_s, u"acting-as-stop"_s}) {
            SCOPED_TRACE(name.toStdString());
            const QRectF control = sceneBox(visible(name));
            EXPECT_LE(control.right(), width) << "inside the window";
            if (width < 600) {
                EXPECT_GE(control.top(), line.bottom()) << "under the identity line";
            } else {
                EXPECT_GE(control.left(), line.right()) << "after the identity line";
                // Both checks together say that the two vertical spans overlap. The controls may
                // be taller or shorter than the line, so equal tops would ask too much.
                EXPECT_LT(control.top(), line.bottom()) << "on its line";
                EXPECT_GT(control.bottom(), line.top()) << "on its line";
            }
        }
        // Moves the pointer into the corner, so that no control is drawn as hovered in the
        // picture.
        qml.hover(QPointF(1, 1));
        qml.picture(u"shell"_s, u"acting-as-strip-%1"_s.arg(width));
        qml.clear();
    }
}

TEST_F(ActingAsStripUi, TheMinutesLeftFollowTheClock)
{
    showShell();
    ActingAs session = bo();
    // Half a minute over the hour: 3630 seconds are 60.5 minutes and show as 61, since a begun
    // minute counts as a whole one.
    session.expiresAt = app.clock.nowUtc().addSecs(60 * 60 + 30);
    viewAs(session);
    EXPECT_EQ(text(u"acting-as-time-left"_s), u"61 min left"_s);
    EXPECT_EQ(spoken(visible(u"acting-as-identity"_s)), u"Viewing as Bo Lind · No role here. Actions off. 61 min left."_s);

    // 60 minutes left after 30 s; the strip says so within the next 60 s.
    app.clock.advance(30'000);
    // 90 seconds have passed and 3540 are left, exactly 59 minutes, yet the strip still reads 60.
    // Its text may lag behind by up to a minute, so the expected numbers depend on these exact
    // steps.
    app.clock.advance(kMinute);
    qml.settle();
    EXPECT_EQ(text(u"acting-as-time-left"_s), u"60 min left"_s);
    EXPECT_EQ(spoken(visible(u"acting-as-identity"_s)), u"Viewing as Bo Lind · No role here. Actions off. 60 min left."_s);
    app.clock.advance(kMinute);
    qml.settle();
    EXPECT_EQ(text(u"acting-as-time-left"_s), u"59 min left"_s);
}

TEST_F(ActingAsStripUi, TheChipByMouseAsksBeforeActionsGoOnAndNotBeforeTheyGoOff)
{
    viewingBoOn(u"/alerts"_s);
    expectChip(false);
    qml.hover(chip());
    EXPECT_EQ(chipText(), u"Actions off"_s) << "hovering changes nothing";

    // Cancelled: actions stay off and nothing is sent.
    qml.click(chip());
    expectConfirm();
    qml.click(u"korvo-confirm-cancel"_s);
    ASSERT_TRUE(waitUntil([&] { return !visible(u"korvo-confirm-confirm"_s); }, u"the confirmation closed"_s));
    // Besides the unchanged chip, the empty list of requests shows that the question comes before
    // anything is sent, not after.
    expectChip(false);
    EXPECT_TRUE(sent("PATCH").isEmpty());

    // Confirmed: the chip turns on once the backend's answer is stored.
    tolvan->setHoldAnswers(true);
    qml.click(chip());
    expectConfirm();
    qml.click(u"korvo-confirm-confirm"_s);
    // Once the answer is held, the request has arrived but the app knows no outcome. That is the
    // moment to check that the chip does not run ahead of the backend.
    ASSERT_TRUE(waitUntil([&] { return tolvan->heldCount() == 1; }, u"the change at the backend"_s));
    EXPECT_EQ(lastPatch(), (QJsonObject{{u"allow_actions"_s, true}}));
    expectChip(false);
    // Hold off first, then release: the later change that turns actions off needs its answer at
    // once.
    tolvan->setHoldAnswers(false);
    tolvan->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return chipText() == u"Actions on"_s; }, u"the chip on"_s));
    expectChip(true);
    // Still 61 minutes: the clock has not moved, and the backend's answer carried the same expiry.
    EXPECT_EQ(spoken(visible(u"acting-as-identity"_s)), u"Viewing as Bo Lind · No role here. Actions on. 61 min left."_s);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(chip())->state().checked);

    // Off at once, without asking.
    qml.click(chip());
    EXPECT_FALSE(visible(u"korvo-confirm-confirm"_s));
    ASSERT_TRUE(waitUntil([&] { return chipText() == u"Actions off"_s; }, u"the chip off"_s));
    expectChip(false);
    // One change for on and one for off. The cancelled attempt added none.
    ASSERT_EQ(sent("PATCH").size(), 2);
    EXPECT_EQ(lastPatch(), (QJsonObject{{u"allow_actions"_s, false}}));
    EXPECT_FALSE(visible(u"korvo-snackbar-text"_s)) << "changes that went through say nothing";
    EXPECT_EQ(router->location(), u"/alerts"_s) << "a change of actions is no change of person";
}

TEST_F(ActingAsStripUi, TheChipByKeyboard)
{
    viewingBoOn(u"/alerts"_s);
    tabTo(chip());

    // Space asks; Tab to Cancel and Return: nothing is sent.
    key(Qt::Key_Space);
    expectConfirm();
    // Moving on with Tab, instead of setting the focus, shows that the dialog's buttons can be
    // reached by keyboard alone.
    tabTo(u"korvo-confirm-cancel"_s);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !visible(u"korvo-confirm-confirm"_s); }, u"the confirmation closed"_s));
    expectChip(false);
    EXPECT_TRUE(sent("PATCH").isEmpty());

    // Return asks; Tab to "Turn on" and Space: on.
    tabTo(chip());
    key(Qt::Key_Return);
    expectConfirm();
    tabTo(u"korvo-confirm-confirm"_s);
    key(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return chipText() == u"Actions on"_s; }, u"the chip on"_s));
    expectChip(true);
    EXPECT_EQ(lastPatch(), (QJsonObject{{u"allow_actions"_s, true}}));

    // Space turns them off at once.
    tabTo(chip());
    // No wait for a dialog here: turning off sends the change at once, so the check below must
    // find none.
    key(Qt::Key_Space);
    EXPECT_FALSE(visible(u"korvo-confirm-confirm"_s));
    ASSERT_TRUE(waitUntil([&] { return chipText() == u"Actions off"_s; }, u"the chip off"_s));
    expectChip(false);
    EXPECT_EQ(sent("PATCH").size(), 2);
}

TEST_F(ActingAsStripUi, AFailedChangeIsToldAndTheChipStaysAsItWas)
{
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "turning off" : "turning on");
        // The session starts in the state that the click will try to leave, so both directions
        // fail from their own side.
        viewingBoOn(u"/alerts"_s, on);
        // Noted before closing, because the app's client keeps the address it was made with; the
        // second pass has to find the backend on the same port.
        const quint16 port = tolvan->port();
        tolvan->close(); // no network
        qml.click(chip());
        // Only turning actions on asks first, so only that pass has a dialog to confirm.
        if (!on) {
            expectConfirm();
            qml.click(u"korvo-confirm-confirm"_s);
        }
        ASSERT_TRUE(waitUntil([&] { return visible(u"korvo-snackbar-text"_s) != nullptr; }, u"the snack bar"_s));
        EXPECT_EQ(snack(), u"Check your connection and try again."_s);
        expectChip(on);
        // The snack bar's delay runs on the virtual clock, so four seconds pass here without
        // waiting.
        app.clock.advance(4'000);
        qml.settle();
        EXPECT_FALSE(visible(u"korvo-snackbar-text"_s));
        qml.clear();
        // Ends this pass's session inside the app alone, without needing the backend, which is
        // still closed at this point.
        app.container->read(actingAsProvider.notifier()).expire();
        ASSERT_TRUE(tolvan->listen(port));
    }
}

TEST_F(ActingAsStripUi, AnAnswerTheSessionCannotBeReadFromLeavesTheChip)
{
    // Takes the place of the answer set up in SetUp(). The status is a success but the body
    // describes no running session, so the app must not take it for a change that went through.
    tolvan->on("PATCH", u"/admin/impersonate"_s, always(200, R"({"active": false})"));
    viewingBoOn(u"/alerts"_s, true);
    qml.click(chip());
    ASSERT_TRUE(waitUntil([&] { return visible(u"korvo-snackbar-text"_s) != nullptr; }, u"the snack bar"_s));
    EXPECT_EQ(snack(), u"Something went wrong. Please try again."_s);
    expectChip(true);
}

TEST_F(ActingAsStripUi, StopByMouseOrKeyboardEndsTheSessionAndGoesHomeSilently)
{
    for (const bool byKeyboard : {false, true}) {
        SCOPED_TRACE(byKeyboard ? "keyboard" : "mouse");
        // The requests of the mouse pass would otherwise be counted again in the keyboard pass,
        // which expects exactly one DELETE.
        tolvan->clearRequests();
        viewingBoOn(u"/alerts"_s);
        QQuickItem *stop = visible(u"acting-as-stop"_s);
        ASSERT_TRUE(stop);
        EXPECT_EQ(spoken(stop), u"Stop viewing as Bo Lind"_s);
        qml.hover(stop);
        // Checked on the button's own property, because an item lying over it would take the hover
        // and possibly the click too.
        EXPECT_TRUE(stop->property("hovered").toBool()) << "nothing over the button eats its hover";
        if (byKeyboard) {
            tabTo(stop);
            key(Qt::Key_Return);
        } else {
            qml.click(stop);
        }
        // The strip's disappearance is the signal to wait for; the state, the page and the
        // requests are checked after it.
        ASSERT_TRUE(waitUntil([&] { return !visible(u"acting-as-identity"_s); }, u"the strip gone"_s));
        EXPECT_FALSE(app.container->read(actingAsProvider));
        EXPECT_EQ(router->location(), u"/"_s);
        EXPECT_EQ(sent("DELETE").size(), 1);
        EXPECT_TRUE(sent("PATCH").isEmpty());
        EXPECT_FALSE(visible(u"korvo-snackbar-text"_s)) << "a stop says nothing";
        qml.clear();
    }
}

TEST_F(ActingAsStripUi, TheHourRunningOutIsToldAndGoesHome)
{
    viewingBoOn(u"/alerts"_s);
    // The session ends 61 minutes after the clock's start, so one millisecond is left. The begun
    // minute still shows as 1 and not as 0.
    app.clock.advance(61 * kMinute - 1);
    qml.settle();
    EXPECT_EQ(text(u"acting-as-time-left"_s), u"1 min left"_s);
    EXPECT_EQ(router->location(), u"/alerts"_s) << "a millisecond before the end";

    // This last millisecond reaches the expiry exactly, so the end is part of the hour running out
    // and needs no further tick.
    app.clock.advance(1);
    qml.settle();
    EXPECT_FALSE(visible(u"acting-as-identity"_s));
    EXPECT_EQ(router->location(), u"/"_s);
    EXPECT_EQ(snack(), u"Stopped viewing as Bo Lind — the hour ran out."_s);
    EXPECT_TRUE(sent("DELETE").isEmpty()) << "the backend's session ran out too";
}

TEST_F(ActingAsStripUi, SigningOutEndsTheSessionWithoutAWordOrAWayHome)
{
    // A sign-out the user chose goes to the sign-in alone; a lost one
    // remembers the page it came from, which the shell did not leave.
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "chosen" : "lost");
        // The first pass ends signed out, so each pass signs in again before it views anyone.
        app.session().become(signedInWith({{u"plant-a"_s, FlRole::manager}}, true));
        viewingBoOn(u"/alerts"_s);
        app.session().become(Unauthenticated{chosen});
        // Ending the session follows from the sign-out and is not done by the test, so it is
        // waited for before the page is checked.
        ASSERT_TRUE(waitUntil([&] { return !app.container->read(actingAsProvider); }, u"the session ended"_s));
        qml.settle();
        EXPECT_FALSE(visible(u"acting-as-identity"_s));
        EXPECT_FALSE(visible(u"korvo-snackbar-text"_s));
        // The page remembered is /alerts, with its slash written as %2F inside the query. Had the
        // end of the session gone home first, the remembered page would be another one.
        EXPECT_EQ(router->location(), chosen ? u"/login"_s : u"/login?from=%2Falerts"_s);
        EXPECT_TRUE(sent("DELETE").isEmpty()) << "the sign-out ends it at the backend";
        qml.clear();
    }
}

// The session runs out while the confirmation is open: the strip has gone,
// so confirming turns nothing on.
TEST_F(ActingAsStripUi, ConfirmingAfterTheHourRanOutSendsNothing)
{
    viewingBoOn(u"/alerts"_s);
    // One millisecond is left, so the strip and its chip are still there to open the dialog, and a
    // single step afterwards ends the session beneath it.
    app.clock.advance(61 * kMinute - 1);
    qml.click(chip());
    expectConfirm();
    app.clock.advance(1);
    qml.settle();
    ASSERT_FALSE(visible(u"acting-as-identity"_s));
    // Confirming must look at the session as it is now and not as it was when the dialog opened.
    qml.click(u"korvo-confirm-confirm"_s); // the dialog outlives the strip
    ASSERT_TRUE(waitUntil([&] { return !visible(u"korvo-confirm-confirm"_s); }, u"the confirmation closed"_s));
    EXPECT_TRUE(sent("PATCH").isEmpty());
    // The message is still the one about the hour. Confirming has put no failure message in its
    // place.
    EXPECT_EQ(snack(), u"Stopped viewing as Bo Lind — the hour ran out."_s);
}

// Stopped while turning actions off is still on its way: the late answer
// brings nothing back.
TEST_F(ActingAsStripUi, AnAnswerAfterStopBringsNothingBack)
{
    // Starts with actions on, because turning them off sends the change at once and needs no
    // dialog.
    viewingBoOn(u"/alerts"_s, true);
    tolvan->setHoldAnswers(true);
    qml.click(chip());
    ASSERT_TRUE(waitUntil([&] { return tolvan->heldCount() == 1; }, u"the change at the backend"_s));
    // The hold is still on, so the strip has to go while the change is unanswered.
    qml.click(u"acting-as-stop"_s);
    ASSERT_TRUE(waitUntil([&] { return !visible(u"acting-as-identity"_s); }, u"the strip gone"_s));
    tolvan->setHoldAnswers(false);
    // The late answer describes an active session for Bo. Taking it over would bring back the
    // strip that was just closed, so the app has to drop it.
    tolvan->releaseHeld();
    qml.settle();
    EXPECT_FALSE(app.container->read(actingAsProvider));
    EXPECT_FALSE(visible(u"acting-as-identity"_s));
    EXPECT_FALSE(visible(u"korvo-snackbar-text"_s));
    EXPECT_EQ(router->location(), u"/"_s);
}

// The step-up views in windows under the offscreen platform: the approval
// screen as the router creates it, the step-up sheet through
// showStepUpSheet, the code field, and pictures of each in dark and light.
#include "features/stepup/ui/approvalviewmodel.h"
#include "features/stepup/ui/codeentrymodel.h"
#include "features/stepup/ui/registerstepup.h"
#include "routing/featureregistries.h"
#include "features/stepup/ui/showstepupsheet.h"
#include "features/stepup/ui/stepupsheetmodel.h"
#include "stepupuifixture.h"

#include "qml/qmlfixture.h"

#include "core/kernel/future.h"
#include "ui/viewmodel/containerscope.h"
#include "korvomodalroute.h"
#include "modalhost.h"
#include "routing/screenregistry.h"

#include <QQuickItem>
#include <QTest>


using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;
using korvo::ds::AppearanceMode;
using Stage = StepUpSheetModel::Stage;

namespace {

// No passkey rung, so the rows are push, text and email, in that order. The tests click by
// position: stepup-row-0 is push and stepup-row-1 is the texted code.
const char *kViewWays = R"({"challenge_id": "ch-1", "run_id": "run-1", "rungs": {
    "push": {"devices": [{"label": "Ada's laptop"}, {"label": "Control room"}, {"label": "Tablet"}]},
    "sms": {"available": true, "masked": "•••• •••• 42"},
    "email": {"masked": "a•••@plant.example"}}})";

// One step is an object with a device and a mode, the other a bare string, so both forms pass
// through the parser. There are no passkey options, which is why this request can be denied but
// not approved here. It reads as pending only while the virtual clock is before expires_at.
const char *kRequest = R"({"status": "pending", "client": "North Basin",
    "command": {"label": "Start feed pump 2", "description": "Starts the pump and opens its valve.",
                "steps": [{"label": "Open valve", "device_name": "V3", "mode": "auto"}, "Start pump P2"]},
    "requested_from": {"device_label": "Ada's laptop", "platform": "windows", "ip_masked": "10.0.•.•"},
    "expires_at": "2024-01-01T00:04:30Z"})";

// Walks the visual tree depth first, each parent before its children, and leaves out the root
// itself. It follows childItems() rather than QObject children, because an item's visual parent
// can differ from its owner.
QList<QQuickItem *> descendants(QQuickItem *root)
{
    QList<QQuickItem *> items;
    for (QQuickItem *child : root->childItems())
        items << child << descendants(child);
    return items;
}

// Puts real QML on top of the base fixture: the engine gets the base's container, so the views'
// models work with the fake server, bridge and clock, and the tests drive them by clicks, scripted
// answers and clock steps.
class Views : public StepUpUiFixture {
protected:
    void SetUp() override
    {
        // Registration fills the registries that approval() takes its screen from, and the
        // container must be attached before a view is created that looks for its providers there.
        registerStepUp(registries);
        attachContainer(&qml.engine, container.get());
        qml.settler = [] { settle(); };
    }
    void TearDown() override
    {
        // The views go first, while the container, the clock and the server are still alive; the
        // base destructor then disposes of those. Settling afterwards runs the work that closing
        // the window has queued.
        qml.clear();
        settle();
    }

    // A bare page to open sheets over.
    QQuickItem *showPage(QSize size)
    {
        return qml.showSource("import QtQuick\nimport Korvo.DesignSystem\nRectangle { color: Fernlo.scaffoldBackground }\n",
                              size, {}, QUrl(u"qrc:/test/page.qml"_s));
    }
    // The first visible item named `name` in the window, popups included.
    QQuickItem *find(const QString &name) const { return qml.visibleItem(name); }
    void click(const QString &name) { qml.click(name); }
    // Writes the window as <name>-dark.png and <name>-light.png under
    // the build's test-tmp/stepup.
    void pictures(const QString &name)
    {
        for (const auto &[mode, suffix] :
             {std::pair{AppearanceMode::dark, u"dark"_s}, std::pair{AppearanceMode::light, u"light"_s}})
            qml.picture(u"stepup"_s, name + u'-' + suffix, mode);
    }
    // Asks the registry for the approval route's screen instead of naming a QML file, so a missing
    // or wrong registration fails here too. The id arrives as the challengeId property, as an
    // initial value.
    QQuickItem *approval(const QString &id, QSize size = QSize(900, 760))
    {
        return qml.show(registries.screens.screenFor(routing::RouteKind::approval), size,
                        {{u"challengeId"_s, id}});
    }
    ApprovalViewModel *approvalModel() const { return qml.shown()->property("model").value<ApprovalViewModel *>(); }
    // The sheet lies over the shown page and is not part of it, so the whole window is searched
    // for an item whose model has the sheet's type. If several match, the last one found wins;
    // with no sheet open the result is null.
    StepUpSheetModel *sheetModel() const
    {
        QQuickItem *sheet = nullptr;
        for (QQuickItem *i : descendants(qml.window->contentItem())) {
            if (i->property("model").value<StepUpSheetModel *>())
                sheet = i;
        }
        return sheet ? sheet->property("model").value<StepUpSheetModel *>() : nullptr;
    }

    // As a member of the derived class it is destroyed before the base's container, server and
    // clock, which its views use.
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};

    FeatureRegistries registries;
};

} // namespace

TEST_F(Views, ApprovalScreenIsTheRoutesScreenAndOffersWhatTheOutcomeAllows)
{
    server.on("GET", u"/stepup/ch-1"_s, always(200, kRequest));
    ASSERT_TRUE(approval(u"ch-1"_s));
    // Loading goes over loopback, so the test waits for the model's phase first and then settles,
    // letting the bindings catch up before it looks for items.
    ASSERT_TRUE(waitUntil([&] { return approvalModel()->status().phase == ScreenPhase::ready; },
                          u"approvalModel()->status().phase == ScreenPhase::ready"_s));
    settle();
    EXPECT_TRUE(find(u"approval-deny"_s));
    EXPECT_TRUE(find(u"approval-done"_s));
    // The request has no passkey options and the fake bridge is unavailable, so Approve is missing
    // while Deny and Done are offered.
    EXPECT_FALSE(find(u"approval-approve"_s));
    EXPECT_EQ(find(u"approval-heading"_s)->property("text").toString(), u"Approve this?"_s);
    pictures(u"approval-pending"_s);

    // The answer is scripted before the click, because the click sends the request.
    server.on("POST", u"/stepup/ch-1/deny"_s, always(200, R"({"ok": true})"));
    click(u"approval-deny"_s);
    ASSERT_TRUE(waitUntil([&] { return approvalModel()->state().outcome == ApprovalOutcome::denied; },
                          u"approvalModel()->state().outcome == ApprovalOutcome::denied"_s));
    settle();
    EXPECT_FALSE(find(u"approval-deny"_s));
    EXPECT_TRUE(find(u"approval-done"_s));
    pictures(u"approval-denied"_s);

    // An id from a link that is not a safe one: refused before any request.
    server.clearRequests();
    // Placed after /stepup/, this id would lead out of that path. The request list was cleared
    // just before, so an empty list speaks for this load alone.
    ASSERT_TRUE(approval(u"../me/security"_s, QSize(420, 760)));
    EXPECT_EQ(find(u"approval-load-error"_s)->property("text").toString(), u"Couldn't load this request."_s);
    EXPECT_TRUE(find(u"approval-done"_s));
    EXPECT_FALSE(find(u"approval-deny"_s));
    EXPECT_TRUE(server.requests().isEmpty());
    pictures(u"approval-load-failure"_s);
}

TEST_F(Views, ApproveButtonSpeaksItsWay)
{
    // Approving needs both an available bridge and passkey options in the request. The fixture
    // starts with the bridge unavailable, so it is switched on before the screen is created.
    bridge->available = true;
    server.on("GET", u"/stepup/ch-1"_s, always(200, R"({"status": "pending", "passkey_options": {"challenge": "x"}})"));
    ASSERT_TRUE(approval(u"ch-1"_s));
    ASSERT_TRUE(waitUntil([&] { return approvalModel()->state().canApprove; }, u"approvalModel()->state().canApprove"_s));
    settle();
    QQuickItem *approve = find(u"approval-approve"_s);
    ASSERT_TRUE(approve);
    // The accessible name joins the action and the way it is carried out, so a screen reader
    // announces what pressing the button will start.
    EXPECT_EQ(approve->property("look").value<QObject *>()->property("accessibleName").toString(),
              u"Approve: Use Windows Hello"_s);
    // Done gives way once the request can be approved; in the test above it stood next to Deny.
    EXPECT_FALSE(find(u"approval-done"_s));
}

TEST_F(Views, SheetStagesAndItsResult)
{
    ASSERT_TRUE(showPage(QSize(900, 760)));
    // The sheet's task finishes only when the sheet closes. Holding it as a future lets the test
    // work the open sheet and read the result at the end.
    const Future<std::optional<StepUpResult>> shown = Future<std::optional<StepUpResult>>::fromTask(
        showStepUpSheet(qml.shown(), StepUpChallenge::fromJson(json(kViewWays)), u"Run Start feed pump 2"_s));
    settle();
    StepUpSheetModel *model = sheetModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(find(u"stepup-headline"_s)->property("text").toString(), u"Choose how to verify this is you."_s);
    pictures(u"sheet-choose"_s);

    // A texted code: the code entry with its countdown.
    server.on("POST", u"/stepup/ch-1/code/send"_s,
              always(200, R"({"sent": true, "masked": "•••• •••• 42", "resend_after_s": 30})"));
    click(u"stepup-row-1"_s);
    ASSERT_TRUE(waitUntil([&] { return model->stage() == Stage::Code; }, u"model->stage() == Stage::Code"_s));
    settle();
    QQuickItem *field = find(u"code-entry-field"_s);
    ASSERT_TRUE(field);
    // The key presses below are sent to the window, so they reach the field only if it took the
    // focus by itself.
    EXPECT_TRUE(field->hasActiveFocus());
    // Digits only, at most six.
    for (const char c : std::string("4a 2-19x8765"))
        QTest::keyClick(qml.window.get(), c);
    settle();
    // Of "4a 2-19x8765" the digits are 4, 2, 1, 9, 8, 7, 6 and 5. The first six stay, and the
    // letters, the space and the dash do not use up any of the places.
    EXPECT_EQ(field->property("text").toString(), u"421987"_s);
    // Resending stays disabled during the countdown, which starts from the answer's resend_after_s
    // of 30.
    EXPECT_FALSE(find(u"code-entry-resend"_s)->isEnabled());
    EXPECT_EQ(find(u"code-entry-countdown"_s)->property("text").toString(), u"You can send a new code in 30s."_s);
    // Three virtual seconds pass without real waiting: 30 - 3 leaves 27.
    clock.advance(3000);
    settle();
    EXPECT_EQ(find(u"code-entry-countdown"_s)->property("text").toString(), u"You can send a new code in 27s."_s);
    pictures(u"sheet-code"_s);
    // Back returns to the choice within the same sheet and model, and the next part goes on from
    // there.
    click(u"code-entry-back"_s);
    EXPECT_EQ(model->stage(), Stage::Choose);

    // Waiting for another device, then the challenge expires there.
    server.on("POST", u"/stepup/ch-1/push"_s, always(200, R"({"sent": 3})"));
    server.on("GET", u"/stepup/ch-1/status"_s, always(200, R"({"status": "pending"})"));
    click(u"stepup-row-0"_s);
    ASSERT_TRUE(waitUntil([&] { return model->stage() == Stage::Push; }, u"model->stage() == Stage::Push"_s));
    settle();
    EXPECT_TRUE(find(u"stepup-push-waiting"_s));
    pictures(u"sheet-push"_s);
    // Replaces the pending answer while polling is under way; the clock step then brings on the
    // poll that reads it.
    server.on("GET", u"/stepup/ch-1/status"_s, always(200, R"({"status": "expired"})"));
    clock.advance(2000);
    ASSERT_TRUE(waitUntil([&] { return model->ended(); }, u"model->ended()"_s));
    settle();
    // An ended challenge cannot be retried, so the rows disappear and closing is what remains.
    EXPECT_EQ(find(u"stepup-close"_s)->property("label").toString(), u"Close"_s);
    EXPECT_FALSE(find(u"stepup-rows"_s));
    pictures(u"sheet-ended"_s);

    click(u"stepup-close"_s);
    ASSERT_TRUE(waitUntil([&] { return shown.isSettled(); }, u"shown.isSettled()"_s));
    // Closing without a verification gives an empty result, not an error.
    EXPECT_EQ(shown.value(), std::nullopt);
}

TEST_F(Views, SheetClosesWithTheVerifiedChallengeAndStopsPollingWhenDismissed)
{
    ASSERT_TRUE(showPage(QSize(420, 800))); // compact: a bottom sheet
    server.on("POST", u"/stepup/ch-1/push"_s, always(200, R"({"sent": 1})"));
    server.on("GET", u"/stepup/ch-1/status"_s, always(200, R"({"status": "pending"})"));
    // Both sheets in this test are opened on this one challenge, so the second also shows that
    // dismissing the first did not use it up.
    const StepUpChallenge challenge = StepUpChallenge::fromJson(json(kViewWays));

    // Dismissed while waiting: the poll stops at once.
    auto dismissed = Future<std::optional<StepUpResult>>::fromTask(showStepUpSheet(qml.shown(), challenge, u"Verify"_s));
    settle();
    // A guarded pointer, since the model may be deleted along with its sheet. The check after
    // dismissal accepts either a model that is gone or one that no longer polls.
    QPointer<StepUpSheetModel> model = sheetModel();
    ASSERT_TRUE(model);
    model->choose(int(StepUpRung::push));
    ASSERT_TRUE(waitUntil([&] { return model->polling(); }, u"model->polling()"_s));
    pictures(u"sheet-push-compact"_s);
    modal::ModalHost::of(qml.shown())->routes().first()->dismiss();
    settle();
    ASSERT_TRUE(waitUntil([&] { return dismissed.isSettled(); }, u"dismissed.isSettled()"_s));
    EXPECT_EQ(dismissed.value(), std::nullopt);
    EXPECT_TRUE(!model || !model->polling());
    // Counted after the dismissal has settled. Six virtual seconds, three times the step that
    // brings on a poll elsewhere in these tests, must then add no request.
    const int polls = requestsTo("GET", u"/stepup/ch-1/status"_s);
    clock.advance(6000);
    settle();
    EXPECT_EQ(requestsTo("GET", u"/stepup/ch-1/status"_s), polls);

    // Verified on the other device: the result.
    auto verified = Future<std::optional<StepUpResult>>::fromTask(showStepUpSheet(qml.shown(), challenge, u"Verify"_s));
    settle();
    // The second sheet has a model of its own, so the pointer is looked up again.
    model = sheetModel();
    ASSERT_TRUE(model);
    model->choose(int(StepUpRung::push));
    ASSERT_TRUE(waitUntil([&] { return model->polling(); }, u"model->polling()"_s));
    // Switched only once polling has begun, so the verification arrives through a later poll, as
    // it would from another device.
    server.on("GET", u"/stepup/ch-1/status"_s, always(200, R"({"status": "verified", "run_id": "run-7"})"));
    clock.advance(2000);
    ASSERT_TRUE(waitUntil([&] { return verified.isSettled(); }, u"verified.isSettled()"_s));
    // The challenge id is the one the sheet was opened with, but the run id comes from the status
    // answer: run-7, not the run-1 in the challenge.
    EXPECT_EQ(verified.value(), (std::optional<StepUpResult>(StepUpResult{u"ch-1"_s, u"run-7"_s})));
}

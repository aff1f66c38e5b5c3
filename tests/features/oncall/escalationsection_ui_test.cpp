// The Escalation tab of the on-call board view as a person uses it, in a
// window with a modal host against a fake backend: the cards per policy on a
// large and a compact window, the chain shown read-only without the chain
// right, the step menu and the pickers walked by keys, writes refused as
// stale while the board reloads under an open sheet, a consequence confirmed
// and sent with its flag, an unused policy deleted, and pictures.
#include "domain/session/demosession.h"
#include "features/oncall/state/oncallboarddata.h"
#include "ui/people/teamerrors.h"
#include "features/oncall/ui/oncallboardviewmodel.h"
#include "modalhost.h"
#include "teamhubfixture.h"
#include "settle/settle.h"

#include <QJsonDocument>
#include <QTest>

using namespace korvo;
using namespace korvo::test;
using korvo::teamui::OnCallBoardViewModel;

namespace {

// Fetched by the board and counted by requestsTo() in the tests. The "nb" in it has to agree with
// siteId in the shell and with the claims that show() builds, or the view would ask for a path the
// fake does not answer here.
const QString kEscalationBoardPath = u"/clients/nb/oncall/board"_s;

// Three policies: a live one of two steps that a service uses, a draft
// whose only step reaches the demo account, and a live one whose second step
// has nothing on it.
constexpr char kEscalationBoardJson[] = R"({
  "clientId": "nb", "unknown": false, "asOf": 1793890800, "days": 14, "siteReachable": true,
  "people": [
    {"goalertUserId": "u-ana", "label": "Ana Ortiz", "reachable": true, "onCall": true, "channels": ["sms"]},
    {"goalertUserId": "u-demo", "label": "Demo", "reachable": false, "onCall": false, "demoAccount": true},
    {"goalertUserId": "u-marek", "label": "Marek Nowak", "reachable": false, "onCall": false, "channels": []}
  ],
  "schedules": [{"id": "sch-day", "name": "Day operators", "timeZone": "Europe/Berlin", "fingerprint": "fp-s",
    "targets": [{"kind": "user", "id": "u-ana", "label": "Ana Ortiz", "rules": [{"allDay": true, "weekdays": ["mon"]}]}],
    "shifts": []}],
  "rotations": [{"id": "rot-night", "name": "Night pager", "cadence": "weekly", "shiftLength": 1,
    "fingerprint": "fp-r", "participants": [{"goalertUserId": "u-ana", "label": "Ana Ortiz", "position": 0}]}],
  "chain": {"policies": [
    {"id": "p1", "name": "Plant alarms", "repeat": 2, "live": true, "fingerprint": "fp-p1",
     "steps": [
       {"id": "s1", "delayMinutes": 5, "reaches": ["Ana Ortiz"],
        "targets": [{"kind": "schedule", "id": "sch-day", "label": "Day operators", "opaque": false}]},
       {"id": "s2", "delayMinutes": 10, "reaches": ["Ana Ortiz"],
        "targets": [{"kind": "user", "id": "u-ana", "label": "Ana Ortiz", "opaque": false},
                    {"kind": "rotation", "id": "rot-night", "label": "Night pager", "opaque": false}]}
     ],
     "deletable": {"ok": false, "blockedBy": [{"kind": "service", "id": "svc", "name": "Plant SCADA"}]}},
    {"id": "p2", "name": "Night draft", "repeat": 0, "live": false, "fingerprint": "fp-p2",
     "steps": [{"id": "s3", "targets": [{"kind": "user", "id": "u-demo", "label": "Demo", "opaque": false}]}],
     "deletable": {"ok": true}},
    {"id": "p3", "name": "Empty leg", "repeat": 1, "live": true, "fingerprint": "fp-p3",
     "steps": [{"id": "s5", "delayMinutes": 5,
                "targets": [{"kind": "user", "id": "u-ana", "label": "Ana Ortiz", "opaque": false}]},
               {"id": "s6", "delayMinutes": 5, "targets": [], "reachesNobody": true}]}
  ]}
})";

// The root's model alias is the only way the fixture reaches the view model. ModalHost is declared
// after the view, so QML stacks it on top and sheets cover the board. The siteName text turns up
// again in the expected header and in the card for a site without policies.
constexpr char kEscalationShellQml[] = R"(import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.OnCall
Rectangle {
    readonly property alias model: view.model
    color: Fernlo.scaffoldBackground
    OnCallBoardView {
        id: view
        x: 16; y: 16
        width: parent.width - 32
        siteId: "nb"
        siteName: "North Basin Water Works"
        section: 1
    }
    ModalHost { anchors.fill: parent }
}
)";

// Each test calls show() with a role, drives the section by keys or clicks, then reads the item
// properties and the requests that the fake server recorded. Answers for writes are registered per
// test; the board's own answer is shared.
class EscalationSectionUi : public TeamScreenFixture {
protected:
    // The base fixture is set up before the board route is registered on its server. The handler
    // reads boardJson at every request, so a test can change the board before show() or between
    // two loads and the next read serves the new text.
    void SetUp() override
    {
        TeamScreenFixture::SetUp();
        server.on("GET", kEscalationBoardPath, [this](const korvo::testing::RecordedRequest &) {
            return korvo::testing::answer(200, boardJson);
        });
    }
    // The container with the role's claims is made before the QML is loaded. The window must be
    // active before keys are sent, since focus and key delivery depend on it, and the wait for
    // hasBoard() keeps tests from looking for cards before the first read has arrived. It returns
    // void because the ASSERT macros need that.
    void show(FlRole role, int width = 1300, int height = 2000)
    {
        makeContainer(claimsAt(u"nb"_s, role));
        qml.showSource(kEscalationShellQml, QSize(width, height));
        qml.window->requestActivate();
        ASSERT_TRUE(korvo::testing::waitUntil([&] { return qml.window->isActive(); }, u"the window active"_s));
        ASSERT_TRUE(settleUntil([&] { return model() && model()->state().hasBoard(); }));
        settle();
    }
    // Null until the shell is shown; the helpers that build on it check for that.
    OnCallBoardViewModel *model() const
    {
        return qml.shown() ? qml.shown()->property("model").value<OnCallBoardViewModel *>() : nullptr;
    }
    static bool settleUntil(const std::function<bool()> &done, const QString &what = u"the section's state"_s)
    {
        return settledUntil(done, what);
    }
    // Null when no visible item carries the name, which is how the tests assert that a control is
    // not offered.
    QQuickItem *visible(const QString &name) const { return qml.visibleItem(name); }
    // Some names, such as escalation-repeat-box, carry no policy id and can occur in several
    // policy blocks. The search is therefore limited to the block of the given policy, and gives
    // null when that block is not visible.
    QQuickItem *inPolicy(const QString &policy, const QString &name) const
    {
        QQuickItem *block = visible(u"escalation-policy-"_s + policy);
        return block ? korvo::testing::QmlFixture::itemIn(block, name, true) : nullptr;
    }
    // A missing item and an empty property both read as an empty string, so settle conditions can
    // poll it while a sheet is still opening.
    QString prop(const QString &name, const char *property) const
    {
        QQuickItem *item = visible(name);
        return item ? item->property(property).toString() : QString();
    }
    // Empty while the bar is hidden, even if it still holds a text. The tests wait for a non-empty
    // result as the sign that an action has finished.
    QString snackText() const
    {
        auto *host = modal::ModalHost::of(model() ? model()->context() : nullptr);
        QObject *bar = host ? host->snackBar() : nullptr;
        return bar && bar->property("visible").toBool() ? bar->property("text").toString() : QString();
    }
    // Counts the modal host's routes, so a menu, a picker and a confirmation each count while
    // open.
    int openSheets() const
    {
        auto *host = modal::ModalHost::of(model() ? model()->context() : nullptr);
        return host ? int(host->routes().size()) : 0;
    }
    // Settles after every key, so the focus has moved before the next key arrives and a run of
    // Down keys advances one row at a time.
    void press(Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(qml.window.get(), key);
            settle();
        }
    }
    // Gives the named control the keyboard focus and presses Space on it.
    void activate(const QString &name)
    {
        // Focus is given with the Tab reason, as if the user had reached the control by keyboard.
        QQuickItem *item = visible(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        item->forceActiveFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
    }
    // Reads rows from index 0 up to the first index without a visible row, so the list has to be
    // numbered without gaps. With no picker open it is empty.
    QStringList choiceLabels() const
    {
        QStringList out;
        for (int i = 0; QQuickItem *row = visible(u"oncall-choice-%1"_s.arg(i)); ++i)
            out.append(row->property("title").toString());
        return out;
    }
    // Everything but GET, in the order the server recorded it. Refused writes are included, which
    // lets a test tell a single attempt from a retry.
    [[nodiscard]] QList<korvo::testing::RecordedRequest> writes() const
    {
        QList<korvo::testing::RecordedRequest> out;
        for (const auto &r : server.requests()) {
            if (r.method != "GET")
                out.append(r);
        }
        return out;
    }
    // A body that is not a JSON object gives an empty object, so a comparison with expected fields
    // fails instead of crashing.
    static QJsonObject bodyOf(const korvo::testing::RecordedRequest &r)
    {
        return QJsonDocument::fromJson(r.body).object();
    }

    // A copy per fixture object. GoogleTest builds a new fixture for each test, so edits to it do
    // not reach the next one.
    QByteArray boardJson = kEscalationBoardJson;
};

} // namespace

TEST_F(EscalationSectionUi, ClientAdminSeesEachPolicyBesideItsTimelineAndFacts)
{
    show(FlRole::clientAdmin);
    EXPECT_EQ(prop(u"oncall-header-title"_s, "text"), u"Escalation at North Basin Water Works"_s);
    // These two pointers are used again after the resize below, so the view has to rearrange the
    // same items rather than rebuild them when it turns compact.
    QQuickItem *card = visible(u"escalation-policy-card-p1"_s);
    QQuickItem *side = visible(u"escalation-side-p1"_s);
    ASSERT_TRUE(card && side);
    const QRectF cardBox = card->mapRectToScene(card->boundingRect());
    const QRectF sideBox = side->mapRectToScene(side->boundingRect());
    EXPECT_DOUBLE_EQ(side->width(), 85 * 4);
    EXPECT_DOUBLE_EQ(sideBox.left() - cardBox.right(), 6 * 4) << "the side column stands beside the policy card";
    EXPECT_DOUBLE_EQ(sideBox.top(), cardBox.top());

    // Times add up along the chain: step one pages at 0, step two after its 5 minutes, and the
    // last row comes at 5 + 10 = 15, once the second step's wait has passed too. Two steps thus
    // give three rows.
    const QStringList timeline{prop(u"escalation-timeline-p1-0"_s, "title"), prop(u"escalation-timeline-p1-1"_s, "title"),
                               prop(u"escalation-timeline-p1-2"_s, "title")};
    EXPECT_EQ(timeline, (QStringList{u"Straight away"_s, u"After 5 minutes"_s, u"After 15 minutes"_s}));
    EXPECT_EQ(prop(u"escalation-timeline-p1-1"_s, "subtitle"), u"Ana Ortiz and Night pager are paged"_s);
    // The name comes from the blockedBy entry of p1, the same entry that makes its delete row read
    // "Can't delete yet" below.
    EXPECT_EQ(prop(u"escalation-fact-p1-3"_s, "value"), u"Plant SCADA"_s);
    EXPECT_EQ(visible(u"escalation-timeline-p2"_s), nullptr) << "a draft has no timeline";
    EXPECT_EQ(prop(u"escalation-fact-p2-3"_s, "value"), u"Nothing — it is a draft"_s);
    EXPECT_EQ(visible(u"escalation-admin-note"_s), nullptr);
    EXPECT_NE(visible(u"escalation-add-step-p1"_s), nullptr);
    EXPECT_EQ(prop(u"escalation-delete-p1"_s, "value"), u"Can't delete yet"_s);
    EXPECT_EQ(prop(u"escalation-delete-p2"_s, "value"), QString());
    // The anchor key "policy:p2" must resolve to the whole policy block, not to the card inside
    // it.
    EXPECT_EQ(model()->anchorItem(u"policy:p2"_s), visible(u"escalation-policy-p2"_s));
    // Row indexes start at 0 while the text counts steps from 1, so row 1 speaks of step 2. That
    // step has no targets and is flagged reachesNobody in the board.
    EXPECT_EQ(prop(u"escalation-timeline-p3-1"_s, "subtitle"), u"Step 2 pages nobody"_s);
    EXPECT_TRUE(visible(u"escalation-timeline-p3-1"_s)->property("attention").toBool());
    EXPECT_DOUBLE_EQ(visible(u"escalation-timeline-p3-0"_s)->property("leadingWidth").toDouble(), 5 * 4)
        << "every row of the card keeps the glyph's slot";
    EXPECT_EQ(prop(u"escalation-fact-p3-2"_s, "value"), u"1"_s);
    // The mode's number goes into the picture name, so the three appearances do not overwrite one
    // another.
    for (auto mode : {ds::AppearanceMode::light, ds::AppearanceMode::dark, ds::AppearanceMode::highContrast})
        qml.picture(u"team"_s, u"escalation-large-%1"_s.arg(int(mode)), mode);

    // Below 1200 logical pixels the cards stand in one column.
    qml.window->resize(700, 3400);
    // The root item is given the new size along with the window, because the view takes its width
    // from the root.
    qml.shown()->setSize(QSizeF(700, 3400));
    settle();
    const QRectF narrowCard = card->mapRectToScene(card->boundingRect());
    const QRectF narrowSide = side->mapRectToScene(side->boundingRect());
    EXPECT_DOUBLE_EQ(narrowSide.left(), narrowCard.left());
    EXPECT_DOUBLE_EQ(narrowSide.width(), narrowCard.width());
    EXPECT_GT(narrowSide.top(), narrowCard.bottom());
    qml.picture(u"team"_s, u"escalation-compact"_s, ds::AppearanceMode::light);
}

TEST_F(EscalationSectionUi, WithoutTheChainRightTheChainIsOnlyShown)
{
    // The manager role may read the board but lacks the right to change the chain.
    show(FlRole::manager);
    EXPECT_NE(inPolicy(u"p1"_s, u"escalation-admin-note"_s), nullptr);
    EXPECT_EQ(inPolicy(u"p2"_s, u"escalation-admin-note"_s), nullptr) << "only the first policy carries the note";
    EXPECT_EQ(visible(u"escalation-add-step-p1"_s), nullptr);
    EXPECT_EQ(visible(u"escalation-delete-p2"_s), nullptr);
    QQuickItem *stepCard = visible(u"escalation-step-card-1"_s);
    ASSERT_NE(stepCard, nullptr);
    // Pointer and keyboard are both tried on the step card, since either path could open the menu
    // by itself.
    qml.click(stepCard);
    stepCard->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    QQuickItem *repeat = inPolicy(u"p1"_s, u"escalation-repeat-box"_s);
    ASSERT_NE(repeat, nullptr);
    qml.click(repeat);
    EXPECT_EQ(openSheets(), 0);
    EXPECT_TRUE(writes().isEmpty());
    qml.picture(u"team"_s, u"escalation-read-only"_s, ds::AppearanceMode::light);
}

TEST_F(EscalationSectionUi, StepMenuAndDelayPickerByKeys)
{
    // The answer carries no chain, so anything new on the board has to come from reading it again.
    server.on("PATCH", u"/clients/nb/oncall/chain/p1/steps/s2"_s, korvo::testing::always(200, "{}"));
    show(FlRole::clientAdmin);
    // Taken after the first load, so the check at the end counts just the reads that the write
    // caused.
    const int reads = requestsTo(kEscalationBoardPath);
    activate(u"escalation-step-card-1"_s);
    ASSERT_EQ(openSheets(), 1);
    EXPECT_EQ(prop(u"korvo-modal-body-title"_s, "text"), u"Step 2"_s);
    EXPECT_EQ(prop(u"oncall-choice-note"_s, "text"),
              u"Pages Ana Ortiz (person), Night pager (rotation) — reaching Ana Ortiz."_s);
    // Step 2 is the last of its policy, so the menu offers to move it earlier but not later.
    EXPECT_EQ(choiceLabels(), (QStringList{u"Change how long it waits"_s, u"Add someone to this step"_s,
                                           u"Take someone off this step"_s, u"Move earlier"_s,
                                           u"Remove this step"_s}));
    // The first row has the focus when the menu opens, so Return picks the change of the wait.
    press(Qt::Key_Return);
    ASSERT_TRUE(settleUntil([&] { return prop(u"korvo-modal-body-title"_s, "text") == u"How long does this step wait?"_s; }));
    const QStringList waits = choiceLabels();
    ASSERT_EQ(waits.size(), 10) << "a wait of 10 is one of the standard options";
    EXPECT_EQ(waits.at(4), u"after 15 minutes"_s);
    // Four steps down from row 0 land on row 4, "after 15 minutes", which is the 15 expected in
    // the request body.
    press(Qt::Key_Down, 4);
    // The write's answer waits at the server meanwhile.
    server.setHoldAnswers(true);
    // Sent directly instead of through press(), which would settle first. The model has to be busy
    // as soon as the key is handled, before any answer can arrive.
    QTest::keyClick(qml.window.get(), Qt::Key_Return);
    // While the write runs, no write control of the section takes input.
    ASSERT_TRUE(model()->busy());
    qml.settle();
    ASSERT_EQ(server.heldCount(), 1);
    EXPECT_FALSE(visible(u"escalation-add-step-p1"_s)->isEnabled());
    // The other step's card is clicked while the write is held; no menu may open over a running
    // write.
    qml.click(visible(u"escalation-step-card-0"_s));
    EXPECT_EQ(openSheets(), 0);
    // Holding is switched off before the held answer is released, so that the board read following
    // the write is not held in its turn.
    server.setHoldAnswers(false);
    server.releaseHeld();
    ASSERT_TRUE(settleUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), u"Step now escalates after 15 minutes"_s);
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(bodyOf(writes().first()),
              (QJsonObject{{u"delayMinutes"_s, 15}, {u"expectedFingerprint"_s, u"fp-p1"_s}}));
    EXPECT_EQ(requestsTo(kEscalationBoardPath), reads + 1) << "the board is read again after the write";
    EXPECT_FALSE(model()->busy());
    EXPECT_EQ(openSheets(), 0);
}

TEST_F(EscalationSectionUi, ScenarioTheBoardReloadsUnderAnOpenSheetAndTheAddIsRefusedAsStale)
{
    // The refusal names a confirmWith flag just as the one in the step removal test does, but its
    // code is plan_stale. The code has to decide: a stale plan ends with the message, and no
    // confirmation is offered.
    server.on("POST", u"/clients/nb/oncall/chain/p1/steps"_s, korvo::testing::always(409, R"({"detail": {
        "code": "plan_stale", "message": "Someone else changed Plant alarms. Here is the current chain.",
        "confirmWith": "confirm"}})"));
    show(FlRole::clientAdmin);
    activate(u"escalation-add-step-p1"_s);
    EXPECT_EQ(prop(u"korvo-modal-body-title"_s, "text"), u"How long does this step wait?"_s);
    EXPECT_EQ(choiceLabels().size(), 10) << "offered the last step's wait of 10";

    // Another admin changes the chain; the board reloads while the sheet is open.
    boardJson.replace("fp-p1", "fp-p1-b").replace("\"delayMinutes\": 5", "\"delayMinutes\": 7");
    // The reload goes through the board's notifier, as an update from outside the sheet would. The
    // replacement changed each wait of 5, so the first step of p1 now waits 7 minutes and its
    // timeline row moves with it.
    korvo::testing::runTask(container->read(onCallBoardDataProvider(u"nb"_s).notifier()).reload());
    settle();
    EXPECT_EQ(prop(u"escalation-timeline-p1-1"_s, "title"), u"After 7 minutes"_s);
    // Counted after the reload made by the test itself, leaving one more read to expect after the
    // refusal.
    const int reads = requestsTo(kEscalationBoardPath);

    // Accepts the first wait in the list, which is the delayMinutes of 1 in the body below.
    press(Qt::Key_Return);
    ASSERT_TRUE(settleUntil([&] { return prop(u"korvo-modal-body-title"_s, "text") == u"Who does this step reach?"_s; }));
    // Schedules come first, then rotations, then people, each in the order of the board.
    EXPECT_EQ(choiceLabels(), (QStringList{u"Day operators"_s, u"Night pager"_s, u"Ana Ortiz"_s, u"Demo"_s,
                                           u"Marek Nowak"_s}));
    // Row 4 is Marek Nowak, who is not reachable and has no channels. The row is marked but can
    // still be chosen.
    EXPECT_TRUE(visible(u"oncall-choice-4"_s)->property("attention").toBool());
    press(Qt::Key_Down, 4);
    press(Qt::Key_Return);
    ASSERT_TRUE(settleUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), u"Someone else changed Plant alarms. Here is the current chain."_s);
    ASSERT_EQ(writes().size(), 1) << "a stale plan is not retried, even with confirmWith";
    // The board already holds fp-p1-b by now, yet the request carries fp-p1 from when the sheet
    // was opened. Sending the newer fingerprint would hide from the server that the user decided
    // on an older chain.
    EXPECT_EQ(bodyOf(writes().first()),
              (QJsonObject{{u"delayMinutes"_s, 1}, {u"kind"_s, u"user"_s}, {u"targetId"_s, u"u-marek"_s},
                           {u"expectedFingerprint"_s, u"fp-p1"_s}}))
        << "sent against the chain the user saw";
    EXPECT_EQ(requestsTo(kEscalationBoardPath), reads + 1);
    EXPECT_FALSE(model()->busy());
}

TEST_F(EscalationSectionUi, RemovingAStepConfirmsTheConsequenceAndSendsTheFlag)
{
    // Declared before the handler that captures it by reference. The first DELETE is refused with
    // a consequence to confirm and later ones succeed, so success depends on a second request.
    int attempts = 0;
    server.on("DELETE", u"/clients/nb/oncall/chain/p1/steps/s2"_s, [&](const korvo::testing::RecordedRequest &) {
        return ++attempts == 1 ? korvo::testing::answer(409, R"({"detail": {"code": "would_go_dark",
            "message": "Nobody would be paged.", "confirmWith": "confirm", "blastRadius": "policy-dark",
            "darkPolicies": ["Plant alarms"]}})")
                               : korvo::testing::answer(200, "{}");
    });
    show(FlRole::clientAdmin);
    activate(u"escalation-step-card-1"_s);
    // Up on the first row stays there rather than wrapping to the end. Four Downs then reach row
    // 4, "Remove this step"; with wrapping they would stop at row 3, "Move earlier".
    press(Qt::Key_Up);
    press(Qt::Key_Down, 4);
    press(Qt::Key_Return);
    ASSERT_TRUE(settleUntil([&] { return visible(u"korvo-confirm-confirm"_s) != nullptr; }));
    EXPECT_EQ(prop(u"korvo-confirm-message"_s, "text"),
              u"The chain skips straight from the step before it to the one after. It currently reaches Ana Ortiz."_s);
    qml.click(visible(u"korvo-confirm-confirm"_s));
    // Both confirmations use the same button name, so its visibility alone could still mean the
    // first one. Waiting for attempts == 1 as well shows that the first request was made.
    ASSERT_TRUE(settleUntil([&] { return attempts == 1 && visible(u"korvo-confirm-confirm"_s) != nullptr; }));
    EXPECT_EQ(prop(u"korvo-confirm-confirm"_s, "label"), u"Remove anyway"_s);
    qml.click(visible(u"korvo-confirm-confirm"_s));
    ASSERT_TRUE(settleUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), u"Step removed"_s);
    ASSERT_EQ(writes().size(), 2);
    // The first request goes out without the flag even though the user has confirmed the removal;
    // confirm=true is added only after the server has named the consequence. The fingerprint
    // travels in the query here, not in a body.
    EXPECT_FALSE(writes().at(0).query.hasQueryItem(u"confirm"_s));
    EXPECT_EQ(writes().at(1).query.queryItemValue(u"confirm"_s), u"true"_s);
    EXPECT_EQ(writes().at(1).query.queryItemValue(u"expectedFingerprint"_s), u"fp-p1"_s);
}

TEST_F(EscalationSectionUi, AnUnusedPolicyIsDeletedAfterItsConfirmation)
{
    // Only the path of p2 is answered. The board marks that policy as deletable, so its row leads
    // to a confirmation.
    server.on("DELETE", u"/clients/nb/oncall/chain/p2"_s, korvo::testing::always(200, "{}"));
    show(FlRole::clientAdmin);
    activate(u"escalation-delete-p2"_s);
    ASSERT_TRUE(settleUntil([&] { return visible(u"korvo-confirm-confirm"_s) != nullptr; }));
    EXPECT_EQ(prop(u"korvo-modal-body-title"_s, "text"), u"Delete the Night draft escalation policy?"_s);
    qml.click(visible(u"korvo-confirm-confirm"_s));
    ASSERT_TRUE(settleUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), u"Night draft deleted"_s);
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(writes().first().method, "DELETE");
}

TEST_F(EscalationSectionUi, DismissedPickersWriteNothing)
{
    show(FlRole::clientAdmin);
    // Adding a step asks for the wait first and the target second, so Escape at the wait has to
    // end the whole flow.
    activate(u"escalation-add-step-p1"_s);
    ASSERT_EQ(openSheets(), 1);
    press(Qt::Key_Escape);
    EXPECT_EQ(openSheets(), 0) << "dismissing the wait never opens the target picker";
    activate(u"escalation-step-card-0"_s);
    ASSERT_EQ(openSheets(), 1);
    press(Qt::Key_Escape);
    // This control opens the wait picker directly, without the step menu, and its name is not
    // unique to a policy, hence the search inside p1.
    QQuickItem *wait = inPolicy(u"p1"_s, u"escalation-wait-target-0"_s);
    ASSERT_NE(wait, nullptr);
    wait->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    EXPECT_EQ(prop(u"korvo-modal-body-title"_s, "text"), u"How long does this step wait?"_s);
    press(Qt::Key_Escape);
    EXPECT_EQ(openSheets(), 0);
    EXPECT_TRUE(writes().isEmpty());
    // A dismissed picker must also leave the model idle, or the section's write controls would
    // stay disabled.
    EXPECT_FALSE(model()->busy());
}

TEST_F(EscalationSectionUi, OnTheDemoAccountEveryActionIsRefusedBeforeItsSheet)
{
    show(FlRole::clientAdmin);
    // The subscription is held to the end of the test, so the provider keeps a listener while its
    // value is set and then read by the section.
    const Subscription keep = container->listen(demoSessionProvider, [](bool) {});
    container->read(demoSessionProvider.notifier()).set(true);
    // One control for each way into a write: adding a step, the menu of a step and deleting a
    // policy. The role has the chain right, so the refusal comes from the demo session alone.
    for (const QString &control : {u"escalation-add-step-p1"_s, u"escalation-step-card-1"_s,
                                   u"escalation-delete-p2"_s}) {
        activate(control);
        EXPECT_EQ(openSheets(), 0) << control.toStdString();
        EXPECT_EQ(snackText(), teamDemoRefusalText()) << control.toStdString();
    }
    EXPECT_TRUE(writes().isEmpty());
}

TEST_F(EscalationSectionUi, ASiteWithoutPoliciesShowsOnlyTheHeaderAndItsCard)
{
    boardJson = QByteArray(kEscalationBoardJson);
    // The chain is the last key of the board, so cutting the text there and appending an empty
    // list with the closing brace leaves valid JSON. People, schedules and rotations stay, and the
    // board still counts as loaded for show().
    boardJson = boardJson.left(boardJson.indexOf("\"chain\"")) + "\"chain\": {\"policies\": []}}";
    show(FlRole::clientAdmin, 800, 600);
    QQuickItem *row = visible(u"escalation-no-policies"_s);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->property("title").toString(), u"No escalation policies"_s);
    EXPECT_EQ(row->property("subtitle").toString(),
              u"The alerting system holds no escalation chain for North Basin Water Works, so there is nothing to "
              "show here."_s);
    // The empty card stands in place of the policy blocks, not beside them.
    EXPECT_EQ(visible(u"escalation-policy-p1"_s), nullptr);
    qml.picture(u"team"_s, u"escalation-none"_s, ds::AppearanceMode::light);
}

// Rotation cards and sheets as a manager uses them, in a window against a
// fake backend: the card's strip, rows and actions; a hand-over confirmed
// and written; the holder's information sheet; the order changed by keys,
// refused for a hand-off, confirmed and retried; settings saved under the
// old name; a new rotation collected by keys; the board reloaded without the
// rotation while its sheet is open; deletion; pictures of card and sheets.
#include "core/kernel/async.h"
#include "domain/session/demosession.h"
#include "korvocalendarmodel.h"
#include "features/oncall/state/oncallboarddata.h"
#include "features/oncall/state/oncalltime.h"
#include "features/oncall/ui/oncallboardviewmodel.h"
#include "features/oncall/ui/rotationcardmodel.h"
#include "features/oncall/ui/rotationsheets.h"
#include "modalhost.h"
#include "sheetoutcome.h"
#include "teamhubfixture.h"
#include "settle/settle.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace korvo;
using namespace korvo::test;
using korvo::teamui::OnCallBoardViewModel;
using korvo::testing::RecordedRequest;

namespace {

// Drives the rotation cards and their sheets with focus, key presses and clicks, then checks shown
// texts against the requests the fake server recorded. Most tests register server answers, call
// showCards, activate a named item and wait with settleUntil for a sheet, dialog or snack bar
// before reading results. The board GET answers from the fixture's board bytes, so replacing them
// changes what the next reload reads. Two tests open the rotation editor directly and read its
// result from a shared Outcome, and one shows the order strip without any card.
constexpr char kRotaRotations[] = R"("rotations": [
  {"id": "rot-n", "name": "Night pager", "timeZone": "Europe/Berlin", "cadence": "weekly", "shiftLength": 1,
   "fingerprint": "fp-rot",
   "participants": [{"goalertUserId": "u-ben", "label": "Ben Kruger", "position": 0},
                    {"goalertUserId": "u-dev", "label": "Dev Patel", "position": 1},
                    {"goalertUserId": "u-cy", "label": "Cy Moss", "position": 2}],
   "activeParticipant": {"goalertUserId": "u-ben", "label": "Ben Kruger", "position": 0},
   "nextHandoffTimes": ["2026-11-05T06:00:00Z"], "deletable": {"ok": true}},
  {"id": "rot-r", "name": "Relief", "cadence": "daily", "fingerprint": "fp-r", "participants": []}
])";

// Works on a copy of kHubBoardJson, so the shared constant stays as it is. The replacement needs
// the exact text of the empty list; if that text were spelled differently nothing would be
// replaced and the cards would find no rotation. Passing the empty list itself gives a board
// without rotations.
QByteArray rotaBoardWith(const char *rotations)
{
    return QByteArray(kHubBoardJson).replace(R"("rotations": [])", rotations);
}

const QString kRotaBoardPath = u"/clients/nb/oncall/board"_s;
const QString kRotaOrderPath = u"/clients/nb/oncall/rotations/rot-n/participants"_s;
const QString kRotaActivePath = u"/clients/nb/oncall/rotations/rot-n/active"_s;
// PATCH for settings and DELETE share this path, so a count of writes to it covers both verbs.
const QString kRotaPath = u"/clients/nb/oncall/rotations/rot-n"_s;

// The cards under a board view, with the window's modal host as the app's root view has it.
const QByteArray kRotaDocument = R"(import QtQuick
import Korvo.Modal
import Korvo.OnCall
Item {
    property alias view: board.model
    Column {
        width: parent.width
        OnCallBoardView { id: board; width: parent.width; siteId: "nb"; siteName: "North Basin Water Works" }
        RotationCard { objectName: "card-n"; width: parent.width; view: board.model; rotationId: "rot-n" }
        RotationCard { objectName: "card-r"; width: parent.width; view: board.model; rotationId: "rot-r" }
    }
    ModalHost { anchors.fill: parent }
}
)";

// Gives the tests a board to serve, lookups that return null or empty text instead of crashing,
// and key helpers that settle before they return.
class RotationUi : public TeamScreenFixture {
protected:
    void SetUp() override
    {
        TeamScreenFixture::SetUp();
        // The handler reads the board member when a request arrives, not when it is registered. A
        // test can therefore assign a new board and reload to play a change made elsewhere.
        server.on("GET", kRotaBoardPath, [this](const RecordedRequest &) { return korvo::testing::answer(200, board); });
    }
    OnCallBoardViewModel *view() const
    {
        // Null until a document is shown, or when its view property holds no such model. Waiting
        // code checks for this; after showCards has succeeded the tests use the pointer directly.
        return qml.shown() ? qml.shown()->property("view").value<OnCallBoardViewModel *>() : nullptr;
    }
    void showCards(int width = 800, int height = 900)
    {
        // The container with the manager's claims is made before the document is loaded, so the
        // cards start out with that role for site nb.
        makeContainer(claimsAt(u"nb"_s, FlRole::manager));
        qml.showSource(kRotaDocument, QSize(width, height));
        // A failed ASSERT leaves only this helper, not the test that called it. Waiting for the
        // board matters because the tests read its rotations straight afterwards.
        ASSERT_TRUE(settleUntil([&] { return view() && view()->state().hasBoard(); }));
    }
    static bool settleUntil(const std::function<bool()> &done, const QString &what = u"the cards' state"_s)
    {
        return settledUntil(done, what);
    }
    QQuickItem *in(const QString &card, const QString &name) const
    {
        // Both cards use the same object names for their parts, such as rotation-node-0, so the
        // search starts at one card's root. Null means that either the card or the part is absent.
        QQuickItem *root = qml.item(card);
        return root ? korvo::testing::QmlFixture::itemIn(root, name, true) : nullptr;
    }
    QQuickItem *visible(const QString &name) const { return qml.visibleItem(name); }
    QString text(const QString &name, const char *property = "text") const
    {
        // A missing item gives an empty string, the same as an item with empty text. Other
        // properties, such as label, value or title, are read by naming them.
        QQuickItem *item = visible(name);
        return item ? item->property(property).toString() : QString();
    }
    QString snackText() const
    {
        auto *host = modal::ModalHost::of(qml.shown());
        QObject *bar = host ? host->snackBar() : nullptr;
        // A hidden bar counts as no message even if it still holds an old text, so waiting for a
        // non-empty result means waiting for a message on screen.
        return bar && bar->property("visible").toBool() ? bar->property("text").toString() : QString();
    }
    // The title of the modal on top.
    QString topTitle() const
    {
        auto *host = modal::ModalHost::of(qml.shown());
        const auto open = host ? host->routes() : QList<modal::KorvoModalRoute *>{};
        // The last route is taken as the top one. The empty check comes first because last() must
        // not be called on an empty list, and a route without a root item has no title to read.
        QQuickItem *title = open.isEmpty() || !open.last()->root()
            ? nullptr
            : korvo::testing::QmlFixture::itemIn(open.last()->root(), u"korvo-modal-body-title"_s, true);
        return title ? title->property("text").toString() : QString();
    }
    int routes() const
    {
        auto *host = modal::ModalHost::of(qml.shown());
        // Zero means no open modal, and also stands for a document without a host.
        return host ? int(host->routes().size()) : 0;
    }
    void key(Qt::Key k)
    {
        // The key goes to the window and so to whichever item has the focus; callers must place
        // the focus first. Settling afterwards lets the effects show before the next check.
        QTest::keyClick(qml.window.get(), k);
        settle();
    }
    void type(const QString &keys)
    {
        // Each character becomes one Latin-1 key click, so the text must stay within Latin-1.
        // Settling happens once, after the last key.
        for (const QChar c : keys)
            QTest::keyClick(qml.window.get(), c.toLatin1());
        settle();
    }
    // Focuses the named item and activates it with Space.
    void press(const QString &name)
    {
        QQuickItem *item = visible(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        // Space reaches the item only once it has the focus. The Tab reason makes the focus arrive
        // as it would for someone moving by keyboard.
        item->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Space);
    }
    // Picks the row of the open choice sheet whose label is `label`, by keys.
    void choose(const QString &label)
    {
        // Choice rows are numbered from 0. The first missing number ends the search with a failure
        // that names the wanted label.
        for (int i = 0; i < 10; ++i) {
            QQuickItem *row = visible(u"oncall-choice-%1"_s.arg(i));
            ASSERT_NE(row, nullptr) << "no choice " << label.toStdString();
            if (row->property("title").toString() == label) {
                row->forceActiveFocus(Qt::TabFocusReason);
                // Returns straight after the choice, since the row may be gone once the sheet has
                // acted on it.
                key(Qt::Key_Return);
                return;
            }
        }
    }
    QList<RecordedRequest> writesTo(const QString &path) const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : server.requests()) {
            // Anything but a GET counts as a write, so a request sent with the wrong verb also
            // shows up in the counts.
            if (r.path == path && r.method != "GET")
                out.append(r);
        }
        return out;
    }
    static QJsonObject bodyOf(const RecordedRequest &r) { return QJsonDocument::fromJson(r.body).object(); }

    // The test framework builds a new fixture for each test, so a board replaced in one test does
    // not reach the next.
    QByteArray board = rotaBoardWith(kRotaRotations);
};

} // namespace

TEST_F(RotationUi, CardShowsOrderNextHandoffAndTheManagersActions)
{
    showCards();
    auto *model = qml.item(u"card-n"_s)->property("model").value<teamui::RotationCardModel *>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->title(), u"NIGHT PAGER"_s);
    EXPECT_EQ(model->caption(), u"Weekly · times in Europe/Berlin"_s);
    // The value counts from the fixture's present time to the 06:00 UTC hand-off in the board, so
    // moving either one changes this text.
    EXPECT_EQ(in(u"card-n"_s, u"rotation-next-handoff"_s)->property("value").toString(), u"in 15h"_s);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(in(u"card-n"_s, u"rotation-node-%1"_s.arg(i)), nullptr) << i;
    QQuickItem *ben = in(u"card-n"_s, u"rotation-node-0"_s);
    // Ben is both the first participant and the activeParticipant, so node 0 carries the dot that
    // marks the current holder.
    EXPECT_NE(korvo::testing::QmlFixture::itemIn(ben, u"rotation-node-current-dot"_s, true), nullptr);
    QQuickItem *dev = in(u"card-n"_s, u"rotation-node-1"_s);
    const QDateTime handoff(QDate(2026, 11, 5), QTime(6, 0), Qt::UTC);
    // Dev follows Ben in the order and is therefore next. The expected text uses formatDayTime as
    // well, which fixes the prefix and the moment but leaves the wording of the day to that
    // function.
    EXPECT_EQ(korvo::testing::QmlFixture::itemIn(dev, u"rotation-node-next"_s, true)->property("text").toString(),
              u"Next · takes over "_s + formatDayTime(handoff, kHubNow));
    EXPECT_NE(korvo::testing::QmlFixture::itemIn(dev, u"rotation-node-warning"_s, true), nullptr);
    QQuickItem *cy = in(u"card-n"_s, u"rotation-node-2"_s);
    EXPECT_EQ(korvo::testing::QmlFixture::itemIn(cy, u"rotation-node-warning"_s, true), nullptr)
        << "unknown reach is told without the warning glyph";
    EXPECT_NE(in(u"card-n"_s, u"rotation-change-order"_s), nullptr);
    EXPECT_NE(in(u"card-n"_s, u"rotation-settings"_s), nullptr);
    EXPECT_NE(in(u"card-n"_s, u"rotation-delete"_s), nullptr);

    // The empty rotation: the nobody row instead of a strip, no hand-off row, no delete row.
    EXPECT_NE(in(u"card-r"_s, u"rotation-nobody"_s), nullptr);
    // The second rotation has no participants, no nextHandoffTimes and no deletable entry, so each
    // of these parts must be left out rather than shown empty.
    EXPECT_EQ(in(u"card-r"_s, u"rotation-node-0"_s), nullptr);
    EXPECT_EQ(in(u"card-r"_s, u"rotation-next-handoff"_s), nullptr);
    EXPECT_EQ(in(u"card-r"_s, u"rotation-delete"_s), nullptr);
}

TEST_F(RotationUi, HandOverIsConfirmedThenWrittenWithTheFingerprint)
{
    // The answer is registered before the cards are shown, so it is in place when the confirmed
    // hand-over is sent.
    server.on("PUT", kRotaActivePath, korvo::testing::always(200, "{}"));
    showCards();
    QQuickItem *dev = in(u"card-n"_s, u"rotation-node-1"_s);
    ASSERT_NE(dev, nullptr);
    // The node in the strip is itself the control for handing over: activating someone who is not
    // the holder asks for confirmation.
    dev->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    ASSERT_TRUE(settleUntil([&] { return visible(u"korvo-confirm-message"_s) != nullptr; }));
    EXPECT_EQ(text(u"korvo-confirm-message"_s),
              u"Dev Patel takes the pager immediately, and Ben Kruger stops being paged by this rotation. The order "
              "does not change; the next hand-off still happens on schedule."_s);
    EXPECT_EQ(text(u"korvo-confirm-confirm"_s, "label"), u"Hand over"_s);
    press(u"korvo-confirm-confirm"_s);
    // The write runs asynchronously. The requests are counted only after the snack bar reports the
    // result, or the PUT might not have been recorded yet.
    ASSERT_TRUE(settleUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), u"Dev Patel is on call in Night pager"_s);
    ASSERT_EQ(writesTo(kRotaActivePath).size(), 1);
    const QJsonObject body = bodyOf(writesTo(kRotaActivePath).first());
    EXPECT_EQ(body.value("goalertUserId"_L1).toString(), u"u-dev"_s);
    // The fingerprint is the one the board gave for this rotation, which ties the write to the
    // state the manager was looking at.
    EXPECT_EQ(body.value("expectedFingerprint"_L1).toString(), u"fp-rot"_s);
}

TEST_F(RotationUi, TheHolderOpensAnInformationSheetAndNothingIsWritten)
{
    showCards();
    QQuickItem *ben = in(u"card-n"_s, u"rotation-node-0"_s);
    ben->forceActiveFocus(Qt::TabFocusReason);
    // Return activates a node just as Space does in the hand-over test. Ben already holds the
    // pager, so the same gesture leads to information and not to a confirmation.
    key(Qt::Key_Return);
    ASSERT_TRUE(settleUntil([&] { return visible(u"oncall-choice-empty"_s) != nullptr; }));
    EXPECT_EQ(topTitle(), u"Ben Kruger"_s);
    EXPECT_EQ(text(u"oncall-choice-empty"_s, "title"), u"Nothing to change here."_s);
    EXPECT_TRUE(text(u"oncall-choice-note"_s).startsWith(u"They are on call in Night pager right now."_s));
    // Escape must close the sheet completely; the write check after it then covers the whole
    // visit.
    key(Qt::Key_Escape);
    EXPECT_EQ(routes(), 0);
    EXPECT_TRUE(writesTo(kRotaActivePath).isEmpty());
}

TEST_F(RotationUi, OrderChangedByKeysIsRefusedForAHandoffConfirmedAndRetried)
{
    int attempts = 0;
    server.on("PUT", kRotaOrderPath, [&](const RecordedRequest &) {
        // Only the first PUT is answered with handoff_required. The second gets 200, so the test
        // passes only if the client asks and then sends again.
        return ++attempts == 1 ? korvo::testing::answer(409, R"({"detail": {"code": "handoff_required",
            "message": "Ben Kruger holds the pager.", "confirmWith": "confirmHandoff", "subjects": ["Ben Kruger"]}})")
                               : korvo::testing::answer(200, "{}");
    });
    showCards();
    press(u"rotation-change-order"_s);
    ASSERT_TRUE(settleUntil([&] { return visible(u"participants-sheet"_s) != nullptr; }));
    EXPECT_EQ(topTitle(), u"Who is in Night pager"_s);
    // Before any edit Ben is still in the order, so the note promises that he stays on call.
    EXPECT_EQ(text(u"participants-sheet-note"_s), u"Ben Kruger is on call now and stays on call after this change."_s);
    EXPECT_EQ(text(u"participant-editor-row-0"_s, "value"), u"On call now"_s);
    EXPECT_EQ(text(u"participant-editor-row-2"_s, "subtitle"), u"Whether they can be reached is unknown"_s);

    // Ben out, then Cy up one place.
    press(u"participant-editor-row-0"_s);
    choose(u"Take out of the rotation"_s);
    // The note follows the edited list: with Ben gone, Dev is first in Dev, Cy and is named as the
    // one who gets the pager.
    EXPECT_EQ(text(u"participants-sheet-note"_s),
              u"Ben Kruger is on call now and is no longer in the order — saving hands the pager to Dev Patel. You "
              "will be asked to confirm that."_s);
    // Rows are renumbered after the removal, so row 1 is now Cy and no longer Dev. Moving that row
    // up turns Dev, Cy into Cy, Dev.
    press(u"participant-editor-row-1"_s);
    choose(u"Move up"_s);
    EXPECT_EQ(text(u"participant-editor-row-0"_s, "title"), u"1. Cy Moss"_s);
    press(u"participants-sheet-save"_s);

    // The question comes from the server's 409, since the first request went out without
    // confirmHandoff.
    ASSERT_TRUE(settleUntil([&] { return visible(u"korvo-confirm-message"_s) != nullptr; }));
    EXPECT_TRUE(text(u"korvo-confirm-message"_s).startsWith(u"Ben Kruger is on call in this rotation right now"_s));
    press(u"korvo-confirm-confirm"_s);
    ASSERT_TRUE(settleUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), u"Night pager order saved"_s);
    const QList<RecordedRequest> sent = writesTo(kRotaOrderPath);
    // Exactly two writes: the refused one and the confirmed one. ASSERT is needed because both
    // entries are indexed below.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_FALSE(bodyOf(sent[0]).contains("confirmHandoff"_L1));
    const QJsonObject retry = bodyOf(sent[1]);
    EXPECT_TRUE(retry.value("confirmHandoff"_L1).toBool());
    EXPECT_FALSE(retry.contains("keepOnCall"_L1)) << "the holder was taken out";
    // The retry must carry the edited order, Cy before Dev, and not the order the board still
    // holds.
    EXPECT_EQ(retry.value("orderedUserIds"_L1).toVariant().toStringList(), (QStringList{u"u-cy"_s, u"u-dev"_s}));
    EXPECT_EQ(retry.value("expectedFingerprint"_L1).toString(), u"fp-rot"_s);
    // The view must be free again after the refusal and the retry, or later actions would find it
    // busy.
    EXPECT_FALSE(view()->busy());
}

TEST_F(RotationUi, SettingsRenamedByKeysAreSavedUnderTheOldName)
{
    server.on("PATCH", kRotaPath, korvo::testing::always(200, "{}"));
    showCards();
    press(u"rotation-settings"_s);
    ASSERT_TRUE(settleUntil([&] { return visible(u"rotation-sheet"_s) != nullptr; }));
    EXPECT_EQ(topTitle(), u"Rotation settings"_s);
    EXPECT_EQ(text(u"rotation-sheet-save"_s, "label"), u"Save settings"_s);
    EXPECT_NE(visible(u"rotation-sheet-note"_s), nullptr);
    EXPECT_EQ(visible(u"participant-editor"_s), nullptr) << "the order is not edited here";
    press(u"rotation-sheet-row-0"_s);
    ASSERT_TRUE(settleUntil([&] { return visible(u"oncall-text-entry"_s) != nullptr; }));
    EXPECT_EQ(topTitle(), u"Rename the rotation"_s);
    // End puts the cursor behind the existing name, so the typed text is appended: "Night pager"
    // becomes "Night pager b".
    key(Qt::Key_End);
    type(u" b"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(text(u"rotation-sheet-row-0"_s, "value"), u"Night pager b"_s);
    press(u"rotation-sheet-save"_s);
    ASSERT_TRUE(settleUntil([&] { return !snackText().isEmpty(); }));
    // The message uses the name the board had when the sheet was opened, while the request body
    // carries the new one.
    EXPECT_EQ(snackText(), u"Night pager saved"_s);
    ASSERT_EQ(writesTo(kRotaPath).size(), 1);
    const QJsonObject body = bodyOf(writesTo(kRotaPath).first());
    EXPECT_EQ(body.value("name"_L1).toString(), u"Night pager b"_s);
    EXPECT_EQ(body.value("cadence"_L1).toString(), u"weekly"_s);
    // An untouched hand-off is left out of the body instead of being sent back with its old value.
    EXPECT_FALSE(body.contains("firstHandoffAt"_L1)) << "the hand-off was not changed";
}

TEST_F(RotationUi, NewRotationCollectedByKeys)
{
    showCards();
    // The capturing coroutine and the test share ownership of the outcome, so it stays valid
    // whichever of them finishes first.
    auto out = std::make_shared<sheets::Outcome<RotationEditorResult>>();
    // A copy, so the list of people given to the editor does not depend on later changes to the
    // view's board.
    const OnCallBoard board = *view()->currentBoard();
    // The editor's task finishes only when the sheet closes. It is started without waiting, so the
    // test can go on to press keys in the open sheet.
    fireAndForget(sheets::capture(showRotationEditor(qml.shown(), kHubNow, board.people), out), u"test"_s);
    ASSERT_TRUE(settleUntil([&] { return visible(u"rotation-sheet"_s) != nullptr; }));
    EXPECT_EQ(topTitle(), u"New rotation"_s);
    QQuickItem *create = visible(u"rotation-sheet-save"_s);
    EXPECT_EQ(create->property("label").toString(), u"Create rotation"_s);
    // A new rotation needs a name and at least one participant before it can be created. The steps
    // below supply them one at a time and check the button in between.
    EXPECT_FALSE(create->isEnabled());
    EXPECT_TRUE(visible(u"rotation-sheet-row-0"_s)->property("attention").toBool());
    EXPECT_NE(visible(u"participant-editor-nobody"_s), nullptr);

    press(u"rotation-sheet-row-0"_s);
    // The blanks around the name are deliberate: the result below must be "Day" without them.
    type(u"  Day "_s);
    key(Qt::Key_Return);
    EXPECT_FALSE(create->isEnabled()) << "still nobody in it";
    press(u"participant-editor-add"_s);
    ASSERT_TRUE(settleUntil([&] { return visible(u"oncall-choice-0"_s) != nullptr; }));
    EXPECT_EQ(topTitle(), u"Add to the rotation"_s);
    choose(u"Dev Patel"_s);
    EXPECT_EQ(text(u"participant-editor-row-0"_s, "title"), u"1. Dev Patel"_s);
    EXPECT_EQ(text(u"participant-editor-row-0"_s, "subtitle"), u"No working way to be reached"_s);

    // The length of a turn is set before the cadence to show that a new cadence keeps the number
    // and changes only the unit: 2 weeks becomes 2 days.
    press(u"rotation-sheet-row-3"_s);
    EXPECT_EQ(topTitle(), u"How long is one turn?"_s);
    choose(u"2 weeks"_s);
    press(u"rotation-sheet-row-2"_s);
    choose(u"Daily"_s);
    EXPECT_EQ(text(u"rotation-sheet-row-3"_s, "value"), u"2 days"_s);
    ASSERT_TRUE(create->isEnabled());
    press(u"rotation-sheet-save"_s);
    // The outcome's value is stored before done is set, so once done is true the value can be
    // read.
    ASSERT_TRUE(settleUntil([&] { return out->done; }));
    ASSERT_TRUE(out->value);
    EXPECT_EQ(out->value->name, u"Day"_s);
    EXPECT_EQ(out->value->participants, QStringList{u"u-dev"_s});
    EXPECT_EQ(out->value->cadence, RotationCadence::daily);
    EXPECT_EQ(out->value->shiftLength, 2);
    EXPECT_EQ(out->value->timeZone, u"UTC"_s);
    // The hand-off was never touched, so the result carries the default of one day after the
    // present time and handoffChanged stays false.
    EXPECT_EQ(out->value->firstHandoffAt, kHubNow.addDays(1));
    EXPECT_FALSE(out->value->handoffChanged);
}

TEST_F(RotationUi, ScenarioTheRotationIsDeletedElsewhereWhileItsSheetIsOpen)
{
    // Every save is refused with plan_stale. Unlike handoff_required, this code offers nothing to
    // confirm, so it must end the attempt.
    server.on("PUT", kRotaOrderPath, korvo::testing::always(409, R"({"detail": {"code": "plan_stale",
        "message": "This rotation changed or is gone. The board has been read again."}})"));
    showCards();
    press(u"rotation-change-order"_s);
    ASSERT_TRUE(settleUntil([&] { return visible(u"participants-sheet"_s) != nullptr; }));

    // The new board must be in place before the reload, because the GET handler reads it at that
    // moment.
    board = rotaBoardWith(R"("rotations": [])");
    korvo::testing::runTask(container->read(onCallBoardDataProvider(u"nb"_s).notifier()).reload());
    // The card item itself stays in the document; it only hides once its rotation is gone from the
    // board.
    ASSERT_TRUE(settleUntil([&] { return !qml.item(u"card-n"_s)->isVisible(); }));
    EXPECT_NE(visible(u"participants-sheet"_s), nullptr) << "the open sheet keeps its own copy";

    // Saving works from the sheet's copy, so the request still goes out with the old fingerprint
    // and the server decides.
    press(u"participants-sheet-save"_s);
    ASSERT_TRUE(settleUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), u"This rotation changed or is gone. The board has been read again."_s);
    EXPECT_EQ(writesTo(kRotaOrderPath).size(), 1) << "a stale plan is not retried";
    EXPECT_EQ(bodyOf(writesTo(kRotaOrderPath).first()).value("expectedFingerprint"_L1).toString(), u"fp-rot"_s);
    EXPECT_FALSE(view()->busy());
    // The refusal also closes the sheet, so no modal is left over a board that no longer has this
    // rotation.
    EXPECT_EQ(routes(), 0);
}

TEST_F(RotationUi, DeleteAsksThenDeletesOnce)
{
    server.on("DELETE", kRotaPath, korvo::testing::always(200, "{}"));
    showCards();
    press(u"rotation-delete"_s);
    ASSERT_TRUE(settleUntil([&] { return visible(u"korvo-confirm-message"_s) != nullptr; }));
    EXPECT_EQ(topTitle(), u"Delete the Night pager rotation?"_s);
    press(u"korvo-confirm-confirm"_s);
    ASSERT_TRUE(settleUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), u"Night pager deleted"_s);
    // The path alone identifies the rotation, and one confirmation must lead to exactly one write.
    EXPECT_EQ(writesTo(kRotaPath).size(), 1);
}

TEST_F(RotationUi, FirstHandoffPickedBetweenYesterdayAndAYearAhead)
{
    showCards();
    BoardRotation rotation = view()->currentBoard()->rotations.first();
    // Without planned hand-offs the editor has no time to show, which gives "Not set" and the
    // attention mark below. The change is made to a copy, so the view's board keeps its times.
    rotation.nextHandoffTimes.clear();
    auto out = std::make_shared<sheets::Outcome<RotationEditorResult>>();
    fireAndForget(sheets::capture(showRotationEditor(qml.shown(), kHubNow, {}, rotation), out), u"test"_s);
    ASSERT_TRUE(settleUntil([&] { return visible(u"rotation-sheet"_s) != nullptr; }));
    EXPECT_EQ(text(u"rotation-sheet-row-4"_s, "value"), u"Not set"_s);
    EXPECT_TRUE(visible(u"rotation-sheet-row-4"_s)->property("attention").toBool());

    press(u"rotation-sheet-row-4"_s);
    ASSERT_TRUE(settleUntil([&] { return visible(u"korvo-date-picker-ok"_s) != nullptr; }));
    modal::KorvoCalendarModel *calendar = nullptr;
    // Climbs from the help label through its parents to the first item with a calendar. An item
    // without that property yields a null pointer, so the loop simply goes on upwards.
    for (QQuickItem *item = visible(u"korvo-date-picker-help"_s); item && !calendar; item = item->parentItem())
        calendar = item->property("calendar").value<modal::KorvoCalendarModel *>();
    ASSERT_NE(calendar, nullptr);
    // The range is counted in local days. Near midnight the UTC date can be a day off, which would
    // shift both limits.
    const QDate today = kHubNow.toLocalTime().date();
    EXPECT_EQ(calendar->firstDate(), today.addDays(-1));
    EXPECT_EQ(calendar->lastDate(), today.addDays(365));
    EXPECT_EQ(text(u"korvo-date-picker-help"_s), u"First hand-off"_s);
    // Both pickers are accepted as they open, the date first and then the time, so the result
    // shows their initial values.
    press(u"korvo-date-picker-ok"_s);
    ASSERT_TRUE(settleUntil([&] { return visible(u"korvo-time-picker-ok"_s) != nullptr; }));
    press(u"korvo-time-picker-ok"_s);
    EXPECT_FALSE(visible(u"rotation-sheet-row-4"_s)->property("attention").toBool());
    press(u"rotation-sheet-save"_s);
    ASSERT_TRUE(settleUntil([&] { return out->done; }));
    ASSERT_TRUE(out->value);
    // Accepting the offered values counts as a change, because the rotation had no hand-off
    // before.
    EXPECT_TRUE(out->value->handoffChanged);
    EXPECT_EQ(out->value->firstHandoffAt, kHubNow.addDays(1)) << "the initial day and time, in UTC";
}

TEST_F(RotationUi, OnTheDemoAccountEveryActionIsRefusedBeforeAnySheet)
{
    showCards();
    const Subscription demo = container->listen(demoSessionProvider, [](bool) {});
    // The demo session is switched on after the cards are up, so the action rows are already
    // visible and the refusal has to come when they are pressed.
    container->read(demoSessionProvider.notifier()).set(true);
    for (const QString &name : {u"rotation-settings"_s, u"rotation-change-order"_s, u"rotation-delete"_s}) {
        press(name);
        EXPECT_EQ(routes(), 0) << name.toStdString();
    }
    QQuickItem *dev = in(u"card-n"_s, u"rotation-node-1"_s);
    dev->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    EXPECT_EQ(routes(), 0);
    EXPECT_TRUE(snackText().startsWith(u"This is a shared demo account"_s)) << snackText().toStdString();
    // Checks all recorded requests, whatever their path, so a write to an unexpected address would
    // fail here too.
    for (const RecordedRequest &r : server.requests())
        EXPECT_EQ(r.method, "GET");
}

TEST_F(RotationUi, DisplayOnlyStripAndItsArrangementByWidth)
{
    makeContainer(claimsAt(u"nb"_s, FlRole::manager));
    BoardRotation rotation;
    rotation.id = u"rot-4"_s;
    for (int i = 0; i < 4; ++i)
        rotation.participants.append({u"u-%1"_s.arg(i), u"Person %1"_s.arg(i), i});
    rotation.activeParticipant = rotation.participants.first();
    OnCallBoard board;
    board.unknown = false;
    // The strip is loaded alone with its rotation, board and time handed in, so its width can be
    // set exactly and no card supplies the action.
    QQuickItem *strip = qml.show(QUrl(u"qrc:/qt/qml/Korvo/OnCall/RotationOrderStrip.qml"_s), QSize(920, 600),
                                 {{u"rotation"_s, QVariant::fromValue(teamui::BoardRotationValue{rotation})},
                                  {u"board"_s, QVariant::fromValue(teamui::OnCallBoardValue{board})},
                                  {u"now"_s, kHubNow}});
    ASSERT_NE(strip, nullptr);
    // The signal is declared in QML and has no C++ member to point to, so the spy takes it by its
    // text signature.
    QSignalSpy activated(strip, SIGNAL(participantActivated(int)));
    EXPECT_TRUE(strip->property("inRow").toBool()) << "4 × 200 + 3 × 40 fits";
    // Four nodes of 200 and three gaps of 40 need 800 + 120 = 920. One pixel less must leave the
    // row arrangement.
    strip->setWidth(919);
    settle();
    EXPECT_FALSE(strip->property("inRow").toBool());

    QQuickItem *node = visible(u"rotation-node-1"_s);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->property("activatable").toBool());
    node->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    // Both ways of activating a node are tried, by key and by pointer, before the count is
    // checked.
    qml.click(node);
    EXPECT_EQ(activated.count(), 0) << "without the action a node only shows";
    strip->setProperty("actionable", true);
    settle();
    qml.click(visible(u"rotation-node-2"_s));
    ASSERT_EQ(activated.count(), 1);
    // The signal carries the index counted from 0, so node 2 is the third person.
    EXPECT_EQ(activated.first().first().toInt(), 2);
}

TEST_F(RotationUi, PicturesOfTheCardAndTheSheets)
{
    // Takes one picture in each of three appearances; the number of the mode in the file name
    // keeps them apart.
    const auto shoot = [&](const QString &name) {
        for (auto mode : {ds::AppearanceMode::light, ds::AppearanceMode::dark, ds::AppearanceMode::highContrast})
            qml.picture(u"team"_s, u"rotation-%1-%2"_s.arg(name).arg(int(mode)), mode);
    };
    showCards(960, 1000);
    shoot(u"card-wide"_s);
    press(u"rotation-change-order"_s);
    ASSERT_TRUE(settleUntil([&] { return visible(u"participants-sheet"_s) != nullptr; }));
    shoot(u"participants"_s);
    // The sheet must be closed before the next press, which needs a row of the card behind it.
    key(Qt::Key_Escape);
    press(u"rotation-settings"_s);
    ASSERT_TRUE(settleUntil([&] { return visible(u"rotation-sheet"_s) != nullptr; }));
    shoot(u"settings"_s);
    key(Qt::Key_Escape);
    qml.clear();
    // The narrow document is new and has a new view, so the board has to be waited for again. The
    // container made by showCards is still in use.
    qml.showSource(kRotaDocument, QSize(480, 1100));
    ASSERT_TRUE(settleUntil([&] { return view() && view()->state().hasBoard(); }));
    shoot(u"card-narrow"_s);
}

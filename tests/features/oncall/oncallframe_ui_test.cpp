// The board view frame as a person meets it, in a window against a fake
// backend: the can't-delete sheet (at once for a blocked object, or from a
// refused deletion) walked with the keys, its links that switch tabs and
// scroll, a pending jump that waits for its card or is dropped, the delete
// row while a write runs, the header's two layouts, and the hub keeping
// one board view across a tab switch.
#include "core/kernel/async.h"
#include "design_system/components/rows/korvorowkind.h"
#include "design_system/icons/korvoicons.h"
#include "features/oncall/state/oncallboarddata.h"
#include "features/oncall/ui/oncalldeletions.h"
#include "features/oncall/ui/oncallboardviewmodel.h"
#include "oncallfixtures.h"
#include "teamhubfixture.h"
#include "settle/settle.h"

#include <QTest>

using namespace korvo;
using namespace korvo::test;
using korvo::teamui::OnCallBoardViewModel;

namespace {

const QString kFrameBoard = u"/clients/nb/oncall/board"_s;
const QString kFramePolicy = u"/clients/nb/oncall/chain/p1"_s;

// The board view in a scrollable page, with a card far below it that the
// tests register as the anchor of a schedule or policy.
constexpr char kFramePage[] = R"(import QtQuick
import Korvo.OnCall
Flickable {
    id: page
    property int section: 0
    readonly property alias view: boardView
    contentWidth: width
    contentHeight: column.height
    Column {
        id: column
        width: page.width
        OnCallBoardView {
            id: boardView
            objectName: "board-view"
            width: column.width
            siteId: "nb"
            siteName: "North Basin Water Works"
            section: page.section
        }
        Item { width: 1; height: 1500 }
        Rectangle { objectName: "far-card"; width: 200; height: 80 }
        Item { width: 1; height: 800 }
    }
})";

QString frameText(QQuickItem *item, const char *property = "text")
{
    return item ? item->property(property).toString() : QString();
}

DeleteBlocker frameBlocker(const QString &kind, const QString &id, const QString &name)
{
    return DeleteBlocker{kind, id, name, QString()};
}

class OnCallFrameUi : public TeamScreenFixture {
protected:
    void SetUp() override
    {
        TeamScreenFixture::SetUp();
        server.on("GET", kFrameBoard, korvo::testing::always(200, kOnCallBoardJson));
        makeContainer(claimsAt(u"nb"_s, FlRole::manager));
    }
    QQuickItem *showPage(int section = 0)
    {
        QQuickItem *page = qml.showSource(kFramePage, QSize(800, 600), {{u"section"_s, section}});
        EXPECT_TRUE(settledUntil([&] { return model() && model()->state().hasBoard(); },
                                 u"model() && model()->state().hasBoard()"_s));
        return page;
    }
    OnCallBoardViewModel *model() const
    {
        QQuickItem *view = qml.shown() ? korvo::testing::QmlFixture::itemIn(qml.shown(), u"board-view"_s) : nullptr;
        return view ? view->property("model").value<OnCallBoardViewModel *>() : nullptr;
    }
    QQuickItem *farCard() const { return korvo::testing::QmlFixture::itemIn(qml.shown(), u"far-card"_s); }
    double scrolled() const { return qml.shown()->property("contentY").toDouble(); }
    QQuickItem *context() const { return korvo::testing::QmlFixture::itemIn(qml.shown(), u"board-view"_s); }
    // A policy of the board with the given deletable.
    ChainPolicy plant(Deletable deletable) const
    {
        ChainPolicy policy = model()->currentBoard()->policies.first();
        policy.deletable = std::move(deletable);
        return policy;
    }
    void startDelete(const ChainPolicy &policy)
    {
        fireAndForget(teamui::deleteChainPolicy(model(), context(), policy), u"test"_s);
        settle();
    }
    void press(Qt::Key key)
    {
        QTest::keyClick(qml.window.get(), key);
        settle();
    }
    QString focusedName() const
    {
        QQuickItem *focused = qml.window->activeFocusItem();
        return focused ? focused->objectName() : QString();
    }
    // Frames pass until the pending jump has scrolled or been dropped.
    bool jumpSettled()
    {
        return settledUntil([&] { return !model()->pendingJump().has_value(); },
                            u"!model()->pendingJump().has_value()"_s);
    }
    bool sheetOpen() const { return qml.visibleItem(u"oncall-cant-delete"_s) != nullptr; }
    [[nodiscard]] int deletesSent() const
    {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.method == "DELETE" ? 1 : 0;
        return n;
    }
};

} // namespace

// A blocked policy: the sheet opens at once, nothing is sent. Links walk
// with Up and Down (read-only rows are passed over); Space on the policy's
// link closes the sheet and takes the On call tab to the Escalation tab,
// where the policy's block is scrolled to once it is laid out.
TEST_F(OnCallFrameUi, BlockedDeletionListsDependentsAndALinkSwitchesTabsAndScrolls)
{
    showPage(0);
    const Deletable blocked{false,
                            {frameBlocker(u"schedule"_s, u"sch-day"_s, u"Day shift"_s),
                             frameBlocker(u"service"_s, u"svc"_s, u"Pumps"_s), frameBlocker(u"policy"_s, u"p1"_s, u"Plant"_s),
                             frameBlocker(u"schedule"_s, u"sch-gone"_s, u"Nights"_s)}};
    startDelete(plant(blocked));
    ASSERT_TRUE(sheetOpen());
    EXPECT_EQ(deletesSent(), 0);
    EXPECT_EQ(frameText(qml.visibleItem(u"korvo-modal-body-title"_s)), u"Can't delete Plant yet"_s);
    EXPECT_EQ(frameText(qml.visibleItem(u"oncall-cant-delete-0"_s), "title"),
              u"The Day shift schedule still includes this rotation."_s);
    EXPECT_EQ(frameText(qml.visibleItem(u"oncall-cant-delete-1"_s), "title"), u"The Pumps service still uses this policy."_s);
    const auto kindOf = [&](int i) { return qml.visibleItem(u"oncall-cant-delete-%1"_s.arg(i))->property("kind").toInt(); };
    EXPECT_EQ(kindOf(0), int(ds::KorvoRowKind::navigate));
    EXPECT_EQ(kindOf(1), int(ds::KorvoRowKind::readOnly)) << "a service has no card to go to";
    EXPECT_EQ(kindOf(2), int(ds::KorvoRowKind::navigate));
    EXPECT_EQ(kindOf(3), int(ds::KorvoRowKind::readOnly)) << "a schedule no longer on the board";
    EXPECT_EQ(qml.visibleItem(u"oncall-cant-delete-empty"_s), nullptr);
    EXPECT_EQ(frameText(qml.visibleItem(u"oncall-cant-delete-footnote"_s)), u"Remove them there first, then delete."_s);

    EXPECT_EQ(focusedName(), u"oncall-cant-delete-0"_s);
    for (auto mode : {ds::AppearanceMode::light, ds::AppearanceMode::dark, ds::AppearanceMode::highContrast})
        qml.picture(u"team"_s, u"oncall-cant-delete-%1"_s.arg(int(mode)), mode);
    press(Qt::Key_Down);
    EXPECT_EQ(focusedName(), u"oncall-cant-delete-2"_s) << "the read-only row is passed over";
    press(Qt::Key_Down);
    EXPECT_EQ(focusedName(), u"oncall-cant-delete-2"_s);
    press(Qt::Key_Up);
    EXPECT_EQ(focusedName(), u"oncall-cant-delete-0"_s);
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    EXPECT_FALSE(sheetOpen()) << "the sheet closes before the jump";
    ASSERT_TRUE(model()->pendingJump().has_value());
    EXPECT_EQ(model()->pendingJump()->anchorKey, u"policy:p1"_s);
    EXPECT_EQ(router.location(), u"/team?tab=escalation"_s);
    EXPECT_EQ(scrolled(), 0);

    // The host shows the same view with the Escalation section; once the
    // policy's block is laid out, its top meets the viewport's top.
    qml.shown()->setProperty("section", 1);
    ASSERT_TRUE(jumpSettled());
    QQuickItem *block = model()->anchorItem(u"policy:p1"_s);
    ASSERT_NE(block, nullptr);
    EXPECT_GT(scrolled(), 0);
    EXPECT_NEAR(block->mapToItem(qml.shown(), QPointF()).y(), 0, 1) << "the block's top meets the viewport's top";

    // A block laid out three frames after the switch is waited for.
    qml.shown()->setProperty("section", 0);
    qml.shown()->setProperty("contentY", 0);
    qml.settle();
    model()->jump(OnCallSection::escalation, u"policy:late"_s);
    int frames = 0;
    const QMetaObject::Connection laidOut =
        QObject::connect(qml.window.get(), &QQuickWindow::afterAnimating, qml.window.get(), [&] {
            if (++frames == 3) {
                EXPECT_TRUE(model()->pendingJump().has_value()) << "waits for the block";
                model()->registerAnchor(u"policy:late"_s, farCard());
            }
        });
    qml.shown()->setProperty("section", 1);
    ASSERT_TRUE(jumpSettled());
    QObject::disconnect(laidOut);
    EXPECT_GE(frames, 3);
    EXPECT_EQ(scrolled(), farCard()->y());
    EXPECT_EQ(deletesSent(), 0);
}

// One blocker: "it"; the sheet is dismissed with Escape and nothing jumps.
TEST_F(OnCallFrameUi, OneBlockerSaysItAndEscapeDismisses)
{
    showPage(0);
    const QString before = router.location();
    startDelete(plant(Deletable{false, {frameBlocker(u"schedule"_s, u"sch-day"_s, u"Day shift"_s)}}));
    ASSERT_TRUE(sheetOpen());
    EXPECT_EQ(frameText(qml.visibleItem(u"oncall-cant-delete-footnote"_s)), u"Remove it there first, then delete."_s);
    press(Qt::Key_Escape);
    EXPECT_FALSE(sheetOpen());
    EXPECT_FALSE(model()->pendingJump().has_value());
    EXPECT_EQ(router.location(), before);
}

// The deletion refused "has_dependents": the sheet is built from the
// refusal's dependents, or shows the fallback row without any. Busy ends.
TEST_F(OnCallFrameUi, RefusedWithDependentsShowsTheSheetFromTheRefusal)
{
    struct Case {
        const char *name;
        QByteArray dependents;
        QString firstRow;
        QString footnote;
    };
    const QList<Case> cases{
        {"two dependents",
         R"([{"kind": "service", "id": "svc", "name": "Pumps"}, {"kind": "policy", "id": "p1", "name": "Plant",
              "detail": "step 2"}])",
         u"The Pumps service still uses this policy."_s, u"Remove them there first, then delete."_s},
        {"none named", "[]", QString(), u"Remove them there first, then delete."_s},
        {"not a list", R"("soon")", QString(), u"Remove them there first, then delete."_s},
    };
    showPage(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.on("DELETE", kFramePolicy, korvo::testing::always(409, R"({"detail": {"code": "has_dependents",
            "message": "Still in use", "dependents": )" + c.dependents + "}}"));
        startDelete(plant(Deletable{true, {}}));
        QQuickItem *confirm = qml.visibleItem(u"korvo-confirm-confirm"_s);
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(frameText(qml.visibleItem(u"korvo-modal-body-title"_s)), u"Delete the Plant escalation policy?"_s);
        qml.click(confirm);
        ASSERT_TRUE(settledUntil([&] { return sheetOpen(); }, u"sheetOpen()"_s));
        EXPECT_TRUE(model()->busy()) << "until the sheet closes";
        if (c.firstRow.isEmpty()) {
            EXPECT_EQ(frameText(qml.visibleItem(u"oncall-cant-delete-empty"_s), "title"),
                      u"The alerting system did not say what — try again in a moment."_s);
            EXPECT_EQ(qml.visibleItem(u"oncall-cant-delete-0"_s), nullptr);
        } else {
            EXPECT_EQ(frameText(qml.visibleItem(u"oncall-cant-delete-0"_s), "title"), c.firstRow);
            EXPECT_EQ(frameText(qml.visibleItem(u"oncall-cant-delete-1"_s), "title"),
                      u"The Plant escalation policy still pages it at step 2."_s);
            EXPECT_EQ(qml.visibleItem(u"oncall-cant-delete-empty"_s), nullptr);
        }
        EXPECT_EQ(frameText(qml.visibleItem(u"oncall-cant-delete-footnote"_s)), c.footnote);
        press(Qt::Key_Escape);
        ASSERT_FALSE(sheetOpen());
        EXPECT_FALSE(model()->busy());
    }
    EXPECT_EQ(deletesSent(), int(cases.size())) << "one attempt each";
}

// A second start while a write runs does nothing: no question, no request;
// the delete row takes no tap or key while busy and one of each after.
TEST_F(OnCallFrameUi, ASecondTapWhileAWriteRunsDoesNothing)
{
    showPage(1);
    model()->setBusy(true);
    startDelete(plant(Deletable{true, {}}));
    EXPECT_EQ(qml.visibleItem(u"korvo-confirm-confirm"_s), nullptr);
    EXPECT_EQ(deletesSent(), 0);
    model()->setBusy(false);

    QQuickItem *row = qml.showSource(R"(import QtQuick
import Korvo.OnCall
Column {
    id: page
    property int taps: 0
    property alias busy: deleteRow.busy
    property var fields
    width: 400
    OnCallDeleteRow {
        id: deleteRow
        width: 400
        title: "Delete this policy"
        deletable: page.fields
        busy: true
        onActivated: parent.taps++
    }
})", QSize(400, 200),
                                     {{u"fields"_s, QVariant::fromValue(teamui::DeleteRowFields{
                                                        false, u"The Plant escalation policy still pages it."_s,
                                                        u"Can't delete yet"_s})}});
    QQuickItem *deleteRow = qml.visibleItem(u"oncall-delete-row"_s);
    ASSERT_NE(deleteRow, nullptr);
    EXPECT_EQ(deleteRow->property("leadingIcon").toInt(), int(ds::Icon::Trash2));
    EXPECT_TRUE(deleteRow->property("attention").toBool());
    EXPECT_EQ(frameText(deleteRow, "value"), u"Can't delete yet"_s);
    qml.picture(u"team"_s, u"oncall-delete-row"_s, ds::AppearanceMode::light);
    qml.click(deleteRow);
    deleteRow->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    EXPECT_EQ(row->property("taps").toInt(), 0);
    row->setProperty("busy", false);
    settle();
    qml.click(deleteRow);
    EXPECT_EQ(row->property("taps").toInt(), 1) << "blocked, it still takes a tap";
    deleteRow->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    EXPECT_EQ(row->property("taps").toInt(), 2);
}

// A jump to a card that never comes is dropped after ten frames; a jump on
// the view's own tab scrolls at once.
TEST_F(OnCallFrameUi, PendingJumpIsDroppedWhenItsCardNeverComes)
{
    showPage(0);
    model()->jump(OnCallSection::escalation, u"policy:p9"_s);
    ASSERT_TRUE(model()->pendingJump().has_value());
    qml.shown()->setProperty("section", 1);
    ASSERT_TRUE(jumpSettled());
    EXPECT_EQ(scrolled(), 0);

    // A pending jump found on the wrong tab is dropped too.
    model()->jump(OnCallSection::onCall, u"schedule:far-away"_s);
    EXPECT_TRUE(model()->pendingJump().has_value());
    model()->registerAnchor(u"schedule:far-away"_s, farCard());
    qml.shown()->setProperty("section", 0);
    ASSERT_TRUE(jumpSettled());
    EXPECT_EQ(scrolled(), farCard()->y());

    qml.shown()->setProperty("contentY", 0);
    qml.motion->setReduceMotion(false);
    model()->jump(OnCallSection::onCall, u"schedule:far-away"_s);
    EXPECT_FALSE(model()->pendingJump().has_value());
    ASSERT_TRUE(
        korvo::testing::waitUntil([&] { return scrolled() == farCard()->y(); }, u"scrolled() == farCard()->y()"_s))
        << "scrolls there over 300 ms";
}

// Scenario: the board reloads while a jump waits for the other tab. The
// reload keeps the board on screen, so the card is found; a reload that
// fails shows the unknown card, the card never comes and the jump is
// dropped without a scroll.
TEST_F(OnCallFrameUi, ScenarioAJumpWhileTheBoardReloads)
{
    bool failing = false;
    server.on("GET", kFrameBoard, [&](const korvo::testing::RecordedRequest &) {
        korvo::testing::ScriptedResponse r = failing ? korvo::testing::answer(503, "{}")
                                                     : korvo::testing::answer(200, kOnCallBoardJson);
        r.delayMs = 300;
        return r;
    });
    showPage(0);
    OnCallBoardData &data = container->read(onCallBoardDataProvider(u"nb"_s).notifier());
    fireAndForget(data.reload(), u"test"_s);
    model()->jump(OnCallSection::escalation, u"policy:p1"_s);
    qml.shown()->setProperty("section", 1);
    model()->registerAnchor(u"policy:p1"_s, farCard());
    ASSERT_TRUE(jumpSettled());
    EXPECT_EQ(scrolled(), farCard()->y());
    EXPECT_TRUE(model()->state().hasBoard());

    qml.shown()->setProperty("contentY", 0);
    qml.shown()->setProperty("section", 0);
    settle();
    failing = true;
    fireAndForget(data.reload(), u"test"_s);
    model()->jump(OnCallSection::escalation, u"policy:p1"_s);
    ASSERT_TRUE(settledUntil([&] { return model()->state().unknown; },
                             u"model()->state().unknown"_s));
    qml.shown()->setProperty("section", 1);
    delete farCard();
    ASSERT_TRUE(jumpSettled());
    EXPECT_EQ(scrolled(), 0);
}

// Compact: the actions under the title block, from the start. Medium and
// large: beside it at the end, top-aligned, the title block narrower.
TEST_F(OnCallFrameUi, HeaderActionsBelowWhenCompactAndBesideOtherwise)
{
    for (const int width : {500, 900, 1300}) {
        SCOPED_TRACE(width);
        qml.showSource(R"(import QtQuick
import Korvo.DesignSystem
import Korvo.OnCall
Item {
    id: page
    OnCallBoardViewModel { id: model; siteId: "nb"; siteName: "North Basin Water Works"; context: page
                           formFactor: Fernlo.formFactorFor(page.width) }
    OnCallSectionHeader {
        objectName: "header"
        width: page.width
        view: model
        KorvoButton { objectName: "action"; label: "Add a policy"; variant: KorvoButtonVariant.Secondary }
    }
})", QSize(width, 400));
        settle();
        QQuickItem *header = qml.visibleItem(u"header"_s);
        QQuickItem *action = qml.visibleItem(u"action"_s);
        QQuickItem *title = qml.visibleItem(u"oncall-header-title-block"_s);
        ASSERT_TRUE(header && action && title);
        const QRectF box = action->mapRectToItem(header, QRectF(0, 0, action->width(), action->height()));
        if (width < 600) {
            EXPECT_EQ(box.left(), 0);
            EXPECT_GE(box.top(), title->height());
            EXPECT_EQ(title->width(), header->width());
        } else {
            EXPECT_NEAR(box.right(), header->width(), 0.5);
            EXPECT_EQ(box.top(), 0);
            EXPECT_LT(title->width() + action->width(), header->width());
        }
        EXPECT_GE(header->height(), box.bottom());
        qml.picture(u"team"_s, u"oncall-header-%1"_s.arg(width), ds::AppearanceMode::light);
    }
}

// The hub switches between its On call and Escalation tabs through the
// router; the board view stays the same element, its open lists and a
// pending jump with it.
TEST_F(OnCallFrameUi, TheHubKeepsOneBoardViewAcrossATabSwitch)
{
    QQuickItem *screen = showHub(800, u"onCall"_s);
    auto *view = qml.visibleItem(u"oncall-board-view"_s);
    ASSERT_NE(view, nullptr);
    auto *boardModel = view->property("model").value<OnCallBoardViewModel *>();
    ASSERT_TRUE(settledUntil([&] { return boardModel->state().hasBoard(); },
                             u"boardModel->state().hasBoard()"_s));
    boardModel->setWeekOpen(!boardModel->weekOpen());
    const bool weekOpen = boardModel->weekOpen();
    boardModel->jump(OnCallSection::escalation, u"policy:p9"_s);
    EXPECT_EQ(router.location(), u"/team?tab=escalation"_s);
    screen->setProperty("tab", u"escalation"_s);
    settle();
    EXPECT_EQ(qml.visibleItem(u"oncall-board-view"_s), view);
    EXPECT_EQ(boardModel->section(), 1);
    EXPECT_EQ(boardModel->weekOpen(), weekOpen);
    EXPECT_TRUE(boardModel->pendingJump().has_value()) << "the jump waits for its block on the new tab";
}

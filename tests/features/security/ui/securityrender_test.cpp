// The section's QML in a window under the offscreen platform: every block
// and sheet loads without a QML warning, the entry block takes the form its
// host asks for, and pictures of the section page (dark, light and the
// demo), the entry rows and the passkey sheet.
#include "securityuifixture.h"

#include "ui/modal/modalhost.h"
#include "ui/viewmodel/containerscope.h"
#include "features/security/ui/passkeysbodymodel.h"
#include "features/security/ui/passkeysheetmodels.h"

#include "qml/qmlfixture.h"
#include "qml/warninglog.h"
#include "security/fakesecurityuser.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>


using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;
using korvo::ds::AppearanceMode;

namespace {

// The section's page as the settings draw it on a wide window: the blocks
// in their two columns.
const char kPage[] = R"(
import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Security

Rectangle {
    color: Fernlo.colors.background
    RowLayout {
        x: 24; y: 24
        width: parent.width - 48
        spacing: 16
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 16
            SecurityEntryBlock { objectName: "entry"; Layout.fillWidth: true }
            MobileNumberCard { Layout.fillWidth: true }
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 16
            PasskeyLoginCard { Layout.fillWidth: true }
            ApprovalDevicesCard { Layout.fillWidth: true }
            EmailCodesCard { Layout.fillWidth: true }
        }
    }
}
)";

// The entry block where the hub and the index put it.
const char kEntries[] = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.Security

Rectangle {
    color: Fernlo.colors.background
    Column {
        x: 16; y: 16
        width: parent.width - 32
        spacing: 16
        SecurityEntryBlock { objectName: "hub"; width: parent.width; hostPlacement: "onHub" }
        SecurityEntryBlock { objectName: "index"; width: 280; hostPlacement: "inIndex"; hostSelected: true }
        SecurityEntryBlock { objectName: "index-plain"; width: 280; hostPlacement: "inIndex" }
    }
}
)";

// Runs the QML against the fixture's container and fake server, so a row found by name has passed
// through the provider, the model and the delegate.
class Render : public SecurityUiFixture {
protected:
    // The modal flag, the sites and the overview are in place before the container is made, and
    // the container is attached to the engine before any page loads. The warning log starts last,
    // so it holds only what the test itself causes.
    void SetUp() override
    {
        SecurityUiFixture::SetUp();
        realModals = true;
        sites = {Site{u"North Plant"_s, u"plant-7"_s}};
        overview = FakeSecurityUser::demo(u"plant-7"_s, u"a•••@plant.example"_s, clock.nowUtc())
                       .overviewJson(u"dev_this_pc"_s);
        makeContainer();
        attachContainer(&qml.engine, container.get());
        // Lets the QML fixture wait for the container's pending work too, not just for the window,
        // each time it settles.
        qml.settler = [] { (void)settleUntilQuiet(); };
        warnings.emplace();
    }
    // The reverse of SetUp: the log stops first, so warnings from tearing down don't count, then
    // the QML goes while the container its models read from is still there, and the base comes
    // last.
    void TearDown() override
    {
        warnings.reset();
        qml.clear();
        SecurityUiFixture::TearDown();
    }

    QQuickItem *show(const char *source, QSize size)
    {
        return qml.showSource(QByteArray(source), size, {}, QUrl(u"qrc:/security-test/Page.qml"_s));
    }
    void settle() { qml.settle(); }
    // The item named `name` in the visual tree (repeated rows included).
    [[nodiscard]] QQuickItem *find(const QString &name) const { return findIn(qml.shown(), name); }
    // Takes its own root because sheets are drawn outside the shown page and have to be searched
    // for from the window's content item.
    static QQuickItem *findIn(QQuickItem *root, const QString &name) { return QmlFixture::itemIn(root, name); }
    // Writes the window as <name>.png under the build's test-tmp/security-ui.
    void picture(const QString &name, AppearanceMode mode) { qml.picture(u"security-ui"_s, name, mode); }

    // Reduced motion keeps a picture from catching an animation halfway.
    QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    // Optional so that recording starts and stops at chosen points in SetUp and TearDown instead
    // of lasting as long as the fixture.
    std::optional<WarningLog> warnings;
};

TEST_F(Render, TheSectionPageShowsEveryCardFromTheOverview)
{
    ASSERT_TRUE(show(kPage, QSize(1040, 760)));
    // A device row exists only once the overview has arrived, so it serves as the sign that the
    // page is filled.
    ASSERT_TRUE(waitUntil([this] { return find(u"approver-dev_pixel8"_s) != nullptr; },
                          u"find(approver-dev_pixel8) != nullptr"_s));
    settle();
    // On its page the entry block is the Passkeys card.
    EXPECT_TRUE(find(u"passkey-"_s + container->read(securityOverviewProvider).value().passkeys.first().id));
    // kPage gives the block no hostPlacement, and in that form it must not draw the row used on
    // the hub and in the index.
    EXPECT_FALSE(find(u"security-entry-row"_s));
    EXPECT_TRUE(find(u"approver-removed-dev_old_ipad"_s));
    EXPECT_TRUE(find(u"security-phone-change"_s));
    EXPECT_TRUE(find(u"security-email"_s));
    EXPECT_TRUE(find(u"security-passkey-login"_s));
    picture(u"section-dark"_s, AppearanceMode::dark);
    picture(u"section-light"_s, AppearanceMode::light);
    // Read after both pictures, because switching the appearance evaluates colour bindings again
    // and those can warn too. The joined text goes into the failure message.
    EXPECT_TRUE(warnings->all().isEmpty()) << warnings->all().join(u'\n').toStdString();

    // The page stays up while the flag changes, so this covers live rows being swapped for the
    // demo's, not just a first draw.
    setDemo(true);
    settle();
    EXPECT_TRUE(find(u"passkeys-demo"_s));
    picture(u"section-demo-light"_s, AppearanceMode::light);
    EXPECT_TRUE(warnings->all().isEmpty()) << warnings->all().join(u'\n').toStdString();
}

TEST_F(Render, EmptyAndFailedOverviewsDrawTheirRows)
{
    // Replaces the overview from SetUp before the page is shown, so the cards' first load already
    // gets the empty one.
    overview = {};
    ASSERT_TRUE(show(kPage, QSize(1040, 520)));
    ASSERT_TRUE(
        waitUntil([this] { return find(u"passkeys-empty"_s) != nullptr; }, u"find(passkeys-empty) != nullptr"_s));
    EXPECT_TRUE(find(u"security-phone-add"_s));
    EXPECT_TRUE(find(u"approver-empty"_s));
    picture(u"section-empty-dark"_s, AppearanceMode::dark);

    overviewStatus = 500;
    // Asks for a second load after one that worked, so the error row has to take over from rows
    // already on screen.
    container->read(securityOverviewProvider.notifier()).reload();
    ASSERT_TRUE(
        waitUntil([this] { return find(u"security-error"_s) != nullptr; }, u"find(security-error) != nullptr"_s));
    settle();
    picture(u"section-error-light"_s, AppearanceMode::light);
    EXPECT_TRUE(warnings->all().isEmpty()) << warnings->all().join(u'\n').toStdString();
}

TEST_F(Render, TheEntryBlockIsARowOnTheHubAndInTheIndex)
{
    ASSERT_TRUE(show(kEntries, QSize(640, 300)));
    QList<QQuickItem *> rows;
    // All three blocks contain a row named "security-entry-row". Finding the block first and
    // searching inside it ties each row to its own block; a search from the page could return the
    // same row three times.
    for (const QString &name : {u"hub"_s, u"index"_s, u"index-plain"_s}) {
        QQuickItem *block = find(name);
        ASSERT_TRUE(block);
        QQuickItem *row = findIn(block, u"security-entry-row"_s);
        ASSERT_TRUE(row) << name.toStdString();
        rows << row;
    }
    // The placement picks the kind: "onHub" gives a row that navigates, "inIndex" one that can be
    // selected. The selection follows hostSelected, which only the second block sets, so the third
    // stays unselected.
    EXPECT_EQ(rows.at(0)->property("kind").toInt(), int(ds::KorvoRowKind::navigate));
    EXPECT_FALSE(rows.at(0)->property("selected").toBool());
    EXPECT_EQ(rows.at(1)->property("kind").toInt(), int(ds::KorvoRowKind::select));
    EXPECT_TRUE(rows.at(1)->property("selected").toBool());
    EXPECT_FALSE(rows.at(2)->property("selected").toBool());
    EXPECT_DOUBLE_EQ(rows.at(1)->property("leadingWidth").toDouble(), 8.5 * 4);
    EXPECT_EQ(rows.at(1)->property("title").toString(), u"Sign-in & verification"_s);
    picture(u"entry-rows-dark"_s, AppearanceMode::dark);
    picture(u"entry-rows-light"_s, AppearanceMode::light);

    // A tap runs the host's open action.
    QSignalSpy opened(find(u"hub"_s), SIGNAL(openRequested()));
    // Raises the row's signal by name, without a mouse event. The handlers run within this call,
    // so the spy can be read on the next line without waiting.
    QMetaObject::invokeMethod(rows.at(0), "activated");
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(warnings->all().isEmpty()) << warnings->all().join(u'\n').toStdString();
}

TEST_F(Render, ThePasskeySheetOpensThroughTheModalHost)
{
    ASSERT_TRUE(show(kPage, QSize(1040, 760)));
    // The overview arrives from the fake server; on a busy machine that takes longer than show() waits.
    ASSERT_TRUE(waitUntil([this] { return container->read(securityOverviewProvider).hasValue(); },
                          u"container->read(securityOverviewProvider).hasValue()"_s));
    // The id is read from the loaded overview, so the test doesn't depend on how the fake user
    // makes its ids.
    const QString id = container->read(securityOverviewProvider).value().passkeys.first().id;
    ASSERT_TRUE(waitUntil([&] { return find(u"passkey-"_s + id) != nullptr; }, u"find(passkey- + id) != nullptr"_s));
    // Climbs from the row to the nearest ancestor that has a "model" property, which is the card's
    // body. property() returns an invalid value for a name the item lacks, and the loop also ends
    // when there are no parents left.
    auto *body = find(u"passkey-"_s + id)->parentItem();
    while (body && !body->property("model").isValid())
        body = body->parentItem();
    ASSERT_TRUE(body);
    // Gives null if the property holds another type, so the assertion below also catches a climb
    // that stopped at the wrong item.
    auto *card = body->property("model").value<PasskeysBodyModel *>();
    ASSERT_TRUE(card);
    // The body goes along as the item the sheet is opened from; the card tests pass nullptr
    // because they have no window.
    card->activate(u"passkey-"_s + id, body);
    ASSERT_TRUE(waitUntil([this] { return !modal::ModalHost::of(qml.shown())->routes().isEmpty(); },
                          u"!modal::ModalHost::of(qml.shown())->routes().isEmpty()"_s));
    settle();
    // Searched from the window's content item, since the sheet isn't a child of the page.
    QQuickItem *sheet = findIn(qml.window->contentItem(), u"passkey-sheet"_s);
    ASSERT_TRUE(sheet);
    auto *model = sheet->property("model").value<PasskeySheetModel *>();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->title(), u"Work laptop"_s);
    EXPECT_EQ(model->name(), u"Work laptop"_s);
    picture(u"passkey-sheet-dark"_s, AppearanceMode::dark);
    picture(u"passkey-sheet-light"_s, AppearanceMode::light);
    // The first sheet has to be gone before the second opening, or the later search for
    // "passkey-sheet" could find the old one and pass at once.
    modal::ModalHost::of(qml.shown())->routes().first()->dismiss();
    settle();

    // On a compact window it is a bottom sheet.
    qml.window->resize(QSize(420, 760));
    // The page's size is set separately from the window's, so both are changed to bring the whole
    // layout to the compact width.
    qml.shown()->setSize(QSize(420, 760));
    card->activate(u"passkey-"_s + id, body);
    ASSERT_TRUE(waitUntil([this] { return findIn(qml.window->contentItem(), u"passkey-sheet"_s) != nullptr; },
                          u"findIn(qml.window->contentItem(), passkey-sheet) != nullptr"_s));
    picture(u"passkey-sheet-compact-dark"_s, AppearanceMode::dark);
    modal::ModalHost::of(qml.shown())->routes().first()->dismiss();
    settle();
    EXPECT_TRUE(warnings->all().isEmpty()) << warnings->all().join(u'\n').toStdString();
}

// Each face of the section's cards, as a picture with the pointer off every
// control: the first load, its failure, the overview and an empty one.
TEST_F(Render, TheFacesOfTheCards)
{
    // Parks the pointer near the bottom left corner, at (2, 558) in a window 560 high, and settles
    // so that a hover left by the click below has faded before the picture.
    const auto facePicture = [this](const QString &name) {
        QTest::mouseMove(qml.window.get(), QPoint(2, qml.window->height() - 2));
        settle();
        qml.picture(u"security-faces"_s, name, AppearanceMode::light);
    };
    // The failure is chosen and the answers are held before the page is shown, so the first load
    // stays open for the loading picture and then turns into the error.
    overviewStatus = 500;
    server.setHoldAnswers(true);
    ASSERT_TRUE(show(kPage, QSize(1040, 560)));
    ASSERT_TRUE(waitUntil([this] { return find(u"security-loading"_s) != nullptr; }, u"loading rows"_s));
    facePicture(u"loading"_s);

    // Holding is switched off before the held answers are released, so requests made from then on
    // are answered straight away.
    server.setHoldAnswers(false);
    server.releaseHeld();
    ASSERT_TRUE(waitUntil([this] { return find(u"security-error"_s) != nullptr; }, u"error rows"_s));
    EXPECT_FALSE(find(u"security-loading"_s));
    facePicture(u"failed"_s);

    // The status has to be good before the click, because the click sends the reload at once.
    overviewStatus = 200;
    // A real click through the window, so the row's own input handling is tested along with the
    // reload.
    qml.click(find(u"security-error"_s));
    ASSERT_TRUE(waitUntil([this] { return find(u"approver-dev_pixel8"_s) != nullptr; }, u"the overview"_s));
    EXPECT_FALSE(find(u"security-error"_s));
    facePicture(u"ready"_s);

    // The status is still 200 here, so the reload succeeds and shows the empty rows, not the
    // error.
    overview = {};
    container->read(securityOverviewProvider.notifier()).reload();
    ASSERT_TRUE(waitUntil([this] { return find(u"passkeys-empty"_s) != nullptr; }, u"an empty overview"_s));
    facePicture(u"empty"_s);
    EXPECT_TRUE(warnings->all().isEmpty()) << warnings->all().join(u'\n').toStdString();
}

} // namespace

// The section's QML in a window under the offscreen platform: every block
// and sheet loads without a QML warning, the entry block takes the form its
// host asks for, and pictures of the section page (dark, light and the
// demo), the entry rows and the passkey sheet.
#include "securityuifixture.h"

#include "core/modal/modalhost.h"
#include "core/viewmodel/containerscope.h"
#include "design_system/fonts/korvofonts.h"
#include "design_system/motion/korvomotionsettings.h"
#include "design_system/theme/fernlo.h"
#include "features/security/ui/passkeysbodymodel.h"
#include "features/security/ui/passkeysheetmodels.h"

#include "security/fakesecurityuser.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>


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

QStringList warnings;

void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << message;
}

class Render : public SecurityUiFixture {
protected:
    void SetUp() override
    {
        SecurityUiFixture::SetUp();
        ASSERT_TRUE(ds::registerDesignSystemFonts());
        realModals = true;
        sites = {Site{u"North Plant"_s, u"plant-7"_s}};
        overview = FakeSecurityUser::demo(u"plant-7"_s, u"a•••@plant.example"_s, clock.nowUtc())
                       .overviewJson(u"dev_this_pc"_s);
        makeContainer();
        engine.addImportPath(u"qrc:/qt/qml"_s);
        attachContainer(&engine, container.get());
        motion = new ds::KorvoMotionSettings(&engine);
        ds::KorvoMotionSettings::install(&engine, motion);
        motion->setReduceMotion(true);
        warnings.clear();
        previous = qInstallMessageHandler(collect);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previous);
        item.reset();
        window.reset();
        SecurityUiFixture::TearDown();
    }

    QQuickItem *show(const char *source, QSize size)
    {
        QQmlComponent component(&engine);
        component.setData(QByteArray(source), QUrl(u"qrc:/security-test/Page.qml"_s));
        item.reset(qobject_cast<QQuickItem *>(component.create()));
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        window = std::make_unique<QQuickWindow>();
        window->resize(size);
        item->setParentItem(window->contentItem());
        item->setSize(size);
        window->show();
        settle();
        return item.get();
    }
    void settle()
    {
        spinUntil([] { return false; }, 150);
    }
    // The item named `name` in the visual tree (repeated rows included).
    [[nodiscard]] QQuickItem *find(const QString &name) const { return findIn(item.get(), name); }
    static QQuickItem *findIn(QQuickItem *root, const QString &name)
    {
        if (!root)
            return nullptr;
        if (root->objectName() == name)
            return root;
        for (QQuickItem *child : root->childItems()) {
            if (QQuickItem *found = findIn(child, name))
                return found;
        }
        return nullptr;
    }
    // Writes the window as <name>.png under the build's test-tmp/security-ui.
    void picture(const QString &name, AppearanceMode mode)
    {
        const QString dir = qEnvironmentVariable("KORVO_TEST_TMP", QDir::tempPath()) + u"/security-ui"_s;
        ASSERT_TRUE(QDir().mkpath(dir));
        ds::Fernlo::of(item.get())->setAppearance(mode);
        settle();
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(u"%1/%2.png"_s.arg(dir, name)));
    }

    QQmlEngine engine;
    ds::KorvoMotionSettings *motion = nullptr;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> item;
    QtMessageHandler previous = nullptr;
};

TEST_F(Render, TheSectionPageShowsEveryCardFromTheOverview)
{
    ASSERT_TRUE(show(kPage, QSize(1040, 760)));
    ASSERT_TRUE(spinUntil([this] { return find(u"approver-dev_pixel8"_s) != nullptr; }));
    settle();
    // On its page the entry block is the Passkeys card.
    EXPECT_TRUE(find(u"passkey-"_s + container->read(securityOverviewProvider).value().passkeys.first().id));
    EXPECT_FALSE(find(u"security-entry-row"_s));
    EXPECT_TRUE(find(u"approver-removed-dev_old_ipad"_s));
    EXPECT_TRUE(find(u"security-phone-change"_s));
    EXPECT_TRUE(find(u"security-email"_s));
    EXPECT_TRUE(find(u"security-passkey-login"_s));
    picture(u"section-dark"_s, AppearanceMode::dark);
    picture(u"section-light"_s, AppearanceMode::light);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();

    setDemo(true);
    settle();
    EXPECT_TRUE(find(u"passkeys-demo"_s));
    picture(u"section-demo-light"_s, AppearanceMode::light);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

TEST_F(Render, EmptyAndFailedOverviewsDrawTheirRows)
{
    overview = {};
    ASSERT_TRUE(show(kPage, QSize(1040, 520)));
    ASSERT_TRUE(spinUntil([this] { return find(u"passkeys-empty"_s) != nullptr; }));
    EXPECT_TRUE(find(u"security-phone-add"_s));
    EXPECT_TRUE(find(u"approver-empty"_s));
    picture(u"section-empty-dark"_s, AppearanceMode::dark);

    overviewStatus = 500;
    container->read(securityOverviewProvider.notifier()).reload();
    ASSERT_TRUE(spinUntil([this] { return find(u"security-error"_s) != nullptr; }));
    settle();
    picture(u"section-error-light"_s, AppearanceMode::light);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

TEST_F(Render, TheEntryBlockIsARowOnTheHubAndInTheIndex)
{
    ASSERT_TRUE(show(kEntries, QSize(640, 300)));
    QList<QQuickItem *> rows;
    for (const QString &name : {u"hub"_s, u"index"_s, u"index-plain"_s}) {
        QQuickItem *block = find(name);
        ASSERT_TRUE(block);
        QQuickItem *row = findIn(block, u"security-entry-row"_s);
        ASSERT_TRUE(row) << name.toStdString();
        rows << row;
    }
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
    QMetaObject::invokeMethod(rows.at(0), "activated");
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

TEST_F(Render, ThePasskeySheetOpensThroughTheModalHost)
{
    ASSERT_TRUE(show(kPage, QSize(1040, 760)));
    // The overview comes from the fake backend, later than one settle on a busy machine.
    ASSERT_TRUE(spinUntil([this] { return container->read(securityOverviewProvider).hasValue(); }));
    const QString id = container->read(securityOverviewProvider).value().passkeys.first().id;
    ASSERT_TRUE(spinUntil([&] { return find(u"passkey-"_s + id) != nullptr; }));
    auto *body = find(u"passkey-"_s + id)->parentItem();
    while (body && !body->property("model").isValid())
        body = body->parentItem();
    ASSERT_TRUE(body);
    auto *card = body->property("model").value<PasskeysBodyModel *>();
    ASSERT_TRUE(card);
    card->activate(u"passkey-"_s + id, body);
    ASSERT_TRUE(spinUntil([this] {
        return !modal::ModalHost::of(item.get())->routes().isEmpty();
    }));
    settle();
    QQuickItem *sheet = findIn(window->contentItem(), u"passkey-sheet"_s);
    ASSERT_TRUE(sheet);
    auto *model = sheet->property("model").value<PasskeySheetModel *>();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->title(), u"Work laptop"_s);
    EXPECT_EQ(model->name(), u"Work laptop"_s);
    picture(u"passkey-sheet-dark"_s, AppearanceMode::dark);
    picture(u"passkey-sheet-light"_s, AppearanceMode::light);
    modal::ModalHost::of(item.get())->routes().first()->dismiss();
    settle();

    // On a compact window it is a bottom sheet.
    window->resize(QSize(420, 760));
    item->setSize(QSize(420, 760));
    card->activate(u"passkey-"_s + id, body);
    ASSERT_TRUE(spinUntil([this] { return findIn(window->contentItem(), u"passkey-sheet"_s) != nullptr; }));
    picture(u"passkey-sheet-compact-dark"_s, AppearanceMode::dark);
    modal::ModalHost::of(item.get())->routes().first()->dismiss();
    settle();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

} // namespace

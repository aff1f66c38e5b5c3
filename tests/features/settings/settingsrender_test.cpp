// The settings screen drawn offscreen with the test sections: the hub, a
// section page and the two panes, in the dark and light appearances, with
// the placement each custom block is told.
#include "settingstestsections.h"

#include "ui/viewmodel/containerscope.h"
#include "design_system/fonts/korvofonts.h"
#include "design_system/motion/korvomotionsettings.h"
#include "design_system/theme/fernlo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>


using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::ds::AppearanceMode;

namespace {

// QML warnings of the screens: a broken binding fails the test.
QStringList &qmlWarnings()
{
    static QStringList list;
    return list;
}

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg && message.contains(u"qrc:/"_s))
        qmlWarnings().append(message);
}

QList<QQuickItem *> findAll(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    if (!root)
        return found;
    if (root->objectName() == name)
        found.append(root);
    for (QQuickItem *child : root->childItems())
        found.append(findAll(child, name));
    return found;
}

class SettingsRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ds::registerDesignSystemFonts()); }

    SettingsRender()
    {
        engine.addImportPath(u"qrc:/qt/qml"_s);
        attachContainer(&engine, &container);
        auto *motion = new ds::KorvoMotionSettings(&engine);
        motion->setReduceMotion(true);
        ds::KorvoMotionSettings::install(&engine, motion);
        qmlWarnings().clear();
        m_previousHandler = qInstallMessageHandler(collectWarnings);
    }
    ~SettingsRender() override
    {
        screen.reset();
        window.reset();
        qInstallMessageHandler(m_previousHandler);
        EXPECT_EQ(qmlWarnings(), QStringList());
    }

    // Shows the settings screen for the route's arguments at `size`.
    void show(QSize size, const QVariantMap &arguments, AppearanceMode mode)
    {
        screen.reset();
        window = std::make_unique<QQuickWindow>();
        window->resize(size);
        QQmlComponent component(&engine, QUrl(u"qrc:/qt/qml/Korvo/Settings/SettingsScreen.qml"_s));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        screen.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(arguments)));
        ASSERT_TRUE(screen) << component.errorString().toStdString();
        ds::Fernlo::of(screen.get())->setAppearance(mode);
        screen->setParentItem(window->contentItem());
        screen->setSize(size);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    [[nodiscard]] QStringList texts(const QString &name) const
    {
        QStringList values;
        for (QQuickItem *item : findAll(screen.get(), name))
            values.append(item->property(name == u"test-block-row"_s ? "value" : "text").toString());
        return values;
    }

    void save(const QString &name, AppearanceMode mode)
    {
        const QString dir = qEnvironmentVariable("KORVO_TEST_TMP", QDir::tempPath()) + u"/settings-renders"_s;
        ASSERT_TRUE(QDir().mkpath(dir));
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(u"%1/%2-%3.png"_s.arg(dir, name, mode == AppearanceMode::dark ? u"dark"_s : u"light"_s)));
    }

    ProviderContainer container;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> screen;
    QtMessageHandler m_previousHandler = nullptr;
};

} // namespace

TEST_F(SettingsRender, HubSectionPageAndPanesTellEachBlockWhereItIs)
{
    for (const AppearanceMode mode : {AppearanceMode::dark, AppearanceMode::light}) {
        SCOPED_TRACE(static_cast<int>(mode));

        show(QSize(480, 900), {}, mode);
        // The identity block and the quick block (the quick section's first block) on the hub.
        EXPECT_EQ(texts(u"test-block-row"_s), (QStringList{u"onHub"_s, u"onHub"_s}));
        EXPECT_EQ(texts(u"test-block-attached"_s), (QStringList{u"onHub"_s, u"onHub"_s}));
        // The quick section has two blocks: its card gets the extra row as its last row.
        QList<QQuickItem *> allRows;
        for (QQuickItem *row : findAll(screen.get(), u"settings-all-row"_s)) {
            if (row->isVisible())
                allRows.append(row);
        }
        ASSERT_EQ(allRows.size(), 1);
        EXPECT_EQ(allRows.first()->property("title").toString(), u"All appearance settings"_s);
        const QQuickItem *quickRow = findAll(screen.get(), u"test-block-row"_s).last();
        EXPECT_EQ(allRows.first()->mapToScene({}).x(), quickRow->mapToScene({}).x()) << "inside the block's card";
        save(u"hub"_s, mode);

        show(QSize(480, 900), {{u"sectionId"_s, u"security"_s}}, mode);
        EXPECT_EQ(texts(u"test-block-row"_s), QStringList{u"onPage"_s});
        EXPECT_EQ(texts(u"test-block-attached"_s), QStringList{u"onPage"_s}) << "a page has no host";
        EXPECT_EQ(texts(u"test-block-note"_s).size(), 1);
        EXPECT_EQ(findAll(screen.get(), u"settings-back-link"_s).first()->isVisible(), true);
        save(u"section"_s, mode);

        show(QSize(1300, 800), {{u"sectionId"_s, u"security"_s}}, mode);
        EXPECT_EQ(texts(u"test-block-row"_s), (QStringList{u"inIndex · selected"_s, u"onPage"_s}));
        EXPECT_FALSE(findAll(screen.get(), u"settings-back-link"_s).first()->isVisible());
        save(u"panes"_s, mode);
    }

    show(QSize(1000, 700), {{u"sectionId"_s, u"notifications"_s}, {u"childId"_s, u"contact-methods"_s}},
         AppearanceMode::dark);
    save(u"panes-child"_s, AppearanceMode::dark);
    show(QSize(480, 700), {{u"sectionId"_s, u"notifications"_s}, {u"backToTitle"_s, u"Devices"_s}},
         AppearanceMode::light);
    save(u"section-back-to"_s, AppearanceMode::light);
}

// The settings screen inside the running app: the router hands it the
// section of "/settings/<id>", its back link pops to the hub, and a hub row
// opens its section.
#include "../shell/shellfixture.h"

#include "ui/viewmodel/containerscope.h"
#include "design_system/fonts/korvofonts.h"
#include "features/settings/state/reducemotion.h"
#include "features/shell/state/approuterprovider.h"
#include "routing/approuter.h"
#include "routing/ui/routerview.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>


using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

QQuickItem *findShown(QQuickItem *root, const QString &name)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findShown(child, name))
            return found;
    }
    return nullptr;
}

class SettingsRouteScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ds::registerDesignSystemFonts());
        // Pages enter and leave at once: clicks land where the picture is.
        app.container->read(reduceMotionProvider.notifier()).isEnabled(true);
        engine.addImportPath(u"qrc:/qt/qml"_s);
        attachContainer(&engine, app.container.get());
        router = app.container->read(appRouterProvider);
        routing::RouterView::attachRouter(&engine, router.get());
        window = std::make_unique<QQuickWindow>();
        window->resize(700, 800);
        QQmlComponent component(&engine, QUrl(u"qrc:/qt/qml/Korvo/App/qml/KorvoApp.qml"_s));
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        root->setParentItem(window->contentItem());
        root->setSize(QSizeF(700, 800));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        root.reset();
        window.reset();
    }
    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            runPendingTurns();
            QCoreApplication::processEvents();
        }
        app.clock.advance(1000); // route transitions end
        QCoreApplication::processEvents();
    }
    [[nodiscard]] QQuickItem *shown(const QString &name) const { return findShown(window->contentItem(), name); }
    void click(const QString &name)
    {
        QQuickItem *item = shown(name);
        ASSERT_TRUE(item) << name.toStdString();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
        settle();
    }

    korvo::testing::SignedInApp app;
    std::shared_ptr<routing::AppRouter> router;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> root;
};

} // namespace

TEST_F(SettingsRouteScreen, SectionPageFromTheRouteBackLinkPopsAndHubRowsOpenSections)
{
    router->go(u"/settings"_s);
    router->push(u"/settings/security"_s);
    settle();
    QQuickItem *title = shown(u"settings-header-title"_s);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("text").toString(), u"Sign-in & verification"_s);

    click(u"settings-back-link"_s);
    EXPECT_EQ(router->location(), u"/settings"_s);
    ASSERT_TRUE(shown(u"settings-hub"_s));

    click(u"settings-row-notifications"_s);
    EXPECT_EQ(router->location(), u"/settings/notifications"_s);
}

#include "modalfixture.h"

#include "design_system/fonts/korvofonts.h"
#include "modalhost.h"

#include <QTest>


using namespace Qt::StringLiterals;

namespace korvo::modal::test {

namespace {

const QString kImports = u"import QtQuick\nimport Korvo.DesignSystem\nimport Korvo.Modal\n"_s;

QQuickItem *findIn(QQuickItem *root, const QString &name)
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

} // namespace

void ModalFixture::SetUpTestSuite() { ds::registerDesignSystemFonts(); }

ModalFixture::ModalFixture()
{
    engine.addImportPath(u"qrc:/qt/qml"_s); // Qt 6.4 does not search it by itself
    motion = new ds::KorvoMotionSettings(nullptr);
    motion->setReduceMotion(true);
    ds::KorvoMotionSettings::install(&engine, motion);
}

ModalFixture::~ModalFixture()
{
    shell.reset(); // items go before the window that shows them
    window.reset();
    settle();
}

void ModalFixture::showShell(QSize size, const QString &extra)
{
    shell.reset();
    window = std::make_unique<QQuickWindow>();
    window->resize(size);
    QQmlComponent shellComponent(&engine);
    shellComponent.setData((kImports + uR"(
Rectangle {
    id: root
    property int shellClicks: 0
    property var result: "unset"
    color: Fernlo.scaffoldBackground
    MouseArea { objectName: "shell"; anchors.fill: parent; onClicked: root.shellClicks++ }
    Item {
        x: 20; y: 20; width: 200; height: 200
        Item { id: branch; objectName: "branch"; x: 10; y: 10; width: 50; height: 50 }
    }
    ModalHost { objectName: "host"; anchors.fill: parent }
)"_s + extra + u"\n}\n"_s)
                               .toUtf8(),
                           QUrl(u"qrc:/test/shell.qml"_s));
    ASSERT_TRUE(shellComponent.isReady()) << shellComponent.errorString().toStdString();
    shell.reset(qobject_cast<QQuickItem *>(shellComponent.create(engine.rootContext())));
    ASSERT_TRUE(shell);
    shell->setParentItem(window->contentItem());
    shell->setSize(size);
    window->show();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    (void)QTest::qWaitForWindowActive(window.get());
}

QQmlComponent *ModalFixture::component(const QString &body)
{
    auto owned = std::make_unique<QQmlComponent>(&engine);
    owned->setData((kImports + body).toUtf8(), QUrl(u"qrc:/test/content.qml"_s));
    EXPECT_TRUE(owned->isReady()) << owned->errorString().toStdString();
    m_components.push_back(std::move(owned));
    return m_components.back().get();
}

QQuickItem *ModalFixture::branch() const { return findIn(shell.get(), u"branch"_s); }

QList<KorvoModalRoute *> ModalFixture::routes() const
{
    ModalHost *host = ModalHost::of(branch());
    return host ? host->routes() : QList<KorvoModalRoute *>{};
}

QQuickItem *ModalFixture::item(const QString &name) const
{
    return window ? findIn(window->contentItem(), name) : nullptr;
}

bool ModalFixture::shown(const QQuickItem *item)
{
    return item && item->window() && item->isVisible() && item->width() > 0 && item->height() > 0;
}

QRectF ModalFixture::sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

void ModalFixture::click(const QQuickItem *target)
{
    ASSERT_TRUE(target);
    clickAt(sceneRect(target).center());
}

void ModalFixture::clickAt(QPointF scenePoint)
{
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, scenePoint.toPoint());
    settle();
}

void ModalFixture::key(int key, const QString &text)
{
    if (text.size() == 1)
        QTest::keyClick(window.get(), text.at(0).toLatin1());
    else
        QTest::keyClick(window.get(), Qt::Key(key));
    settle();
}

void ModalFixture::settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace korvo::modal::test

/*
 * Builds QML components for the modal tests and sends mouse and key events to the fixture's
 * window, settling after each event so that the work it queued has run before the caller looks.
 */
#include "modalfixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace korvo::modal::test {

QQmlComponent *ModalFixture::component(const QString &body)
{
    auto owned = std::make_unique<QQmlComponent>(&qml.engine);
    owned->setData((u"import QtQuick\nimport Korvo.DesignSystem\nimport Korvo.Modal\n"_s + body).toUtf8(),
                   QUrl(u"qrc:/test/content.qml"_s));
    EXPECT_TRUE(owned->isReady()) << owned->errorString().toStdString();
    // The fixture owns the component, and the caller gets a plain pointer.
    m_components.push_back(std::move(owned));
    return m_components.back().get();
}

bool ModalFixture::shown(const QQuickItem *item)
{
    return item && item->window() && item->isVisible() && item->width() > 0 && item->height() > 0;
}

QRectF ModalFixture::sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

void ModalFixture::clickAt(QPointF scenePoint)
{
    QTest::mouseClick(qml.window.get(), Qt::LeftButton, {}, scenePoint.toPoint());
    settle();
}

void ModalFixture::key(int key, const QString &text)
{
    // One character is typed as text; with any other length the key code is sent and the text is
    // ignored.
    if (text.size() == 1)
        QTest::keyClick(qml.window.get(), text.at(0).toLatin1());
    else
        QTest::keyClick(qml.window.get(), Qt::Key(key));
    settle();
}

} // namespace korvo::modal::test

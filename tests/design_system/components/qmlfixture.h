#pragma once

#include "design_system/motion/korvomotionsettings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace korvo::ds::test {

// A QML engine with the design-system module, motion settings the test
// controls (the desktop's setting is left out) and a window to put items in.
class QmlFixture {
public:
    QmlFixture();
    ~QmlFixture();

    // Creates `qml` (a whole document) as a child of the window's content item.
    // The returned item lives as long as the fixture. Fails the test on errors.
    QQuickItem *create(const QString &qml, const QVariantMap &properties = {});
    template<typename T>
    T *find(QQuickItem *root, const QString &objectName)
    {
        return root->findChild<T *>(objectName);
    }

    QQmlEngine engine;
    KorvoMotionSettings *motion = nullptr;
    QQuickWindow window;

private:
    std::vector<std::unique_ptr<QObject>> m_roots;
};

} // namespace korvo::ds::test

#pragma once

#include "korvomodalroute.h"

#include "modal/modalshell.h"
#include "qml/delaytimerson.h"
#include "qml/qmlfixture.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>

#include <memory>

namespace korvo::modal::test {

// A shown window with the shared modal shell (testing/modal), the modal and
// design-system modules, fonts, and animations off so modals open and close
// at once.
class ModalFixture : public ::testing::Test
{
protected:
    // Replaces the window with a new one holding the shell at `size`; `extra`
    // is QML added inside the shell's root (helper functions, components).
    void showShell(QSize size, const QString &extra = {}) { ASSERT_TRUE(m_shell.show(size, extra)); }
    // A component made from a QML document that imports QtQuick, the design
    // system and Korvo.Modal; it lives as long as the fixture.
    QQmlComponent *component(const QString &body);

    [[nodiscard]] QQuickItem *shell() const { return qml.shown(); }
    [[nodiscard]] QQuickItem *branch() const { return m_shell.branch(); }
    [[nodiscard]] QList<KorvoModalRoute *> routes() const { return m_shell.routes(); }
    // The first item named `name` in the window's visual tree (popups included).
    [[nodiscard]] QQuickItem *item(const QString &name) const { return qml.item(name); }
    // `item` lies in the window and is visible all the way up.
    [[nodiscard]] static bool shown(const QQuickItem *item);
    [[nodiscard]] static QRectF sceneRect(const QQuickItem *item);

    void click(const QQuickItem *target) { qml.click(target); }
    void clickAt(QPointF scenePoint);
    void key(int key, const QString &text = {});
    // Lets queued work (deleteLater, polish) run.
    void settle() { qml.settle(); }

    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    // Tooltips show after half a second of hover on this clock.
    korvo::testing::VirtualClock delays;
    korvo::testing::DelayTimersOn delayTimers{delays};

private:
    korvo::testing::ModalShell m_shell{qml};
    std::vector<std::unique_ptr<QQmlComponent>> m_components;
};

} // namespace korvo::modal::test

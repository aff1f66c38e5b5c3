#pragma once

#include "design_system/motion/korvomotionsettings.h"
#include "korvomodalroute.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace korvo::modal::test {

// A shown window with a small shell (a full-window MouseArea counting
// clicks, an item "branch" deep inside it, a ModalHost above), the modal
// and design-system modules, fonts, and animations off so modals open and
// close at once.
class ModalFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite();

    // Replaces the window's content with the shell at `size`; `extra` is
    // QML added inside the shell's root (helper functions, components).
    void showShell(QSize size, const QString &extra = {});
    // A component made from a QML document that imports QtQuick, the design
    // system and Korvo.Modal; it lives as long as the fixture.
    QQmlComponent *component(const QString &body);

    [[nodiscard]] QQuickItem *branch() const;
    [[nodiscard]] QList<KorvoModalRoute *> routes() const;
    // The first item named `name` in the window's visual tree (popups included).
    [[nodiscard]] QQuickItem *item(const QString &name) const;
    // `item` lies in the window and is visible all the way up.
    [[nodiscard]] static bool shown(const QQuickItem *item);
    [[nodiscard]] static QRectF sceneRect(const QQuickItem *item);

    void click(const QQuickItem *target);
    void clickAt(QPointF scenePoint);
    void key(int key, const QString &text = {});
    // Lets queued work (deleteLater, polish) run.
    void settle();

    QQmlEngine engine;
    ds::KorvoMotionSettings *motion = nullptr;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> shell;

    ModalFixture();
    ~ModalFixture() override;

private:
    std::vector<std::unique_ptr<QQmlComponent>> m_components;
};

} // namespace korvo::modal::test

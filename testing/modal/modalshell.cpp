/*
 * Builds the test page from QML source, shows it through the fixture and waits for its window to
 * become active. `branch` and `routes` search the page currently shown on each call instead of
 * keeping pointers, so `show` has to come first.
 */
#include "modal/modalshell.h"

#include "modalhost.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace Qt::StringLiterals;

namespace korvo::testing {

QQuickItem *ModalShell::show(QSize size, const QString &extra)
{
    // `extra` follows the ModalHost inside the root, so it can use the ids `root` and `branch`,
    // and visible items in it are stacked above the host. The line break before the closing brace
    // keeps a trailing "//" comment in `extra` from swallowing it.
    const QString qml = uR"(import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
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
)"_s + extra + u"\n}\n"_s;
    QQuickItem *shell = m_qml.showSource(qml.toUtf8(), size, {}, QUrl(u"qrc:/test/shell.qml"_s));
    if (!shell)
        return nullptr;
    // The result of the wait is dropped: a window that does not become active in time fails
    // nothing here.
    m_qml.window->requestActivate();
    (void)QTest::qWaitForWindowActive(m_qml.window.get());
    return shell;
}

QQuickItem *ModalShell::branch() const
{
    return QmlFixture::itemIn(m_qml.shown(), u"branch"_s);
}

QList<modal::KorvoModalRoute *> ModalShell::routes() const
{
    // Found from the branch, the way a modal opened there finds it; without a host the list is
    // empty.
    modal::ModalHost *host = modal::ModalHost::of(branch());
    return host ? host->routes() : QList<modal::KorvoModalRoute *>{};
}

} // namespace korvo::testing

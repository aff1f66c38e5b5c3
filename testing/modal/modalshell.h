#pragma once
// A window's content as the app's root view has it for modals: a page with
// an item "branch" inside and a ModalHost above it, so what a test opens
// from the branch lands in that host. A MouseArea "shell" over the whole
// page counts the clicks that reach the page (`shellClicks`); `result` is a
// property QML callers may write their answer to.

#include "qml/qmlfixture.h"

#include "korvomodalroute.h"

#include <QList>
#include <QSize>
#include <QString>

namespace korvo::testing {

class ModalShell {
public:
    explicit ModalShell(QmlFixture &qml)
        : m_qml(qml)
    {
    }

    // Shows the shell in a new active window of `size`; `extra` is QML put
    // inside its root (helper functions, components).
    QQuickItem *show(QSize size, const QString &extra = {});
    [[nodiscard]] QQuickItem *branch() const;
    // The routes of the branch's host, oldest first.
    [[nodiscard]] QList<modal::KorvoModalRoute *> routes() const;

private:
    QmlFixture &m_qml;
};

} // namespace korvo::testing

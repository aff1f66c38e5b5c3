#pragma once

#include "design_system/components/panels/panelchromefit.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::ds {

class PanelTitleBarScope;

// What PanelTitleBarScope.form reads for an item: the bar form of the
// nearest enclosing chrome (`present` false and form none without one). It
// follows the scope's formChanged, which fires only on a real change, and
// looks the scope up again when the item moves to another parent.
class PanelTitleBarScopeAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool present READ present NOTIFY formChanged)
    Q_PROPERTY(korvo::ds::PanelTitleBarFormNs::PanelTitleBarForm form READ form NOTIFY formChanged)
public:
    explicit PanelTitleBarScopeAttached(QObject *parent);
    [[nodiscard]] bool present() const;
    [[nodiscard]] PanelTitleBarForm form() const;

Q_SIGNALS:
    void formChanged();

private:
    void rebind();

    QPointer<PanelTitleBarScope> m_scope;
    QMetaObject::Connection m_connection;
};

// The chrome's body slot: tells what is inside it which bar form the chrome
// chose, and sizes its children to itself. Placed by PanelChrome only.
// (Qt Quick has no inherited scopes; an ancestor walk from the attached
// object stands in for one, and a signal for the dependency.)
class PanelTitleBarScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(korvo::ds::PanelTitleBarScopeAttached)
    Q_PROPERTY(korvo::ds::PanelTitleBarFormNs::PanelTitleBarForm form READ form WRITE setForm NOTIFY formChanged)
    // The tallest child's implicit height (what an unbounded chrome gives it).
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY contentHeightChanged)
public:
    explicit PanelTitleBarScope(QQuickItem *parent = nullptr);

    [[nodiscard]] PanelTitleBarForm form() const { return m_form; }
    void setForm(PanelTitleBarForm form);
    [[nodiscard]] double contentHeight() const;

    // The form of the nearest scope strictly above `context` (or at it), or none.
    [[nodiscard]] static std::optional<PanelTitleBarForm> maybeOf(const QQuickItem *context);
    [[nodiscard]] static PanelTitleBarScope *nearest(const QQuickItem *context);
    static PanelTitleBarScopeAttached *qmlAttachedProperties(QObject *object);

Q_SIGNALS:
    void formChanged();
    void contentHeightChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void fillChildren();

    PanelTitleBarForm m_form = PanelTitleBarForm::none;
};

// Makes the panels of a group of board cells reserve the same title height:
// a standard bar below it is at least `lines` title lines high. It lays
// nothing out (its children size themselves) and never notifies readers.
class PanelTitleReserve : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int lines READ lines WRITE setLines)
public:
    explicit PanelTitleReserve(QQuickItem *parent = nullptr);
    [[nodiscard]] int lines() const { return m_lines; }
    void setLines(int lines) { m_lines = lines; }

    // The lines of the nearest reserve above `context`, or none.
    [[nodiscard]] static std::optional<int> maybeOf(const QQuickItem *context);

private:
    int m_lines = 2;
};

} // namespace korvo::ds

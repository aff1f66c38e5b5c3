#pragma once

#include <QObject>
#include <QQuickItem>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace korvo::ds {

// Whether focus should be shown: after keyboard input (the traditional mode)
// but not after pointer input. One per application, following every key and
// pointer press it sees.
class FocusHighlightMode : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FocusHighlight)
    QML_SINGLETON
    Q_PROPERTY(bool keyboard READ keyboard NOTIFY changed)
public:
    [[nodiscard]] static FocusHighlightMode *instance();
    // QML's view of the one instance; the application keeps ownership.
    static FocusHighlightMode *create(QQmlEngine *, QJSEngine *);
    [[nodiscard]] bool keyboard() const { return m_keyboard; }
    void setKeyboard(bool keyboard);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusHighlightMode(QObject *parent);
    bool m_keyboard = true; // desktops start in the keyboard mode
};

// An expanded or collapsed state in words, for the accessible description of
// components that show or hide something: Qt Quick 6.4 has no such state.
[[nodiscard]] QString expandedStateText(bool expanded);

// Radii of four corners; each corner has an x and a y component.
struct CornerRadii
{
    QSizeF topLeft;
    QSizeF topRight;
    QSizeF bottomRight;
    QSizeF bottomLeft;

    friend bool operator==(const CornerRadii &, const CornerRadii &) = default;
};

// The radii with `outset` added to both components of every corner.
[[nodiscard]] CornerRadii inflateRadius(const CornerRadii &radius, double outset);

// The keyboard-focus wrapper of interactive components: focusable while it
// has an action, Enter, Return and Space activate it, and `showRing` is set
// while it has focus in the keyboard highlight mode (a click that focuses it
// shows none). A press on a child takes focus, as a click does in Qt.
// KorvoFocusRing.qml draws the ring.
class KorvoFocusRingItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // An activate action is given; without one the item is not focusable.
    Q_PROPERTY(bool activatable READ activatable WRITE setActivatable NOTIFY activatableChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(double outset READ outset WRITE setOutset NOTIFY outsetChanged)
    Q_PROPERTY(double ringRadius READ ringRadius NOTIFY ringGeometryChanged)
    Q_PROPERTY(bool showRing READ showRing NOTIFY showRingChanged)

public:
    explicit KorvoFocusRingItem(QQuickItem *parent = nullptr);

    [[nodiscard]] bool activatable() const { return m_activatable; }
    void setActivatable(bool on);
    [[nodiscard]] double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    [[nodiscard]] double outset() const { return m_outset; }
    void setOutset(double outset);
    // The ring's corner radius: the child's radius inflated by the outset.
    [[nodiscard]] double ringRadius() const;
    [[nodiscard]] bool showRing() const { return m_showRing; }

Q_SIGNALS:
    void activatableChanged();
    void cornerRadiusChanged();
    void outsetChanged();
    void ringGeometryChanged();
    void showRingChanged();
    // Enter, Return or Space while focused.
    void activated();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool childMouseEventFilter(QQuickItem *item, QEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void updateRing();
    void updateFocusPolicy();

    bool m_activatable = true;
    double m_cornerRadius = 0;
    double m_outset = 2;
    bool m_showRing = false;
};

} // namespace korvo::ds

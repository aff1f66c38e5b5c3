#pragma once
// Ends the press under way in a window as if the pointer had been lifted far
// from everything: every handler and item holding the press sees it end
// outside itself, so nothing takes it for a tap or a click. A long press
// that has done its work uses it, because Qt 6.4's TapHandler tells a tap
// from a hold only by the events' time stamps and keeps its passive grab
// when the item under it is disabled.

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class PressCancel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The platform's press-and-hold interval, in milliseconds.
    Q_PROPERTY(int holdInterval READ holdInterval CONSTANT)

public:
    explicit PressCancel(QObject *parent = nullptr);
    // The next release (or end of touch) in `item`'s window lands outside
    // the window; nothing happens without a window.
    Q_INVOKABLE void cancelPressIn(QQuickItem *item);
    [[nodiscard]] static int holdInterval();
};

} // namespace korvo

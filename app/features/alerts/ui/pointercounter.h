#pragma once
// Counts the pointers held down over its children without taking them: each
// press of a new point says pointerDown(), each release or cancel of a
// counted point pointerUp(). Events pass on untouched.

#include <QQuickItem>
#include <QSet>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class PointerCounter : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit PointerCounter(QQuickItem *parent = nullptr);
    [[nodiscard]] int count() const { return int(m_down.size()); }

Q_SIGNALS:
    void pointerDown();
    void pointerUp();
    void countChanged();

protected:
    bool childMouseEventFilter(QQuickItem *item, QEvent *event) override;

private:
    void see(QEvent *event);

    QSet<int> m_down;
};

} // namespace korvo

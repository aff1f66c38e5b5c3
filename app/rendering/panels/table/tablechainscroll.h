#pragma once
// Hands a vertical drag that runs past the end of the table's rows on to the
// page around the table: the part of the drag that the lists could not take
// moves the nearest enclosing vertical scroll view, clamped to its extent.
// Qt hands a drag over by itself only when it starts at the end; a drag that
// starts mid-list and runs past the end would otherwise stop at the last row
// (Qt 6.4).

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class TableChainScroll : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The vertical lists of the table (Flickables).
    Q_PROPERTY(QList<QObject *> lists READ lists WRITE setLists NOTIFY listsChanged)
public:
    explicit TableChainScroll(QObject *parent = nullptr);

    [[nodiscard]] QList<QObject *> lists() const;
    void setLists(const QList<QObject *> &lists);

    // The nearest vertical scroll view around `item` (not `item` itself), or null.
    [[nodiscard]] static QQuickItem *enclosingVerticalScroller(const QQuickItem *item);
    // Moves `scroller` by `amount` along y, clamped to its extent; whether it moved.
    static bool scrollBy(QQuickItem *scroller, double amount);

Q_SIGNALS:
    void listsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPointer<QQuickItem>> m_lists;
    double m_lastY = 0;
    bool m_delivering = false;
};

} // namespace korvo

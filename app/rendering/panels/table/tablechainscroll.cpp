/*
 * Passes on to an enclosing scroller the part of a vertical drag that an inner list could not use.
 * An event filter on each list remembers the pointer's last position, hands a move to the list
 * itself, and compares how far contentY went with how far the pointer went. The rest goes through
 * scrollBy() to the nearest vertically scrolling ancestor.
 */
#include "rendering/panels/table/tablechainscroll.h"

#include <QEventPoint>
#include <QPointerEvent>

#include <algorithm>
#include <cmath>

namespace korvo {
namespace {

bool tableChainIsFlickable(const QQuickItem *item)
{
    // Tested by class name, as Qt Quick keeps this class in its private headers.
    return item && item->inherits("QQuickFlickable");
}

bool tableChainScrollsVertically(const QQuickItem *item)
{
    // Flickable.flickableDirection: AutoFlickDirection 0, HorizontalFlick 1,
    // VerticalFlick 2, HorizontalAndVerticalFlick 3.
    const int direction = item->property("flickableDirection").toInt();
    if (direction == 2 || direction == 3)
        return true;
    // In automatic mode a Flickable flicks vertically only when its content height differs from
    // its own height.
    return direction == 0 && item->property("contentHeight").toDouble() != item->height();
}

} // namespace

TableChainScroll::TableChainScroll(QObject *parent) : QObject(parent) {}

QList<QObject *> TableChainScroll::lists() const
{
    QList<QObject *> out;
    for (const auto &list : m_lists) {
        if (list)
            out.append(list.data());
    }
    return out;
}

void TableChainScroll::setLists(const QList<QObject *> &lists)
{
    // The filter comes off the old lists first, so a dropped list no longer reports its moves
    // here.
    for (const auto &list : std::as_const(m_lists)) {
        if (list)
            list->removeEventFilter(this);
    }
    m_lists.clear();
    for (QObject *object : lists) {
        if (auto *item = qobject_cast<QQuickItem *>(object)) {
            item->installEventFilter(this);
            m_lists.append(item);
        }
    }
    Q_EMIT listsChanged();
}

QQuickItem *TableChainScroll::enclosingVerticalScroller(const QQuickItem *item)
{
    for (QQuickItem *up = item ? item->parentItem() : nullptr; up; up = up->parentItem()) {
        if (tableChainIsFlickable(up) && tableChainScrollsVertically(up))
            return up;
    }
    return nullptr;
}

bool TableChainScroll::scrollBy(QQuickItem *scroller, double amount)
{
    const double origin = scroller->property("originY").toDouble();
    // The max keeps the upper bound at or above origin when the content is shorter than the view,
    // as std::clamp requires. With origin 0, content 900 and height 300 the extent is 600, so 580
    // + 50 stops at 600.
    const double extent = std::max(origin, origin + scroller->property("contentHeight").toDouble() - scroller->height());
    const double now = scroller->property("contentY").toDouble();
    const double next = std::clamp(now + amount, origin, extent);
    if (next == now)
        return false;
    scroller->setProperty("contentY", next);
    return true;
}

bool TableChainScroll::eventFilter(QObject *watched, QEvent *event)
{
    // Events that arrive while a list is handling a move further down pass through, so delivery
    // does not nest.
    if (m_delivering || !event->isPointerEvent())
        return false;
    auto *pointer = static_cast<QPointerEvent *>(event);
    if (pointer->points().isEmpty())
        return false;
    // Scene coordinates do not shift when the list or the page scrolls under the pointer.
    const double y = pointer->points().first().scenePosition().y();
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::TouchBegin) {
        m_lastY = y;
        return false;
    }
    if (type != QEvent::MouseMove && type != QEvent::TouchUpdate)
        return false;
    auto *list = qobject_cast<QQuickItem *>(watched);
    if (!list)
        return false;

    // Let the list take the move first, then see how much of it was left.
    const double before = list->property("contentY").toDouble();
    m_delivering = true;
    static_cast<QObject *>(list)->event(event);
    m_delivering = false;
    const double taken = list->property("contentY").toDouble() - before;
    // Moving the pointer up raises contentY: from 200 to 170 wants 30, and if the list took 10,
    // the page gets 20.
    const double wanted = m_lastY - y;
    m_lastY = y;
    if (list->property("draggingVertically").toBool() && std::abs(wanted - taken) > 0.5) {
        if (QQuickItem *page = enclosingVerticalScroller(list))
            scrollBy(page, wanted - taken);
    }
    // The list has already handled this event through the direct call, so it is stopped here to
    // avoid a second delivery.
    return true;
}

} // namespace korvo

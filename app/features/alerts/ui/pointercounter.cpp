#include "features/alerts/ui/pointercounter.h"

#include <QEventPoint>
#include <QPointerEvent>

namespace korvo {

PointerCounter::PointerCounter(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFiltersChildMouseEvents(true);
}

bool PointerCounter::childMouseEventFilter(QQuickItem *, QEvent *event)
{
    see(event);
    return false;
}

void PointerCounter::see(QEvent *event)
{
    if (!event->isPointerEvent())
        return;
    const auto *pe = static_cast<QPointerEvent *>(event);
    const bool cancel = event->type() == QEvent::TouchCancel;
    // One event reaches the filter once for every child it is offered to;
    // the point ids keep the count right.
    for (const QEventPoint &p : pe->points()) {
        const int id = p.id();
        if (!cancel && p.state() == QEventPoint::Pressed && !m_down.contains(id)) {
            m_down.insert(id);
            Q_EMIT countChanged();
            Q_EMIT pointerDown();
        } else if ((cancel || p.state() == QEventPoint::Released) && m_down.remove(id)) {
            Q_EMIT countChanged();
            Q_EMIT pointerUp();
        }
    }
}

} // namespace korvo

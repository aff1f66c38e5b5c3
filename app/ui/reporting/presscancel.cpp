/*
 * Makes the press under way in a window end far outside it. cancelPressIn puts a one-shot event
 * filter on the window; the filter swallows the next mouse release or touch end and sends a copy
 * with its positions moved away. It then removes itself, as it also does when a new press or a
 * touch cancel comes first.
 */
#include "ui/reporting/presscancel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QMouseEvent>
#include <QPointer>
#include <QQuickWindow>
#include <QTouchEvent>

namespace korvo {

namespace {

// Far outside any window: no item contains it.
const QPointF farAway(-1e6, -1e6);

// Lives on the window until the press it waits for has ended; a new press
// means that release was never seen, and it goes quietly.
class ReleaseElsewhere final : public QObject {
public:
    explicit ReleaseElsewhere(QQuickWindow *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
        case QEvent::TouchCancel:
            // The new press is left alone and delivered as usual.
            finish();
            return false;
        case QEvent::MouseButtonRelease: {
            const auto *release = static_cast<QMouseEvent *>(event);
            // Button, modifiers and device are kept, so that the copy still ends the same press;
            // only the three positions change.
            QMouseEvent moved(QEvent::MouseButtonRelease, farAway, farAway, farAway, release->button(),
                              release->buttons(), release->modifiers(), release->pointingDevice());
            // The constructor does not take the time stamp, and handlers measure the length of a
            // press with it.
            moved.setTimestamp(release->timestamp());
            return resend(moved);
        }
        case QEvent::TouchEnd: {
            const auto *end = static_cast<QTouchEvent *>(event);
            QList<QEventPoint> points;
            for (const QEventPoint &point : end->points())
                points.append(QEventPoint(point.id(), point.state(), farAway, farAway));
            QTouchEvent moved(QEvent::TouchEnd, end->pointingDevice(), end->modifiers(), points);
            moved.setTimestamp(end->timestamp());
            return resend(moved);
        }
        default:
            return false;
        }
    }

private:
    bool resend(QEvent &moved)
    {
        // finish() clears m_window, so the target is copied first. The filter must be gone before
        // sending, or it would catch its own copy.
        QPointer<QQuickWindow> window = m_window;
        finish();
        if (window)
            QCoreApplication::sendEvent(window, &moved);
        // True drops the original release; only the moved one reaches the items.
        return true;
    }
    void finish()
    {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = nullptr;
        // Deletion is deferred because this runs inside the object's own eventFilter.
        deleteLater();
    }

    QPointer<QQuickWindow> m_window;
};

} // namespace

PressCancel::PressCancel(QObject *parent)
    : QObject(parent)
{
}

int PressCancel::holdInterval()
{
    return QGuiApplication::styleHints()->mousePressAndHoldInterval();
}

void PressCancel::cancelPressIn(QQuickItem *item)
{
    if (!item || !item->window())
        return;
    // The window owns the filter as its parent, so it goes with the window if no release ever
    // comes.
    new ReleaseElsewhere(item->window());
}

} // namespace korvo

/*
 * Carries a modal from its opening to its single result. Closing stores a value, if there is one,
 * and asks the frame to close; the frame's closed() signal then leads to finish(), which settles
 * the result, emits finished(), runs the waiting callbacks and schedules deletion. With no frame,
 * finish() runs directly. m_closing shuts out further closes while the frame is hiding, and
 * m_finished keeps the result from being settled twice.
 */
#include "korvomodalroute.h"

#include "modalhost.h"
#include "modallog.h"

#include <QDate>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTime>

#include <utility>

using namespace Qt::StringLiterals;

namespace korvo::modal {

Q_LOGGING_CATEGORY(lcModal, "korvo.modal")

KorvoModalRouteAttached::KorvoModalRouteAttached(QObject *parent)
    : QObject(parent)
{
}

KorvoModalRoute *KorvoModalRouteAttached::route() const
{
    // The parent is the object the attached instance was made for; the cast gives null when that
    // is not an item.
    return ModalHost::routeOf(qobject_cast<QQuickItem *>(parent()));
}

void KorvoModalRouteAttached::close(const QVariant &value)
{
    if (KorvoModalRoute *r = route())
        r->close(value);
}

void KorvoModalRouteAttached::dismiss()
{
    if (KorvoModalRoute *r = route())
        r->dismiss();
}

bool KorvoModalRouteAttached::maybeDismiss()
{
    KorvoModalRoute *r = route();
    return r && r->maybeDismiss();
}

KorvoModalRoute::KorvoModalRoute(Kind kind, QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_engine(engine)
{
}

KorvoModalRoute::~KorvoModalRoute()
{
    // finish(false) still emits finished(), so C++ listeners learn of the end, but it skips the
    // callbacks and deleteLater().
    if (!m_finished)
        finish(false); // the QML world is going: no scripts now
}

void KorvoModalRoute::setCanDismiss(bool can)
{
    if (can == m_canDismiss)
        return;
    m_canDismiss = can;
    Q_EMIT canDismissChanged();
}

void KorvoModalRoute::attachFrame(QObject *frame, QQuickItem *root, QQuickItem *returnFocus)
{
    m_frame = frame;
    m_root = root;
    m_returnFocus = returnFocus;
    // The frame is a Popup; its class is private to Qt, so connect by name.
    connect(frame, SIGNAL(aboutToHide()), this, SLOT(onFrameClosing()));
    connect(frame, SIGNAL(closed()), this, SLOT(onFrameClosed()));
}

QQuickItem *KorvoModalRoute::root() const { return m_root; }

void KorvoModalRoute::close(const QVariant &value)
{
    if (m_closing || m_finished)
        return;
    // A value made in QML (an object, a list) arrives as a script value;
    // callers in C++ get it as a plain variant.
    m_pending = value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
    requestClose();
}

void KorvoModalRoute::dismiss()
{
    if (m_closing || m_finished)
        return;
    requestClose();
}

bool KorvoModalRoute::maybeDismiss()
{
    if (!m_canDismiss || m_closing || m_finished)
        return false;
    requestClose();
    return true;
}

void KorvoModalRoute::then(const QJSValue &callback)
{
    if (!callback.isCallable()) {
        qCWarning(lcModal) << "then() needs a function";
        return;
    }
    // A finished route lives on until its deferred deletion, so a late callback can still be
    // served from m_result.
    if (m_finished)
        call(callback);
    else
        m_callbacks.append(callback);
}

void KorvoModalRoute::finishUnopened()
{
    if (!m_finished)
        finish(true);
}

KorvoModalRouteAttached *KorvoModalRoute::qmlAttachedProperties(QObject *object)
{
    return new KorvoModalRouteAttached(object);
}

// Also reached when the popup starts closing by itself; from then on a late close(value) is
// ignored.
void KorvoModalRoute::onFrameClosing() { m_closing = true; }

// Focus goes back before finish() runs the callbacks, so a callback that moves the focus, say by
// opening another modal, has the last word.
void KorvoModalRoute::onFrameClosed()
{
    // Qt 6.4 leaves the focus on the window's content item: give it back.
    if (m_returnFocus && m_returnFocus->isVisible())
        m_returnFocus->forceActiveFocus(Qt::PopupFocusReason);
    if (!m_finished)
        finish(true);
}

void KorvoModalRoute::requestClose()
{
    m_closing = true;
    // With a frame the result waits for closed(). The pointer is guarded, so a frame already
    // destroyed leads to finishing at once.
    if (m_frame)
        QMetaObject::invokeMethod(m_frame, "close");
    else
        finish(true);
}

void KorvoModalRoute::finish(bool callScripts)
{
    // Set before the signal, so a listener that calls close() changes nothing and one that calls
    // then() is answered immediately.
    m_finished = true;
    m_closing = true;
    // Tested for presence, not validity: closing with an invalid variant still counts as a value.
    // With a dismiss value of false, close(true) yields true and a dismissal yields false.
    if (m_pending)
        m_result = m_pending;
    else if (m_dismissValue.isValid())
        m_result = m_dismissValue;
    Q_EMIT finished(m_result.value_or(QVariant()), m_result.has_value());
    // Taken out of the member first, so the list being walked below can't change under the loop.
    const QList<QJSValue> callbacks = std::exchange(m_callbacks, {});
    if (!callScripts)
        return;
    for (const QJSValue &callback : callbacks)
        call(callback);
    // Deferred because this may be running inside the frame's own closed() signal.
    if (m_frame)
        m_frame->deleteLater();
    deleteLater();
}

void KorvoModalRoute::call(QJSValue callback) const
{
    // Guarded pointer: without an engine no script value can be made.
    if (!m_engine)
        return;
    QJSValue argument(QJSValue::UndefinedValue);
    if (m_result) {
        const QVariant &value = *m_result;
        if (value.typeId() == QMetaType::QDate) {
            // Local midnight keeps the day intact for scripts reading local fields: 9 October
            // stays 9 October.
            argument = m_engine->toScriptValue(value.toDate().startOfDay());
        } else if (value.typeId() == QMetaType::QTime) {
            const QTime time = value.toTime();
            // 17:30 becomes { hour: 17, minute: 30 }, a shape showKorvoTimePicker() also accepts.
            argument = m_engine->newObject();
            argument.setProperty(u"hour"_s, time.hour());
            argument.setProperty(u"minute"_s, time.minute());
        } else {
            argument = m_engine->toScriptValue(value);
        }
    }
    // A script error comes back as a value and is only logged, so the remaining callbacks still
    // run.
    const QJSValue outcome = callback.call({argument});
    if (outcome.isError())
        qCWarning(lcModal) << "a then() callback failed:" << outcome.toString();
}

} // namespace korvo::modal

#include "moc_korvomodalroute.cpp"

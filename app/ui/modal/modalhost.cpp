/*
 * Opens modals over a window and shows its snack bar, using the host registered for that window in
 * hosts(). open() first makes the route, then show() builds the frame, puts an optional transition
 * into its slot, creates the content inside, attaches the frame to the route and opens it. When
 * the host, the frame or the content cannot be had, the route is finished unopened and still
 * returned. The snack bar is one popup, made for the first message and reused until the host
 * changes window.
 */
#include "modalhost.h"

#include "modallog.h"
#include "modalslot.h"
#include "snackbar.h"

#include "ui/viewmodel/containerscope.h"

#include <QHash>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

#include <utility>

using namespace Qt::StringLiterals;

namespace korvo::modal {

namespace {

// The host registered for each window. Values are QPointers, so an entry whose host was destroyed
// reads as null, and existingHost() answers the same as for an unknown window.
QHash<QQuickWindow *, QPointer<ModalHost>> &hosts()
{
    static QHash<QQuickWindow *, QPointer<ModalHost>> map;
    return map;
}

ModalHost *existingHost(QQuickWindow *window)
{
    const auto it = hosts().constFind(window);
    return it == hosts().cend() ? nullptr : it->data();
}

// Creates `component` as the child of `slot`, parented before its bindings
// run so that it can ask where it lies (KorvoDialogScope.hosts).
QQuickItem *createInto(QQmlComponent *component, ModalSlot *slot, const QVariantMap &properties,
                       QQmlEngine *engine)
{
    if (!component || component->isError() || !component->isReady()) {
        qCWarning(lcModal) << "modal content is not ready:"
                           << (component ? component->errorString() : u"no component"_s);
        return nullptr;
    }
    // A component declared inline in QML is created in the context it was declared in, so that its
    // bindings still reach the ids and properties around it.
    QQmlContext *context = component->creationContext() ? component->creationContext() : engine->rootContext();
    QObject *object = component->beginCreate(context);
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        qCWarning(lcModal) << "modal content is not an Item:" << component->errorString();
        // A creation that was begun has to be completed, even for an object about to be deleted.
        if (object)
            component->completeCreate();
        delete object;
        return nullptr;
    }
    item->setParent(slot);
    slot->setChild(item);
    // Initial properties have to be set between beginCreate() and completeCreate(), so that
    // bindings and required properties see them.
    if (!properties.isEmpty())
        component->setInitialProperties(item, properties);
    component->completeCreate();
    // Checked again because some errors, such as a required property left unset, only appear on
    // completion.
    if (component->isError()) {
        qCWarning(lcModal) << "modal content failed:" << component->errorString();
        delete item;
        return nullptr;
    }
    return item;
}

} // namespace

ModalHost::ModalHost(QQuickItem *parent)
    : QQuickItem(parent)
{
}

ModalHost::~ModalHost()
{
    // Another host may have registered for the same window since; its entry must stay.
    if (m_window && existingHost(m_window) == this)
        hosts().remove(m_window);
}

ModalHost *ModalHost::of(const QQuickItem *context)
{
    QQuickWindow *window = context ? context->window() : nullptr;
    if (!window)
        return nullptr;
    if (ModalHost *host = existingHost(window))
        return host;
    auto *host = new ModalHost(window->contentItem());
    // Needed although itemChange() registers too: a virtual call made while the QQuickItem base is
    // being constructed does not reach the override in ModalHost.
    host->registerWindow(window);
    return host;
}

KorvoModalRoute *ModalHost::routeOf(const QQuickItem *item)
{
    ModalHost *host = item && item->window() ? existingHost(item->window()) : nullptr;
    if (!host)
        return nullptr;
    // Walks outwards from the item itself and compares every route at each step, so the innermost
    // enclosing root wins, whatever the order of m_routes.
    for (const QQuickItem *ancestor = item; ancestor; ancestor = ancestor->parentItem()) {
        for (const QPointer<KorvoModalRoute> &route : std::as_const(host->m_routes)) {
            if (route && route->root() == ancestor)
                return route;
        }
    }
    return nullptr;
}

QList<KorvoModalRoute *> ModalHost::routes() const
{
    QList<KorvoModalRoute *> open;
    for (const QPointer<KorvoModalRoute> &route : m_routes) {
        // show() removes only null entries from m_routes, so a finished route that still exists
        // has to be skipped here.
        if (route && !route->isFinished())
            open.append(route);
    }
    return open;
}

KorvoModalRoute *ModalHost::open(QQuickItem *context, const Request &request,
                                 const std::function<void(KorvoModalRoute *)> &prepare)
{
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    ModalHost *host = engine ? of(context) : nullptr;
    // Made even without an engine or a host, so that the caller gets a route to wait on in either
    // case.
    auto *route = new KorvoModalRoute(request.kind, engine, host);
    // Stops the QML garbage collector from deleting the route once it has been handed to QML.
    QQmlEngine::setObjectOwnership(route, QQmlEngine::CppOwnership);
    if (prepare)
        prepare(route);
    if (!host) {
        qCWarning(lcModal) << "a modal needs an item shown in a QML window";
        route->finishUnopened();
        return route;
    }
    return host->show(engine, request, route);
}

KorvoModalRoute *ModalHost::show(QQmlEngine *engine, const Request &request, KorvoModalRoute *route)
{
    // Taken before the frame exists: opening moves the focus into it.
    QPointer<QQuickItem> focused = m_window->activeFocusItem();
    QQmlComponent frameComponent(engine, request.frame);
    QObject *frame = frameComponent.isReady() ? frameComponent.beginCreate(engine->rootContext()) : nullptr;
    if (!frame) {
        qCWarning(lcModal) << "cannot make the modal frame:" << frameComponent.errorString();
        route->finishUnopened();
        return route;
    }
    frame->setParent(this);
    QVariantMap frameProperties = request.frameProperties;
    // Inserted after the copy, so that these two replace any entries of the same name in the
    // request.
    frameProperties.insert(u"parent"_s, QVariant::fromValue(m_window->contentItem()));
    frameProperties.insert(u"route"_s, QVariant::fromValue(route));
    frameComponent.setInitialProperties(frame, frameProperties);
    frameComponent.completeCreate();

    auto *slot = frame->property("contentSlot").value<ModalSlot *>();
    if (slot && request.transition) {
        QQuickItem *wrapper = createInto(request.transition, slot, {}, engine);
        auto *transition = qobject_cast<KorvoRouteTransition *>(wrapper);
        if (transition) {
            frame->setProperty("transition", QVariant::fromValue(transition));
            // The transition is itself a ModalSlot: from here on it stands in for the frame's
            // slot, and the content is created inside it.
            slot = transition;
        } else {
            qCWarning(lcModal) << "a transition builder's root must be a KorvoRouteTransition";
            // The modal still opens, with its content directly in the frame's slot. The wrapper
            // may be null when createInto() failed, and deleting null does nothing.
            delete wrapper;
        }
    }
    if (!slot || !createInto(request.content, slot, request.properties, engine)) {
        delete frame;
        route->finishUnopened();
        return route;
    }
    route->attachFrame(frame, frame->property("contentItem").value<QQuickItem *>(), focused);
    m_routes.removeAll(nullptr);
    // Listed before the frame opens, so that code run by the opening already finds the route here.
    m_routes.append(route);
    QMetaObject::invokeMethod(frame, "open");
    return route;
}

void ModalHost::showSnackBar(const QString &text)
{
    presentSnackBar(text, std::nullopt);
}

void ModalHost::showSnackBar(const QString &text, SnackBarAction action)
{
    presentSnackBar(text, std::optional<SnackBarAction>(std::move(action)));
}

void ModalHost::presentSnackBar(const QString &text, std::optional<SnackBarAction> action)
{
    QQmlEngine *engine = qmlEngine(this);
    // A host made by of() is created from C++ and has no QML engine of its own, so the window's
    // content item is asked instead.
    if (!engine && m_window && m_window->contentItem())
        engine = qmlEngine(m_window->contentItem());
    if (!m_snackBar && m_window && engine) {
        QQmlComponent component(engine, QUrl(u"qrc:/qt/qml/Korvo/Modal/SnackBarPopup.qml"_s));
        QObject *popup = component.isReady() ? component.createWithInitialProperties(
                                                   {{u"parent"_s, QVariant::fromValue(m_window->contentItem())}},
                                                   engine->rootContext())
                                             : nullptr;
        if (!popup) {
            qCWarning(lcModal) << "cannot make the snack bar:" << component.errorString();
            return;
        }
        popup->setParent(this);
        // Connected by name because the popup is known here only as a QObject, with no C++ class
        // to name its signals. Both receivers therefore have to stay declared as slots.
        connect(popup, SIGNAL(actionPressed()), this, SLOT(snackBarActionPressed()));
        connect(popup, SIGNAL(dismissPressed()), this, SLOT(closeSnackBar()));
        m_snackBar = popup;
    }
    if (!m_snackBar) {
        qCWarning(lcModal) << "a snack bar needs an item shown in a QML window";
        return;
    }
    // A newer message drops the button of the one it replaces.
    m_snackBarAction = std::move(action);
    m_snackBar->setProperty("text", text);
    m_snackBar->setProperty("actionLabel", m_snackBarAction ? m_snackBarAction->label : QString());
    QMetaObject::invokeMethod(m_snackBar, "open");
    // Stopped for both kinds of message: the timeout of the previous one must not close this one,
    // and a message with an action starts no timer.
    m_snackBarTimer.stop();
    if (m_snackBarAction)
        return;
    m_time = timeServicesOf(engine);
    // The lambda holds a QPointer to the popup, which turns null if the popup is deleted before
    // the time is up.
    m_snackBarTimer = m_time.timers->singleShot(kSnackBarDurationMs, [popup = m_snackBar] {
        if (popup)
            QMetaObject::invokeMethod(popup, "close");
    });
}

void ModalHost::snackBarActionPressed()
{
    // Taken out first because closeSnackBar() clears the member. The action runs last, so a
    // message it shows is not closed again by this press.
    std::optional<SnackBarAction> action = std::exchange(m_snackBarAction, std::nullopt);
    closeSnackBar();
    if (action && action->run)
        action->run();
}

void ModalHost::closeSnackBar()
{
    m_snackBarAction.reset();
    m_snackBarTimer.stop();
    if (m_snackBar)
        QMetaObject::invokeMethod(m_snackBar, "close");
}

void ModalHost::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        registerWindow(value.window);
}

// Moves the host's entry in hosts() to `window`; null, when the host leaves its scene, only
// removes it. Inserting replaces an earlier host of the same window. Registering for the same
// window again keeps the snack bar.
void ModalHost::registerWindow(QQuickWindow *window)
{
    if (m_window && existingHost(m_window) == this)
        hosts().remove(m_window);
    if (m_window != window) {
        // The popup lies in the old window.
        m_snackBarTimer.stop();
        m_snackBarAction.reset();
        // Clears the QPointer as well, so the next message makes a new popup in the new window.
        delete m_snackBar;
    }
    m_window = window;
    if (window)
        hosts().insert(window, this);
}

} // namespace korvo::modal

#include "moc_modalhost.cpp"

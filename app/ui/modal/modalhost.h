#pragma once

#include "core/kernel/clockprovider.h"
#include "korvomodalroute.h"
#include "snackbar.h"

#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlComponent;
class QQuickWindow;

namespace korvo::modal {

// The top-most layer of a window, where every modal opens: the root view
// places one ModalHost above the app shell (a window without one gets one
// on first use). Dialogs and sheets are Popups on the window's overlay, so a
// modal opened from deep inside a branch covers the shell, its header and
// its navigation. The host keeps the open routes, oldest first, and shows
// the window's snack bar.
class ModalHost : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ModalHost(QQuickItem *parent = nullptr);
    ~ModalHost() override;

    // The host of the window showing `context`, made when the window has
    // none; null when `context` is in no window.
    [[nodiscard]] static ModalHost *of(const QQuickItem *context);
    // The nearest open route holding `item`, or null.
    [[nodiscard]] static KorvoModalRoute *routeOf(const QQuickItem *item);

    [[nodiscard]] QList<KorvoModalRoute *> routes() const;

    struct Request
    {
        KorvoModalRoute::Kind kind = KorvoModalRoute::Dialog;
        QUrl frame;                 // the frame's QML (a Popup with a contentSlot)
        QQmlComponent *content = nullptr;
        QVariantMap properties;     // initial properties of the content
        QQmlComponent *transition = nullptr; // general dialogs: a KorvoRouteTransition
        QVariantMap frameProperties;
    };
    // Opens `request` over the window of `context`. The route always comes
    // back; when nothing could be shown it has finished with nothing (or its
    // dismiss value, which `prepare` may set before that).
    static KorvoModalRoute *open(QQuickItem *context, const Request &request,
                                 const std::function<void(KorvoModalRoute *)> &prepare = {});

    // Shows `text` in the window's snack bar for four seconds (on the timers of
    // the engine's container); a newer message replaces the one shown and
    // starts the four seconds again.
    void showSnackBar(const QString &text);
    // With a button: the bar stays until the button is pressed (the bar
    // closes, then the action runs), it is dismissed, or a newer message
    // replaces it (the action is dropped).
    void showSnackBar(const QString &text, SnackBarAction action);
    // The snack bar's popup, null before the first message.
    [[nodiscard]] QObject *snackBar() const { return m_snackBar; }

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private Q_SLOTS:
    // From the bar's button and its dismiss button.
    void snackBarActionPressed();
    void closeSnackBar();

private:
    void registerWindow(QQuickWindow *window);
    void presentSnackBar(const QString &text, std::optional<SnackBarAction> action);
    KorvoModalRoute *show(QQmlEngine *engine, const Request &request, KorvoModalRoute *route);

    QPointer<QQuickWindow> m_window;
    QList<QPointer<KorvoModalRoute>> m_routes;
    QPointer<QObject> m_snackBar;
    std::optional<SnackBarAction> m_snackBarAction;
    TimeServices m_time; // outlives m_snackBarTimer
    TimerHandle m_snackBarTimer;
};

} // namespace korvo::modal

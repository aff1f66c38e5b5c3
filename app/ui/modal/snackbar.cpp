/*
 * Passes snack bar messages to the modal host of a window. The free function looks the host up at
 * each call, while a messenger looks it up once, when constructed, and keeps a guarded pointer
 * that becomes null when the host is destroyed.
 */
#include "snackbar.h"

#include "modalhost.h"
#include "modallog.h"

#include <QQmlEngine>

namespace korvo::modal {

void showSnackBar(QQuickItem *context, QString text)
{
    ModalHost *host = context && qmlEngine(context) ? ModalHost::of(context) : nullptr;
    if (!host) {
        qCWarning(lcModal) << "a snack bar needs an item shown in a QML window";
        return;
    }
    host->showSnackBar(text);
}

SnackBarMessenger::SnackBarMessenger(QQuickItem *context)
    : m_host(context && qmlEngine(context) ? ModalHost::of(context) : nullptr)
{
}

void SnackBarMessenger::show(const QString &text) const
{
    // A default-constructed messenger, or one made from an item without a QML engine, also ends
    // here.
    if (!m_host) {
        qCWarning(lcModal) << "a snack bar's window has gone";
        return;
    }
    m_host->showSnackBar(text);
}

void SnackBarMessenger::show(const QString &text, SnackBarAction action) const
{
    // On this path the action is dropped with the message, and its `run` is not called.
    if (!m_host) {
        qCWarning(lcModal) << "a snack bar's window has gone";
        return;
    }
    m_host->showSnackBar(text, std::move(action));
}

} // namespace korvo::modal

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

} // namespace korvo::modal

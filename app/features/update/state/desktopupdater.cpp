#include "features/update/state/desktopupdater.h"

#include <QLoggingCategory>

namespace korvo {

Q_LOGGING_CATEGORY(lcUpdate, "korvo.update")

QCoro::Task<> initDesktopUpdater()
{
    qCDebug(lcUpdate) << "no restart manager on this platform; restart registration skipped";
    co_return;
}

} // namespace korvo

/*
 * Wraps the synchronous QDesktopServices::openUrl in a coroutine that owns its URL by value.
 */
#include "linklauncher.h"

#include <QDesktopServices>

namespace korvo {

LinkLauncher desktopLinkLauncher()
{
    return [](QUrl url) -> QCoro::Task<bool> { co_return QDesktopServices::openUrl(url); };
}

} // namespace korvo

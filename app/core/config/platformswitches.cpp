/*
 * Derives an origin from the configured base address and answers the browser redirect with an
 * exception.
 */
#include "core/config/platformswitches.h"

#include "core/config/appconfig.h"

#include <QUrl>

namespace korvo {

void redirectTo(const QString &)
{
    throw UnsupportedOperationError("redirectTo is web-only; the cookie-BFF login flow must not run on native.");
}

QString currentOrigin(const AppConfig &config)
{
    const QUrl url(config.apiBaseUrl());
    // A base address ending in /v1?x=1 loses that part but keeps its port.
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString(QUrl::StripTrailingSlash);
}

} // namespace korvo

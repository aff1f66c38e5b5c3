// Toast payloads that reach the host's push stand-in: the parser fails only
// with its platform error, a toast built from what it read (texts cleaned as
// the host cleans them) reads back the same, and a click on it leads only to
// a path of this app.
#include "harness.h"

#include "core/push/pushrouting.h"
#include "notificationmodule.h"
#include "platform/platformerror.h"
#include "platform/toastcontent.h"
#include "routing/routelocation.h"

namespace korvo::fuzz {

int toastPayload(const uint8_t *data, size_t size)
{
    host::ToastContent toast;
    try {
        toast = host::ParseToastXml(QString::fromUtf8(bytes(data, size)));
    } catch (const host::PlatformError &) {
        return 0;
    }
    const QString title = host::ToastText(toast.title);
    const QString body = host::ToastText(toast.body);
    const QString launch = host::ToastText(toast.launch);
    host::ToastContent again;
    try {
        again = host::ParseToastXml(host::BuildToastXml(title, body, launch));
    } catch (const host::PlatformError &) {
        require(false, "a built toast does not parse");
    }
    require(again.title == title && again.body == body && again.launch == launch, "a built toast reads back otherwise");
    if (const std::optional<NavigationTarget> target = launchTarget(toast.launch)) {
        const QString location = routing::routeLocation(target->route);
        require(location.startsWith(u'/') && !location.startsWith(QStringLiteral("//")),
                "a clicked toast leads off this app's paths");
    }
    return 0;
}

} // namespace korvo::fuzz

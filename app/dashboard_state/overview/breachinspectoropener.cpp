/*
 * Holds the default opener, a callable that leaves its context object unused and logs the panel id
 * under this category, so a caller can invoke it unconditionally.
 */
#include "dashboard_state/overview/breachinspectoropener.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace korvo {

Q_LOGGING_CATEGORY(lcBreachInspectorOpener, "korvo.overview.breachinspector")

const Provider<BreachInspectorOpener> breachInspectorOpenerProvider(
    u"breachInspectorOpenerProvider"_s,
    [](Ref &) -> BreachInspectorOpener {
        return [](QObject *, int panelId) {
            qCWarning(lcBreachInspectorOpener) << "no breach inspector to open for panel" << panelId;
        };
    },
    KeepAlive);

} // namespace korvo

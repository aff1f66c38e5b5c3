/*
 * Ties the alert list route to its QML screen, so that navigation can find it by URL.
 */
#include "features/alerts/ui/registeralerts.h"

#include "routing/featureregistries.h"

#include <QUrl>

namespace korvo {

void registerAlerts(FeatureRegistries &registries)
{
    registries.screens.registerScreen(routing::RouteKind::alertList,
                                      QUrl(QStringLiteral("qrc:/qt/qml/Korvo/Alerts/AlertListScreen.qml")));
}

} // namespace korvo

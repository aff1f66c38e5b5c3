/*
 * Maps the feature's route kinds to the QML documents that show them, through the screen registry.
 */
#include "features/dashboards/ui/registerdashboards.h"

#include "routing/featureregistries.h"

#include <QUrl>

namespace korvo {

void registerDashboards(FeatureRegistries &registries, bool devTools)
{
    registries.screens.registerScreen(routing::RouteKind::dashboardList,
                                            QUrl(QStringLiteral("qrc:/qt/qml/Korvo/Dashboards/DashboardListScreen.qml")));
    // Without devTools this function registers no screen for the devReadings route kind.
    if (devTools)
        registries.screens.registerScreen(routing::RouteKind::devReadings,
                                                QUrl(QStringLiteral("qrc:/qt/qml/Korvo/Dashboards/DevReadingsPage.qml")));
}

} // namespace korvo

#include "features/dashboard_viewer/ui/registerdashboardviewer.h"

#include "routing/featureregistries.h"

#include <QUrl>

namespace korvo {

void registerDashboardViewer(FeatureRegistries &registries)
{
    // The grid, the body and the landing ring are QML types of
    // Korvo.DashboardViewer, registered with the module.
    registries.screens.registerScreen(
        routing::RouteKind::dashboardViewer,
        QUrl(QStringLiteral("qrc:/qt/qml/Korvo/DashboardViewer/DashboardViewerScreen.qml")));
}

} // namespace korvo

#include "features/dashboard_viewer/ui/registerdashboardviewer.h"

#include "routing/screenregistry.h"

#include <QUrl>

namespace korvo {

void registerDashboardViewer()
{
    // The grid, the body and the landing ring are QML types of
    // Korvo.DashboardViewer, registered with the module.
    routing::ScreenRegistry::registerScreen(
        routing::RouteKind::dashboardViewer,
        QUrl(QStringLiteral("qrc:/qt/qml/Korvo/DashboardViewer/DashboardViewerScreen.qml")));
}

} // namespace korvo

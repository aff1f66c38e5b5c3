#include "features/dashboards/ui/registerdashboards.h"

#include "routing/screenregistry.h"

#include <QUrl>

namespace korvo {

void registerDashboards(bool devTools)
{
    routing::ScreenRegistry::registerScreen(routing::RouteKind::dashboardList,
                                            QUrl(QStringLiteral("qrc:/qt/qml/Korvo/Dashboards/DashboardListScreen.qml")));
    if (devTools)
        routing::ScreenRegistry::registerScreen(routing::RouteKind::devReadings,
                                                QUrl(QStringLiteral("qrc:/qt/qml/Korvo/Dashboards/DevReadingsPage.qml")));
}

} // namespace korvo

#include "features/dashboard_viewer/ui/registerdashboardviewer.h"

namespace korvo {

void registerDashboardViewer()
{
    // The grid and the landing ring are QML types of Korvo.DashboardViewer,
    // registered with the module; the viewer's screen is added here.
}

} // namespace korvo

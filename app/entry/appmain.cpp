// The application module's one exported symbol.
#include "entry/application.h"

#include <korvo/channel/hostapi.h>

#include <QtQml/qqmlextensionplugin.h>

// Statically linked QML plugins need a reference like this, or the linker may drop them and their
// QML imports fail at run time.
Q_IMPORT_QML_PLUGIN(Korvo_AppPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_DesignSystemPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_RoutingPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_ModalPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_ViewModelPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_ViewAsPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_ReportingPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_AuthPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_StepUpPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_SecurityPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_SectionHeaderPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_SiteOpsPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_MotionPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_OverviewPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_AlertsPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_DashboardsPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_DashboardViewerPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_NotifyPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_OnCallPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_TeamPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_FieldReportPlugin)
Q_IMPORT_QML_PLUGIN(Korvo_UpdatePlugin)

extern "C" __attribute__((visibility("default"))) int korvo_app_main(const KorvoHostApi *host)
{
    // The order matters: the size is checked before view is read, so a host with a smaller, older
    // struct is refused before a field it may lack is touched. A larger struct passes.
    if (!host || host->struct_size < sizeof(KorvoHostApi) || !host->view)
        return 1;
    // Zero means only that start-up has begun, as the rest runs asynchronously.
    return korvo::Application::start(*host) ? 0 : 1;
}

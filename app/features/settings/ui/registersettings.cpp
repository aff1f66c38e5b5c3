#include "features/settings/ui/registersettings.h"

#include "routing/featureregistries.h"

#include <QUrl>

namespace korvo {

void registerSettings(FeatureRegistries &registries)
{
    registries.screens.registerScreen(routing::RouteKind::settings,
                                            QUrl(QStringLiteral("qrc:/qt/qml/Korvo/Settings/SettingsScreen.qml")));
}

} // namespace korvo

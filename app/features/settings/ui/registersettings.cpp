#include "features/settings/ui/registersettings.h"

#include "routing/screenregistry.h"

#include <QUrl>

namespace korvo {

void registerSettings()
{
    routing::ScreenRegistry::registerScreen(routing::RouteKind::settings,
                                            QUrl(QStringLiteral("qrc:/qt/qml/Korvo/Settings/SettingsScreen.qml")));
}

} // namespace korvo

// Registers the settings screen with the router when the program starts.
#include "routing/screenregistry.h"

#include <QUrl>
#include <QtGlobal>

namespace {

void registerSettingsScreens()
{
    korvo::routing::ScreenRegistry::registerScreen(
        korvo::routing::RouteKind::settings, QUrl(QStringLiteral("qrc:/qt/qml/Korvo/Settings/SettingsScreen.qml")));
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerSettingsScreens)

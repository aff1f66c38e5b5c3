// Registers the sign-in and splash screens with the router when the program
// starts.
#include "routing/screenregistry.h"

#include <QUrl>
#include <QtGlobal>

namespace {

void registerAuthScreens()
{
    using korvo::routing::RouteKind;
    using korvo::routing::ScreenRegistry;
    ScreenRegistry::registerScreen(RouteKind::login, QUrl(QStringLiteral("qrc:/qt/qml/Korvo/Auth/LoginScreen.qml")));
    ScreenRegistry::registerScreen(RouteKind::splash, QUrl(QStringLiteral("qrc:/qt/qml/Korvo/Auth/SplashScreen.qml")));
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerAuthScreens)

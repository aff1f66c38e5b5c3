/*
 * Ties the login and splash route kinds to the resource URLs of their QML screens, in the screen
 * registry of the caller's registries.
 */
#include "features/auth/ui/registerauth.h"

#include "routing/featureregistries.h"

#include <QUrl>

namespace korvo {

void registerAuth(FeatureRegistries &registries)
{
    using routing::RouteKind;
    using routing::ScreenRegistry;
    registries.screens.registerScreen(RouteKind::login, QUrl(QStringLiteral("qrc:/qt/qml/Korvo/Auth/LoginScreen.qml")));
    registries.screens.registerScreen(RouteKind::splash, QUrl(QStringLiteral("qrc:/qt/qml/Korvo/Auth/SplashScreen.qml")));
}

} // namespace korvo

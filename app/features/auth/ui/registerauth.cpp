#include "features/auth/ui/registerauth.h"

#include "routing/screenregistry.h"

#include <QUrl>

namespace korvo {

void registerAuth()
{
    using routing::RouteKind;
    using routing::ScreenRegistry;
    ScreenRegistry::registerScreen(RouteKind::login, QUrl(QStringLiteral("qrc:/qt/qml/Korvo/Auth/LoginScreen.qml")));
    ScreenRegistry::registerScreen(RouteKind::splash, QUrl(QStringLiteral("qrc:/qt/qml/Korvo/Auth/SplashScreen.qml")));
}

} // namespace korvo

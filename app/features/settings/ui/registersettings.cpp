/*
 * Enters two screens, as QML addresses keyed by route kind, and three ready-made settings sections
 * in the registries it is given.
 */
#include "features/settings/ui/registersettings.h"

#include "features/settings/state/aboutsection.h"
#include "features/settings/state/appearancesection.h"
#include "features/settings/state/preferencessection.h"
#include "routing/featureregistries.h"

#include <QUrl>

namespace korvo {

void registerSettings(FeatureRegistries &registries)
{
    // The address is only a string to the compiler, so it has to be changed together with the QML
    // module's path.
    registries.screens.registerScreen(routing::RouteKind::settings,
                                            QUrl(QStringLiteral("qrc:/qt/qml/Korvo/Settings/SettingsScreen.qml")));
    registries.screens.registerScreen(routing::RouteKind::whatsNew,
                                      QUrl(QStringLiteral("qrc:/qt/qml/Korvo/Settings/WhatsNewScreen.qml")));
    // The sections are built during this call, so their functions cannot rely on anything set up
    // later.
    registries.settings.add(2, appearanceSection());
    registries.settings.add(5, preferencesSection());
    registries.settings.add(7, aboutSection());
}

} // namespace korvo

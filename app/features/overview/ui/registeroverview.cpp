/*
 * Binds the command center route to the QML screen that shows it, addressed by its path in the
 * application's resources.
 */
#include "features/overview/ui/registeroverview.h"

#include "routing/featureregistries.h"

#include <QUrl>

namespace korvo {

void registerOverview(FeatureRegistries &registries)
{
    registries.screens.registerScreen(routing::RouteKind::commandCenter,
                                      QUrl(QStringLiteral("qrc:/qt/qml/Korvo/Overview/CommandCenterScreen.qml")));
}

} // namespace korvo

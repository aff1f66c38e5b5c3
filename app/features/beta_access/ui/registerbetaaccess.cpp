/*
 * Ties the beta-access route kind to the resource URL of its QML screen, in the caller's screen
 * registry.
 */
#include "features/beta_access/ui/registerbetaaccess.h"

#include "routing/featureregistries.h"

#include <QUrl>

namespace korvo {

void registerBetaAccess(FeatureRegistries &registries)
{
    registries.screens.registerScreen(routing::RouteKind::betaAccess,
                                      QUrl(QStringLiteral("qrc:/qt/qml/Korvo/BetaAccess/BetaAccessScreen.qml")));
}

} // namespace korvo

/*
 * Ties the manageTeam and partnerTeam routes to their QML screens by resource URL; it only hands
 * over the URLs and creates no screen itself.
 */
#include "features/team/ui/registerteam.h"

#include "routing/featureregistries.h"

#include <QUrl>

namespace korvo {

void registerTeam(FeatureRegistries &registries)
{
    const QUrl hub(QStringLiteral("qrc:/qt/qml/Korvo/Team/ManageTeamScreen.qml"));
    registries.screens.registerScreen(routing::RouteKind::manageTeam, hub);
    registries.screens.registerScreen(routing::RouteKind::partnerTeam,
                                      QUrl(QStringLiteral("qrc:/qt/qml/Korvo/Team/PartnerTeamScreen.qml")));
}

} // namespace korvo

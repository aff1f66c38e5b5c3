/*
 * Points the router's approval route at the approval screen's QML file, in the registries the
 * caller passes in.
 */
#include "features/stepup/ui/registerstepup.h"

#include "routing/featureregistries.h"

#include <QUrl>

namespace korvo {

void registerStepUp(FeatureRegistries &registries)
{
    registries.screens.registerScreen(routing::RouteKind::approval,
                                            QUrl(QStringLiteral("qrc:/qt/qml/Korvo/StepUp/ApprovalScreen.qml")));
}

} // namespace korvo

#include "features/stepup/ui/registerstepup.h"

#include "routing/screenregistry.h"

#include <QUrl>

namespace korvo {

void registerStepUp()
{
    routing::ScreenRegistry::registerScreen(routing::RouteKind::approval,
                                            QUrl(QStringLiteral("qrc:/qt/qml/Korvo/StepUp/ApprovalScreen.qml")));
}

} // namespace korvo

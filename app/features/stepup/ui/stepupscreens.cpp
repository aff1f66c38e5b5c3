// Registers the approval screen with the router when the program starts.
#include "routing/screenregistry.h"

#include <QUrl>
#include <QtGlobal>

namespace {

void registerStepUpScreens()
{
    korvo::routing::ScreenRegistry::registerScreen(
        korvo::routing::RouteKind::approval, QUrl(QStringLiteral("qrc:/qt/qml/Korvo/StepUp/ApprovalScreen.qml")));
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerStepUpScreens)

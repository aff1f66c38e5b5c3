/*
 * Opens the step-up sheet as a modal route, ties the end of that route to the sheet's model, then
 * suspends until the route yields its value and reads that back as a result.
 */
#include "features/stepup/ui/showstepupsheet.h"

#include "features/stepup/ui/stepupsheetmodel.h"
#include "modalhelpers.h"
#include "modalopeners.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

namespace korvo {

using namespace Qt::StringLiterals;

QCoro::Task<std::optional<StepUpResult>> showStepUpSheet(QQuickItem *context, StepUpChallenge challenge,
                                                         QString title)
{
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    std::unique_ptr<QQmlComponent> component;
    if (engine)
        component = std::make_unique<QQmlComponent>(engine, QUrl(u"qrc:/qt/qml/Korvo/StepUp/StepUpSheet.qml"_s));
    const QVariantMap properties{{u"challenge"_s, QVariant::fromValue(StepUpSheetChallenge{challenge})}, {u"title"_s, title}};
    QPointer<modal::KorvoModalRoute> route = modal::openAdaptiveModal(context, component.get(), properties);
    // Needed only to open the route; otherwise it would live in the coroutine frame until the
    // sheet closes.
    component.reset();
    // However the sheet closes (a result, Cancel, the barrier, Escape), its
    // model stops at once: no late answer acts on a closed sheet.
    if (route && !route->isFinished() && route->root()) {
        // With the model as receiver, Qt drops the connection when either side is destroyed.
        if (auto *model = route->root()->findChild<StepUpSheetModel *>())
            QObject::connect(route.data(), &modal::KorvoModalRoute::finished, model, &StepUpSheetModel::markClosed);
    }
    QCoro::Task<std::optional<QVariant>> closed = modal::awaitModalRoute(route);
    const std::optional<QVariant> value = co_await std::move(closed);
    // A sheet closed without a value, or with one that is no result map, gives nothing.
    co_return StepUpSheetModel::resultFromVariant(value);
}

} // namespace korvo

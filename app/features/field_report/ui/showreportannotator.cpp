/*
 * Shows a screenshot with its marks on a modal page and hands back the marks the user confirmed.
 * The coroutine builds the page component, the model and the route in turn, wires the model's
 * signals to the route, and only then loads the picture and suspends until the route ends. An exit
 * without a confirmation gives nullopt.
 */
#include "features/field_report/ui/showreportannotator.h"

#include "features/field_report/ui/reportannotatormodel.h"

#include "modalhelpers.h"
#include "modalhost.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcReportAnnotator, "korvo.fieldreport.annotator")

const QUrl kRouteUrl(u"qrc:/qt/qml/Korvo/FieldReport/ReportAnnotatorRoute.qml"_s);
const QUrl kPageUrl(u"qrc:/qt/qml/Korvo/FieldReport/ReportAnnotatorPage.qml"_s);

} // namespace

QCoro::Task<std::optional<ReportMarkup>> showReportAnnotator(QPointer<QQuickItem> context, ReportMarkup start,
                                                             QByteArray png)
{
    QQmlEngine *engine = context ? qmlEngine(context.data()) : nullptr;
    if (!engine) {
        qCWarning(lcReportAnnotator) << "no QML engine to show the annotator";
        co_return std::nullopt;
    }
    QQmlComponent page(engine, kPageUrl, QQmlComponent::PreferSynchronous);
    if (page.isError()) {
        qCWarning(lcReportAnnotator).noquote() << page.errorString();
        co_return std::nullopt;
    }

    auto *annotator = new fieldreportui::ReportAnnotatorModel(start);
    // Keeps the QML engine from deleting the model, which has no parent until the frame adopts it.
    QQmlEngine::setObjectOwnership(annotator, QQmlEngine::CppOwnership);
    modal::ModalHost::Request request;
    request.kind = modal::KorvoModalRoute::Dialog;
    request.frame = kRouteUrl;
    request.content = &page;
    request.properties = {{u"annotator"_s, QVariant::fromValue(annotator)}};
    QPointer<modal::KorvoModalRoute> route = modal::ModalHost::open(context.data(), request);
    // Without a frame nothing would own the model, so it is deleted here.
    if (!route || !route->frame()) {
        delete annotator;
        co_return std::nullopt;
    }
    // The model lives exactly as long as the page that shows it.
    annotator->setParent(route->frame());

    // Taken when "Done" is pressed: what the user confirmed, whatever the
    // page does while it fades out.
    auto confirmed = std::make_shared<std::optional<ReportMarkup>>();
    // The result sits behind a shared pointer, so this slot can write it without reaching into the
    // coroutine's locals.
    QObject::connect(annotator, &fieldreportui::ReportAnnotatorModel::confirmed, route,
                     [annotator, confirmed, route = route.data()] {
                         // A second press while the route is closing must not replace the marks
                         // already confirmed.
                         if (route->isFinished())
                             return;
                         *confirmed = annotator->markup();
                         route->close(true);
                     });
    QObject::connect(annotator, &fieldreportui::ReportAnnotatorModel::pictureFailed, route, [route = route.data()] {
        qCWarning(lcReportAnnotator) << "the screenshot cannot be decoded";
        route->dismiss();
    });
    // Loading comes after both connections, so a failure reported during the call still dismisses
    // the page.
    annotator->load(std::move(png));

    QCoro::Task<std::optional<QVariant>> closing = modal::awaitModalRoute(route);
    const std::optional<QVariant> closed = co_await std::move(closing);
    if (!closed)
        co_return std::nullopt;
    std::optional<ReportMarkup> result = *confirmed;
    co_return result;
}

} // namespace korvo

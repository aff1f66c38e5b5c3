/*
 * Opens the sections picker in one of two frames, chosen by window width, and waits until it
 * closes. Both frames get the same `sections` object as an initial property. The sheet is built
 * from a request that names its frame and content, while the dialog goes through a helper.
 */
#include "features/dashboard_viewer/ui/sectionspicker.h"

#include "design_system/theme/korvoformfactor.h"
#include "modalhelpers.h"
#include "modalhost.h"
#include "modalopeners.h"

#include <QQmlComponent>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QUrl sectionsPickerContentUrl(u"qrc:/qt/qml/Korvo/DashboardViewer/SectionsPickerContent.qml"_s);
const QUrl sectionsPickerDialogUrl(u"qrc:/qt/qml/Korvo/DashboardViewer/SectionsPickerDialog.qml"_s);

} // namespace

bool sectionsPickerIsSheet(double windowWidth)
{
    return ds::formFactorFor(windowWidth) == ds::KorvoFormFactor::compact;
}

QCoro::Task<> showSectionsPicker(QPointer<QQuickItem> context, double windowWidth,
                                 QPointer<DashboardSections> sections)
{
    // Both pointers are guarded and may already be null; without a QML engine or sections the task
    // completes at once and nothing opens.
    QQmlEngine *engine = context ? qmlEngine(context.data()) : nullptr;
    if (!engine || !sections)
        co_return;
    const QVariantMap properties{{u"sections"_s, QVariant::fromValue<QObject *>(sections.data())}};
    QPointer<modal::KorvoModalRoute> route;
    if (sectionsPickerIsSheet(windowWidth)) {
        QQmlComponent content(engine, sectionsPickerContentUrl);
        modal::ModalHost::Request request;
        request.kind = modal::KorvoModalRoute::BottomSheet;
        request.frame = QUrl(u"qrc:/qt/qml/Korvo/Modal/KorvoSheetRoute.qml"_s);
        request.content = &content;
        request.properties = properties;
        // Added to the request's own copy, so the dialog's properties never carry it.
        request.properties.insert(u"showClose"_s, false);
        route = modal::ModalHost::open(context.data(), request);
    } else {
        QQmlComponent page(engine, sectionsPickerDialogUrl);
        route = modal::openKorvoDialog(context.data(), &page, properties);
    }
    // Either route ends here, and its result is dropped because toggles have already reached
    // `sections`.
    QCoro::Task<std::optional<QVariant>> closed = modal::awaitModalRoute(route);
    (void)co_await std::move(closed);
}

} // namespace korvo

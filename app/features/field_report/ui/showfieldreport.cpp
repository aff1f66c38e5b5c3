/*
 * Runs the field report from the tap to the closed composer. openFieldReport finds the container
 * for a context and starts showFieldReport without waiting for it; that coroutine takes the
 * screenshot, starts gathering the report, opens the composer and waits until its route ends.
 * g_open spans all of this, so a second request meanwhile is dropped. The context is a QPointer
 * because its item may be destroyed while the coroutine is suspended.
 */
#include "features/field_report/ui/showfieldreport.h"

#include "core/kernel/async.h"
#include "core/kernel/container.h"
#include "design_system/theme/korvoformfactor.h"
#include "features/field_report/state/reportcapture.h"
#include "features/field_report/state/reportingsuppressed.h"
#include "features/field_report/ui/appframecapture.h"
#include "features/field_report/ui/fieldreportcomposer.h"
#include "modalhelpers.h"
#include "modalopeners.h"
#include "ui/reporting/reportentry.h"
#include "ui/viewmodel/containerscope.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QUrl composerUrl(u"qrc:/qt/qml/Korvo/FieldReport/FieldReportComposer.qml"_s);
const QUrl composerDialogUrl(u"qrc:/qt/qml/Korvo/FieldReport/FieldReportComposerDialog.qml"_s);

// The dialog page fades in along an ease-out cubic curve.
const QUrl composerFadeUrl(u"qrc:/qt/qml/Korvo/Modal/KorvoFadeTransition.qml"_s);

bool g_open = false;

// Ties g_open to a scope: as a local of the coroutine it is cleared on each early return, on an
// exception and at the normal end. Copying is off because a copy's destructor would clear the flag
// too early.
struct OpenFlag {
    OpenFlag() { g_open = true; }
    ~OpenFlag() { g_open = false; }
    OpenFlag(const OpenFlag &) = delete;
    OpenFlag &operator=(const OpenFlag &) = delete;
};

// Without a window the media keeps its default values.
ReportMedia mediaOf(const QQuickItem *context)
{
    ReportMedia media;
    if (const QQuickWindow *window = context ? context->window() : nullptr) {
        media.size = QSizeF(window->width(), window->height());
        media.devicePixelRatio = window->effectiveDevicePixelRatio();
    }
    return media;
}

modal::KorvoModalRoute *openComposer(QQuickItem *context, QObject *composer)
{
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    if (!engine)
        return modal::openAdaptiveModal(context, nullptr);
    const double width = context->window() ? context->window()->width() : 0;
    const QVariantMap properties{{u"composer"_s, QVariant::fromValue(composer)}};
    const QSizeF dialog = composerDialogSize(width);
    // An empty size is composerDialogSize's answer for compact windows: the composer then opens as
    // an adaptive modal, otherwise as a fading dialog of that fixed size.
    if (dialog.isEmpty()) {
        QQmlComponent content(engine, composerUrl);
        return modal::openAdaptiveModal(context, &content, properties);
    }
    QQmlComponent page(engine, composerDialogUrl);
    QQmlComponent fade(engine, composerFadeUrl);
    QVariantMap pageProperties = properties;
    pageProperties.insert(u"dialogWidth"_s, dialog.width());
    pageProperties.insert(u"dialogHeight"_s, dialog.height());
    return modal::openKorvoGeneralDialog(context, &page, &fade, pageProperties);
}

} // namespace

// Sizes the dialog by the window's form factor; the compact case falls out of the switch to the
// empty size, which means no dialog.
QSizeF composerDialogSize(double windowWidth)
{
    switch (ds::formFactorFor(windowWidth)) {
    case ds::KorvoFormFactor::large:
        return {680, 760};
    case ds::KorvoFormFactor::medium:
        return {560, 760};
    case ds::KorvoFormFactor::compact:
        break;
    }
    return {};
}

bool fieldReportOpen() { return g_open; }

QCoro::Task<> showFieldReport(QPointer<QQuickItem> context, ProviderContainer &container,
                              std::optional<qint64> suspectPanelId)
{
    // No suspension lies between this test and the flag being set below, so two calls on the UI
    // thread cannot both get through. The container is held by reference across the waits, so it
    // must outlive the flow.
    if (g_open || !context || container.read(reportingSuppressedProvider))
        co_return;
    const OpenFlag open;
    const ReportMedia media = mediaOf(context);
    // The picture first, so the composer is never in it.
    const std::shared_ptr<AppFrameCapture> frames = container.read(appFrameCaptureProvider);
    std::optional<QByteArray> screenshot = co_await frames->capture();
    // The item may have gone during the capture; the QPointer is then null and the picture is
    // dropped.
    if (!context)
        co_return;
    const std::shared_ptr<ReportCapture> capture = container.read(reportCaptureProvider);
    // The task is wrapped, not awaited, so the composer opens without waiting for the report and
    // receives it through the future. The local shared_ptr keeps the capture object alive until
    // this coroutine ends.
    const Future<FieldReport> captured = Future<FieldReport>::fromTask(
        capture->capture(media, std::move(screenshot), suspectPanelId));
    // Created without a parent, so nothing owns it until it is given to the route's frame or, when
    // no route opened, to deleteLater.
    auto *composer = new fieldreportui::FieldReportComposerModel(container, captured);
    QPointer<modal::KorvoModalRoute> route = openComposer(context, composer);
    // The composer lives exactly as long as what shows it.
    if (route && route->frame())
        composer->setParent(route->frame());
    else
        composer->deleteLater();
    (void)co_await modal::awaitModalRoute(route);
}

void openFieldReport(QPointer<QQuickItem> context, std::optional<qint64> suspectPanelId)
{
    ProviderContainer *container = context ? containerOf(context.data()) : nullptr;
    if (!container)
        return;
    // The container was looked up from the context just before, so a null context or one outside
    // any container never starts the flow.
    fireAndForget(showFieldReport(context, *container, suspectPanelId), u"field report"_s);
}

Override reportEntryOverride()
{
    // Watching the suppressed flag, rather than reading it once, rebuilds the entry whenever the
    // flag changes. showFieldReport still checks it again when called.
    return overrideWith(reportEntryProvider, [](Ref &ref) {
        return ReportEntry{ref.watch(reportingSuppressedProvider), &openFieldReport};
    });
}

namespace fieldreportui {

// Entry for QML, with no suspect panel to name.
void FieldReportFlow::show(QQuickItem *context) { openFieldReport(QPointer(context), std::nullopt); }

} // namespace fieldreportui

} // namespace korvo


/*
 * Loads the site-operations QML sheets and bundles them with the shared dialogs into one
 * SiteOpsModals value. The run and history sheets pack their arguments into a property map and go
 * through showSheet, which compiles the QML file and waits for the modal to close. The device
 * sheet goes through modal::showSheetFile instead, because it has to hand back a result.
 */
#include "features/site_ops/ui/siteopsmodals.h"

#include "features/site_ops/ui/devicessectionview.h"
#include "features/site_ops/ui/siteopstypes.h"

#include "ui/viewmodel/containerscope.h"

#include "features/stepup/ui/showstepupsheet.h"
#include "ui/modal/modalhelpers.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcSiteOpsUi, "korvo.siteops.ui")

QCoro::Task<> showSheet(QQuickItem *context, QString file, QVariantMap properties)
{
    // A null item, or one that no QML engine made, ends the task quietly with a warning, so
    // callers see the same completion as for a closed sheet.
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    if (!engine) {
        qCWarning(lcSiteOpsUi) << "no QML engine to show" << file;
        co_return;
    }
    // Kept until the modal closes, so the objects it made keep their type.
    const auto component = std::make_shared<QQmlComponent>(engine, QUrl(u"qrc:/qt/qml/Korvo/SiteOps/"_s + file),
                                                            QQmlComponent::PreferSynchronous);
    // Errors can be read straight away because a qrc file is local and PreferSynchronous has it
    // compiled before the constructor returns.
    if (component->isError()) {
        qCWarning(lcSiteOpsUi).noquote() << component->errorString();
        co_return;
    }
    // The modal gets a raw pointer; the shared pointer in this coroutine's frame keeps the
    // component alive until the await below finishes.
    auto shown = modal::showAdaptiveModal(context, component.get(), std::move(properties));
    co_await shown;
}

} // namespace

QCoro::Task<> showCommandRunSheet(QQuickItem *context, QString runId, QString slug, std::optional<QString> label,
                                  QList<CommandStep> steps)
{
    // This function is not a coroutine: everything is moved by value into showSheet's frame, so
    // nothing refers to these locals after the return. A missing label reaches QML as an empty
    // string, the same as an empty one.
    QVariantMap properties{
        {u"slug"_s, slug},
        {u"runId"_s, runId},
        {u"label"_s, label.value_or(QString())},
        {u"steps"_s, QVariant::fromValue(CommandStepList{steps})},
    };
    return showSheet(context, u"CommandRunSheet.qml"_s, std::move(properties));
}

QCoro::Task<> showCommandHistorySheet(QQuickItem *context, SiteCommand command, QString slug)
{
    QVariantMap properties{
        {u"slug"_s, slug},
        {u"commandId"_s, command.id},
        {u"commandLabel"_s, command.label},
    };
    return showSheet(context, u"CommandHistorySheet.qml"_s, std::move(properties));
}

QCoro::Task<std::optional<DeviceSheetAction>> showDeviceSheet(QQuickItem *context, DeviceRow row)
{
    // The system clock is only the fallback; inside a provider container the overridable clock
    // decides, so tests can fix the time.
    QDateTime now = QDateTime::currentDateTime();
    if (ProviderContainer *container = context ? containerOf(context) : nullptr)
        now = container->read(devicesClockProvider)();
    // The view is computed once from this instant and handed over as a value.
    QVariantMap properties{{u"sheet"_s, QVariant::fromValue(DeviceSheetView::of(row, now))}};
    const std::optional<QVariant> result =
        co_await modal::showSheetFile(QPointer<QQuickItem>(context), QUrl(u"qrc:/qt/qml/Korvo/SiteOps/DeviceSheet.qml"_s),
                                      std::move(properties));
    // Closing without a usable value counts as no action.
    if (!result || !result->canConvert<int>())
        co_return std::nullopt;
    // The number from QML is matched against the known actions rather than cast, so an unknown one
    // becomes none instead of an invalid enum value.
    switch (result->toInt()) {
    case int(DeviceSheetAction::remove):
        co_return DeviceSheetAction::remove;
    case int(DeviceSheetAction::openNotifications):
        co_return DeviceSheetAction::openNotifications;
    default:
        co_return std::nullopt;
    }
}

std::shared_ptr<const SiteOpsModals> appSiteOpsModals(std::function<QCoro::Task<bool>(QQuickItem *context)> enrollment)
{
    auto modals = std::make_shared<SiteOpsModals>();
    modals->confirm = modal::showKorvoConfirm;
    modals->stepUp = showStepUpSheet;
    if (enrollment) {
        modals->enrollment = std::move(enrollment);
    } else {
        // Filled in even without a flow, since calling an empty std::function throws; false reads
        // as not finished.
        modals->enrollment = [](QQuickItem *) -> QCoro::Task<bool> {
            qCWarning(lcSiteOpsUi) << "no verification set-up was handed in";
            co_return false;
        };
    }
    modals->runSheet = [](QQuickItem *context, QString runId, QString slug, std::optional<QString> label,
                          QList<CommandStep> steps) {
        return showCommandRunSheet(context, std::move(runId), std::move(slug), std::move(label), std::move(steps));
    };
    modals->history = [](QQuickItem *context, SiteCommand command, QString slug) {
        return showCommandHistorySheet(context, std::move(command), std::move(slug));
    };
    modals->deviceSheet = showDeviceSheet;
    return modals;
}

// Built here without a set-up flow, so enrollment only logs and answers false unless the provider
// is overridden.
const Provider<std::shared_ptr<const SiteOpsModals>> siteOpsModalsProvider(
    u"siteOpsModalsProvider"_s, [](Ref &) { return appSiteOpsModals(); }, KeepAlive);

} // namespace korvo

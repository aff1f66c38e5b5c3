/*
 * Fills the table of modal functions that the security cards and sheets call. Most entries point
 * straight at a shared dialog or flow, while the local sheet coroutine loads a QML component by
 * URL and waits for its modal to close. Callers get the table through the provider, so replacing
 * that provider replaces each dialog at once.
 */
#include "features/security/ui/securitymodals.h"

#include "ui/modal/modalhelpers.h"
#include "ui/modal/snackbar.h"
#include "features/security/ui/enrollment/showenrollmentflow.h"
#include "features/security/ui/enrollment/showphoneverifysheet.h"
#include "features/stepup/ui/showstepupsheet.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcSecurityUi, "korvo.security.ui")

QCoro::Task<std::optional<QVariant>> sheet(QQuickItem *context, QUrl url, QVariantMap properties)
{
    // A null context also ends here without an engine. The caller then gets an empty result and no
    // exception, and the reason appears only in the log.
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    if (!engine) {
        qCWarning(lcSecurityUi) << "no QML engine to show" << url;
        co_return std::nullopt;
    }
    // Kept until the modal closes, so the objects it made keep their type.
    const auto component = std::make_shared<QQmlComponent>(engine, url, QQmlComponent::PreferSynchronous);
    if (component->isError()) {
        qCWarning(lcSecurityUi).noquote() << component->errorString();
        co_return std::nullopt;
    }
    auto shown = modal::showAdaptiveModal(context, component.get(), std::move(properties));
    std::optional<QVariant> result = co_await shown;
    co_return result;
}

} // namespace

// The table is filled while still mutable and returned as pointer to const, so no holder can
// change an entry for the others.
std::shared_ptr<const SecurityModals> appSecurityModals()
{
    auto modals = std::make_shared<SecurityModals>();
    modals->confirm = modal::showKorvoConfirm;
    modals->stepUp = showStepUpSheet;
    modals->snackBar = [](QQuickItem *context, QString text) {
        // A view that went meanwhile has no window to report in.
        if (context)
            modal::showSnackBar(context, std::move(text));
    };
    modals->enrollment = showEnrollmentFlow;
    modals->phoneVerify = showPhoneVerifySheet;
    modals->sheet = sheet;
    return modals;
}

const Provider<std::shared_ptr<const SecurityModals>> securityModalsProvider(
    QStringLiteral("securityModalsProvider"), [](Ref &) { return appSecurityModals(); }, KeepAlive);

} // namespace korvo

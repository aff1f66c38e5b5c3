/*
 * Runs the start of a view-as session as one coroutine: open the confirm sheet, wait for its
 * answer, mark the user name busy, send the start request, clear the mark. The sheet's answer
 * travels as a map that ViewAsConfirm::result builds and showViewAsConfirm reads back, so both
 * must keep the same "reason" key. A cancelled sheet, or one that could not be loaded, ends the
 * run before the busy setter is called.
 */
#include "ui/viewas/startviewingas.h"

#include "core/kernel/container.h"
#include "domain/session/actingas.h"
#include "ui/modal/modalhelpers.h"
#include "ui/modal/snackbar.h"
#include "ui/viewas/viewastexts.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcViewAs, "korvo.viewas")

const QUrl confirmSheetUrl(u"qrc:/qt/qml/Korvo/ViewAs/ViewAsConfirmSheet.qml"_s);

} // namespace

QCoro::Task<std::optional<ViewAsConfirmResult>> showViewAsConfirm(QPointer<QQuickItem> context, QString displayName,
                                                                  std::optional<QString> rolesLine)
{
    QQmlEngine *engine = context ? qmlEngine(context.data()) : nullptr;
    if (!engine) {
        qCWarning(lcViewAs) << "no QML engine to show the view-as confirmation";
        co_return std::nullopt;
    }
    // A local of the coroutine, so the component stays alive across the await below, for as long
    // as the modal is open.
    QQmlComponent content(engine, confirmSheetUrl, QQmlComponent::PreferSynchronous);
    if (content.isError()) {
        qCWarning(lcViewAs).noquote() << content.errorString();
        co_return std::nullopt;
    }
    const QVariantMap properties{{u"displayName"_s, displayName}, {u"rolesLine"_s, rolesLine.value_or(QString())}};
    const std::optional<QVariant> closed = co_await modal::showAdaptiveModal(context.data(), &content, properties);
    if (!closed)
        co_return std::nullopt;
    const QVariant reason = closed->toMap().value(u"reason"_s);
    ViewAsConfirmResult result;
    // A confirmation without a reason carries a null variant, which is not a QString: the reason
    // then stays unset, but the result is still returned, since only std::nullopt means cancelled.
    if (reason.metaType() == QMetaType::fromType<QString>())
        result.reason = viewastexts::confirmedReason(reason.toString());
    co_return result;
}

QCoro::Task<> startViewingAs(QPointer<QQuickItem> context, ProviderContainer *container, QString displayName,
                             ViewAsBusySetter busy, QString username, std::optional<QString> rolesLine)
{
    // The window's snack bar, taken before anything is awaited: a failure is
    // told there even when the calling view has gone meanwhile.
    const modal::SnackBarMessenger messenger(context.data());
    const std::optional<ViewAsConfirmResult> confirmed =
        co_await showViewAsConfirm(context, displayName, std::move(rolesLine));
    if (!confirmed || !container)
        co_return;
    if (busy)
        busy(username);
    // The failure is kept so that the mark set by busy(username) is cleared on both ways out: at
    // the end once the message is shown, or before the rethrow when showing the message itself
    // throws.
    std::exception_ptr failure;
    try {
        co_await container->read(actingAsProvider.notifier()).start(username, confirmed->reason);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        try {
            messenger.show(viewAsErrorText(failure));
        } catch (...) {
            if (busy)
                busy(std::nullopt);
            throw;
        }
    }
    if (busy)
        busy(std::nullopt);
}

QString ViewAsConfirm::text() { return viewastexts::confirmText(); }
QString ViewAsConfirm::reasonLabel() { return viewastexts::reasonLabel(); }
QString ViewAsConfirm::cancelLabel() { return viewastexts::cancel(); }
QString ViewAsConfirm::startLabel() { return viewastexts::startViewing(); }
int ViewAsConfirm::reasonMaxLength() { return viewastexts::kReasonMaxLength; }
QString ViewAsConfirm::title(const QString &displayName) { return viewastexts::confirmTitle(displayName); }
QString ViewAsConfirm::startSpoken(const QString &displayName) { return viewastexts::startViewingSpoken(displayName); }

QVariantMap ViewAsConfirm::result(const QString &reasonText)
{
    // Blank text such as "  " gives a null variant under the key, not an empty string;
    // showViewAsConfirm tells the two apart by type.
    const std::optional<QString> reason = viewastexts::confirmedReason(reasonText);
    return {{u"reason"_s, reason ? QVariant(*reason) : QVariant()}};
}

} // namespace korvo

/*
 * Runs the account-deletion sheet from opening to the end of its flow. showAccountDeletion creates
 * the flow and the model, opens the modal, waits for it to close and then lets the flow finish.
 * The model reaches the flow only through its send function and derives its texts and buttons from
 * the last result. Send, answer and close can overlap, so guarded pointers and the closed flag
 * decide whether an answer still reaches the view.
 */
#include "features/admin/ui/accountdeletionsheet.h"

#include "core/kernel/async.h"
#include "core/errors/reporterror.h"
#include "core/kernel/container.h"
#include "features/admin/state/accountdeletion.h"
#include "ui/modal/modalhelpers.h"
#include "ui/modal/modalopeners.h"
#include "ui/viewmodel/containerscope.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcAccountDeletion, "korvo.admin.accountdeletion")

const QUrl sheetUrl(u"qrc:/qt/qml/Korvo/Admin/AccountDeletionSheet.qml"_s);

} // namespace

// The coroutine keeps only a reference to the container, which must therefore outlive the whole
// flow, not just the opening of the sheet.
QCoro::Task<> showAccountDeletion(QPointer<QQuickItem> context, ProviderContainer &container)
{
    QQmlEngine *engine = context ? qmlEngine(context.data()) : nullptr;
    if (!engine) {
        qCWarning(lcAccountDeletion) << "no QML engine to show the account deletion";
        co_return;
    }
    // Shared with the model's send function, so the flow lives until both this coroutine and the
    // model have let go of it.
    const auto flow = std::make_shared<AccountDeletionFlow>(container);
    QQmlComponent content(engine, sheetUrl, QQmlComponent::PreferSynchronous);
    if (content.isError()) {
        qCWarning(lcAccountDeletion).noquote() << content.errorString();
        co_return;
    }
    // Held through a QPointer because the model is destroyed with the modal's frame, which can
    // happen before the wait below returns.
    QPointer<adminui::AccountDeletionSheetModel> sheet =
        new adminui::AccountDeletionSheetModel(flow->email(), flow->demo(), [flow] { return flow->send(); });
    QPointer<modal::KorvoModalRoute> route =
        modal::openAdaptiveModal(context.data(), &content, {{u"sheet"_s, QVariant::fromValue(sheet.data())}});
    // The sheet's state lives exactly as long as what shows it.
    if (route && route->frame())
        sheet->setParent(route->frame());
    else
        sheet->deleteLater();
    (void)co_await modal::awaitModalRoute(route);
    if (sheet)
        sheet->markClosed();
    // Awaited only after the sheet is closed and marked so, which means nothing the flow does from
    // here on changes the sheet.
    co_await flow->finish();
}

void openAccountDeletion(QPointer<QQuickItem> context)
{
    ProviderContainer *container = context ? containerOf(context.data()) : nullptr;
    if (!container)
        return;
    fireAndForget(showAccountDeletion(context, *container), u"account deletion"_s);
}

namespace adminui {

AccountDeletionSheetModel::AccountDeletionSheetModel(QString email, bool demo, Send send, QObject *parent)
    : QObject(parent)
    , m_email(std::move(email))
    , m_demo(demo)
    , m_send(std::move(send))
{
}

// Derived from the result instead of being stored, so the two cannot disagree. With no result it
// is asking, which is also the stage during a retry.
AccountDeletionSheetModel::Stage AccountDeletionSheetModel::stage() const
{
    if (!m_result)
        return Stage::asking;
    if (std::holds_alternative<AccountDeletionScheduled>(*m_result))
        return Stage::scheduled;
    if (std::holds_alternative<AccountDeletionDemoRefused>(*m_result))
        return Stage::refused;
    return Stage::failed;
}

QString AccountDeletionSheetModel::title() const
{
    return stage() == Stage::scheduled ? accountdeletiontexts::scheduledTitle() : accountdeletiontexts::askTitle();
}

QStringList AccountDeletionSheetModel::paragraphs() const
{
    // The std::get calls cannot throw, since stage() names these cases only when that alternative
    // is held. A failure keeps the facts on screen and adds its notice separately.
    switch (stage()) {
    case Stage::scheduled:
        return {accountDeletionScheduledMessage(std::get<AccountDeletionScheduled>(*m_result).deleteBy)};
    case Stage::refused:
        return {std::get<AccountDeletionDemoRefused>(*m_result).message};
    case Stage::asking:
    case Stage::failed:
        break;
    }
    return accountDeletionFacts(m_email, m_demo);
}

QString AccountDeletionSheetModel::notice() const
{
    return stage() == Stage::failed ? accountdeletiontexts::failureNotice() : QString();
}

bool AccountDeletionSheetModel::offersCancel() const
{
    const Stage now = stage();
    return now == Stage::asking || now == Stage::failed;
}

QString AccountDeletionSheetModel::primaryLabel() const
{
    switch (stage()) {
    case Stage::asking:
        return accountdeletiontexts::deleteAccount();
    case Stage::failed:
        return accountdeletiontexts::tryAgain();
    case Stage::refused:
        return accountdeletiontexts::close();
    case Stage::scheduled:
        break;
    }
    return accountdeletiontexts::ok();
}

QString AccountDeletionSheetModel::cancelLabel() { return accountdeletiontexts::cancel(); }

void AccountDeletionSheetModel::send()
{
    if (m_sending || m_closed || primaryCloses() || !m_send)
        return;
    m_sending = true;
    // Clearing the result takes a failure notice away during the retry. The view is told before
    // m_send runs, and a second tap meanwhile stops at m_sending.
    m_result.reset();
    Q_EMIT changed();
    fireAndForget(runSend(QPointer(this), m_send()), u"account deletion"_s);
}

// Static with a guarded pointer, because the model may be gone when the answer arrives; self must
// be checked again after the co_await.
QCoro::Task<> AccountDeletionSheetModel::runSend(QPointer<AccountDeletionSheetModel> self,
                                                 Future<AccountDeletionResult> sent)
{
    // Starts as a failure, so an exception leaves the sheet in the failed stage, where "Try again"
    // is offered.
    AccountDeletionResult result = AccountDeletionFailed{};
    try {
        result = co_await sent;
    } catch (...) {
        // The send function never fails; should it, the person may try again.
        reportError(std::current_exception(), u"account deletion"_s);
    }
    if (!self || self->m_closed)
        co_return;
    // Both fields are set before the one signal, so no binding sees a result while sending is
    // still true.
    self->m_sending = false;
    self->m_result = std::move(result);
    Q_EMIT self->changed();
}

void AccountDeletion::show(QQuickItem *context) { openAccountDeletion(QPointer(context)); }

} // namespace adminui

} // namespace korvo

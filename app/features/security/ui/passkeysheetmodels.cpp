/*
 * Runs the actions of the two passkey sheets: rename, remove and create. An invokable method
 * checks busy and its input, then starts a coroutine that raises busy, clears the old error and
 * awaits the notifier. An exception is caught and handed to finish, which either asks the sheet to
 * close or shows the error and lets the user try again. The base class holds busy, the error line
 * and the clock for both sheets.
 */
#include "features/security/ui/passkeysheetmodels.h"

#include "core/kernel/async.h"
#include "core/kernel/clock.h"
#include "features/security/state/securityoverview.h"
#include "features/security/state/securitytexts.h"
#include "features/security/ui/securitymodals.h"
#include "features/security/ui/securityuitexts.h"
#include "features/stepup/state/stepuptexts.h"
#include "ui/viewmodel/containerscope.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace texts = securityui;

namespace {

// QML calls the invokable methods and cannot await them, so the task is detached here.
void startSheetTask(QCoro::Task<> task)
{
    fireAndForget(std::move(task), u"zone"_s);
}

} // namespace

PasskeySheetBase::PasskeySheetBase(QObject *parent)
    : ViewModel(parent)
{
}

QString PasskeySheetBase::cancelLabel()
{
    return texts::cancel;
}

// Runs once the container is available. The listener's body is empty because only the subscription
// matters: it keeps the overview provider in use.
void PasskeySheetBase::attached()
{
    m_clock = container().read(securityClockProvider);
    // The overview stays loaded while a sheet is open.
    listen(securityOverviewProvider, [](const AsyncValue<SecurityOverview> &) {});
}

// Busy and error share the changed signal, so an unchanged value returns early to spare the
// bindings of both a needless update.
void PasskeySheetBase::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT changed();
}

void PasskeySheetBase::setError(QString error)
{
    if (m_error == error)
        return;
    m_error = std::move(error);
    Q_EMIT changed();
}

SecurityOverviewNotifier &PasskeySheetBase::notifier() const
{
    return container().read(securityOverviewProvider.notifier());
}

// Gives an invalid QDateTime when there is neither a stored clock nor a container.
QDateTime PasskeySheetBase::now() const
{
    if (m_clock)
        return m_clock();
    // Bindings may read the subtitle while QML still sets the passkey, before
    // the model is attached: the container of its engine gives the time.
    if (ProviderContainer *c = containerOf(this))
        return c->read(securityClockProvider)();
    return QDateTime();
}

// After a success busy stays true, so a further tap while the sheet is closing is still ignored.
// After a failure busy must drop, or the guards in rename, remove and create would block a retry.
void PasskeySheetBase::finish(const std::exception_ptr &failure)
{
    if (!failure) {
        Q_EMIT closeRequested();
        return;
    }
    setBusy(false);
    setError(stepUpErrorText(failure).value_or(QString()));
}

// One passkey's sheet.

PasskeySheetModel::PasskeySheetModel(QObject *parent)
    : PasskeySheetBase(parent)
{
}

// One signal refreshes title, subtitle and name, which are all derived from the stored passkey.
void PasskeySheetModel::setPasskey(PasskeySummary passkey)
{
    if (passkey == m_passkey)
        return;
    m_passkey = std::move(passkey);
    Q_EMIT passkeyChanged();
}

QString PasskeySheetModel::title() const
{
    return m_passkey.name.isEmpty() ? texts::passkeyFallbackName : m_passkey.name;
}

QString PasskeySheetModel::subtitle() const
{
    return passkeyRowSubtitle(m_passkey, now());
}

QString PasskeySheetModel::nameLabel()
{
    return texts::passkeyNameLabel;
}

QString PasskeySheetModel::removeLabel()
{
    return texts::removePasskey;
}

QString PasskeySheetModel::saveLabel()
{
    return texts::save;
}

// With the stored name "Laptop", the input " Laptop " trims to the same text and closes the sheet
// without a request. Blank input does the same.
void PasskeySheetModel::rename(const QString &text)
{
    if (busy())
        return;
    const QString name = text.trimmed();
    if (name.isEmpty() || name == m_passkey.name) {
        Q_EMIT closeRequested();
        return;
    }
    startSheetTask(runRename(name));
}

// QCoro runs a task at once up to its first suspension, so busy is already true when rename
// returns and a second tap finds it set.
QCoro::Task<> PasskeySheetModel::runRename(QString name)
{
    QPointer<PasskeySheetModel> self(this);
    setBusy(true);
    setError({});
    std::exception_ptr failure;
    try {
        auto request = notifier().renamePasskey(m_passkey.id, name);
        co_await request;
    } catch (...) {
        failure = std::current_exception();
    }
    // The sheet may have been destroyed during the request, and finish would then touch a dead
    // object.
    if (self)
        finish(failure);
}

void PasskeySheetModel::remove(QQuickItem *context)
{
    if (busy())
        return;
    startSheetTask(runRemove(QPointer<QQuickItem>(context)));
}

// Asks for confirmation, then fetches a challenge, has it verified, and only then deletes. Busy is
// raised after the confirmation, so declining has nothing to undo.
QCoro::Task<> PasskeySheetModel::runRemove(QPointer<QQuickItem> context)
{
    QPointer<PasskeySheetModel> self(this);
    const std::shared_ptr<const SecurityModals> shown = container().read(securityModalsProvider);
    // Copied before the first wait, so the deletion hits the passkey the dialog asked about even
    // if the property is set again meanwhile.
    const QString passkeyId = m_passkey.id;

    modal::KorvoConfirmSpec spec{texts::removePasskeyTitle, texts::removePasskeyMessage(m_passkey.name),
                                 texts::remove};
    auto asking = shown->confirm(context, std::move(spec));
    const bool confirmed = co_await asking;
    if (!confirmed || !self)
        co_return;

    setBusy(true);
    setError({});
    std::exception_ptr failure;
    try {
        auto request = notifier().securityChallenge();
        StepUpChallenge challenge = co_await request;
        if (!self)
            co_return;
        auto sheet = shown->stepUp(context, std::move(challenge), texts::verifyBeforeRemoving);
        const std::optional<StepUpResult> verified = co_await sheet;
        // Tested before the result, because the dismissed branch calls setBusy on this object.
        if (!self)
            co_return;
        if (!verified) {
            // Dismissed: the removal is cancelled without a word.
            setBusy(false);
            co_return;
        }
        // The deletion carries the id from the step-up result, which is why it cannot be sent
        // before the sheet has answered.
        auto removal = notifier().deletePasskey(passkeyId, verified->challengeId);
        co_await removal;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        finish(failure);
}

// The add sheet.

AddPasskeyModel::AddPasskeyModel(QObject *parent)
    : PasskeySheetBase(parent)
{
}

void AddPasskeyModel::setChallengeId(const QString &id)
{
    if (id == m_challengeId)
        return;
    m_challengeId = id;
    Q_EMIT challengeIdChanged();
}

QString AddPasskeyModel::title()
{
    return texts::addPasskeyTitle;
}

QString AddPasskeyModel::nameLabel()
{
    return texts::addPasskeyNameLabel;
}

QString AddPasskeyModel::createLabel()
{
    return texts::createPasskey;
}

// Unlike rename, a blank name keeps the sheet open with an error: there is no earlier name to fall
// back on, and "   " trims to empty.
void AddPasskeyModel::create(const QString &text)
{
    if (busy())
        return;
    const QString name = text.trimmed();
    if (name.isEmpty()) {
        setError(texts::nameRequired);
        return;
    }
    startSheetTask(runCreate(name));
}

// The name lives in the coroutine frame, so it stays valid although create has long returned when
// the request finishes.
QCoro::Task<> AddPasskeyModel::runCreate(QString name)
{
    QPointer<AddPasskeyModel> self(this);
    setBusy(true);
    setError({});
    std::exception_ptr failure;
    try {
        auto request = notifier().addPasskey(name, m_challengeId);
        co_await request;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        finish(failure);
}

} // namespace korvo

#include "moc_passkeysheetmodels.cpp"

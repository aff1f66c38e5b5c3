/*
 * Runs the writes and dialogs of a notify view as coroutines and keeps, per key, whether a write
 * is busy and what its last error was. A flow marks its key busy, waits, then records an error
 * text or none and clears the mark, and changed() tells the view to redraw. The view may close
 * during any wait, so each flow holds a QPointer to this object and asks shown() before it touches
 * the state or the host again. Failures that have no text for the user are rethrown to the caller
 * after the mark is cleared.
 */
#include "features/notify/state/sitenotifyflows.h"

#include "core/kernel/container.h"
#include "core/network/appexception.h"
#include "data/notify/notifyexception.h"
#include "data/notify/selfnotify.h"
#include "features/notify/state/sitenotifytexts.h"

namespace korvo {

std::optional<QString> notifyWriteErrorText(const std::exception_ptr &failure)
{
    // Rethrowing is the way to sort an exception_ptr by type. The pointer must not be null, so
    // callers test it first.
    try {
        std::rethrow_exception(failure);
    } catch (const NotifyException &e) {
        return e.text();
    } catch (const ActingReadOnlyException &e) {
        return e.message();
    } catch (...) {
        return std::nullopt;
    }
}

SiteNotifyFlows::SiteNotifyFlows(ProviderContainer &container, NotifyFlowHost &host, QObject *parent)
    : QObject(parent)
    , m_container(container)
    , m_host(host)
{
}

std::optional<QString> SiteNotifyFlows::errorFor(const QString &key) const
{
    const auto it = m_errors.constFind(key);
    if (it == m_errors.cend())
        return std::nullopt;
    return *it;
}

// Static, and given the QPointer, so it can be asked after the object is destroyed: the pointer is
// then null and m_host is not read.
bool SiteNotifyFlows::shown(const QPointer<SiteNotifyFlows> &flows)
{
    return flows && flows->m_host.viewShown();
}

void SiteNotifyFlows::setError(const QString &key, const QString &text)
{
    m_errors.insert(key, text);
    Q_EMIT changed();
}

void SiteNotifyFlows::markBusy(const QString &key)
{
    // Starting a write drops the key's previous error, so an old refusal does not stand beside a
    // new attempt.
    m_busy.insert(key);
    m_errors.remove(key);
    Q_EMIT changed();
}

void SiteNotifyFlows::clearBusy(const QString &key)
{
    // Emits only when the key was really busy, so a repeated call causes no redraw. The error map
    // is left alone, which lets a text set just before survive.
    if (m_busy.remove(key))
        Q_EMIT changed();
}

QCoro::Task<> SiteNotifyFlows::runWrite(QString key, std::function<QCoro::Task<>()> write,
                                        std::optional<QString> success)
{
    QPointer<SiteNotifyFlows> self(this);
    if (!shown(self))
        co_return;
    // Looked up before the write, so the message shows even when the view closes meanwhile.
    const std::function<void(const QString &)> tell = m_host.messageHost();
    markBusy(key);
    std::exception_ptr failure;
    try {
        co_await write();
    } catch (...) {
        // The failure is only kept here and sorted below, where the view's state can be settled
        // before anything is rethrown.
        failure = std::current_exception();
    }
    if (!failure) {
        // Not guarded by shown(): tell is a local copy, so it needs neither this object nor the
        // host.
        if (success && tell)
            tell(*success);
    } else {
        const std::optional<QString> text = notifyWriteErrorText(failure);
        if (!text) {
            // Without this the key would stay busy for good, since the rethrow skips the clearing
            // at the end.
            if (shown(self))
                self->clearBusy(key);
            std::rethrow_exception(failure);
        }
        if (shown(self))
            self->setError(key, *text);
    }
    if (shown(self))
        self->clearBusy(key);
}

QCoro::Task<> SiteNotifyFlows::addMethodFlow(NotifySelf notifySelf, NotifyChannel channel, Site site, QString key)
{
    QPointer<SiteNotifyFlows> self(this);
    if (!shown(self))
        co_return;
    const std::optional<NotifyMethodDraft> input = co_await m_host.addMethodSheet(channel, notifySelf, site.name);
    // An empty input means the sheet gave no draft; nothing has been marked busy yet, so there is
    // nothing to undo.
    if (!input || !shown(self))
        co_return;
    self->markBusy(key);
    ProviderContainer *container = &self->m_container;
    std::optional<NotifyAddReceipt> receipt;
    std::exception_ptr failure;
    try {
        SelfNotify &notifier = container->read(selfNotifyProvider(site.slug).notifier());
        receipt = co_await notifier.addMethod(channel.channel, input->label, input->value);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const std::optional<QString> text = notifyWriteErrorText(failure);
        if (!text) {
            if (shown(self))
                self->clearBusy(key);
            std::rethrow_exception(failure);
        }
        if (shown(self))
            self->setError(key, *text);
    }
    if (shown(self))
        self->clearBusy(key);
    // The receipt is empty after a failed add, whose error is already under the key, so the verify
    // sheet opens only for a method that was really added.
    if (!receipt || !shown(self))
        co_return;
    NotifyVerifyRequest request;
    request.channel = channel.channel;
    request.siteSlug = site.slug;
    request.cooldownEndsAt = receipt->cooldownEndsAt;
    request.destination = input->value;
    request.justAdded = true;
    request.methodId = receipt->id;
    request.siteName = site.name;
    // The method exists even when its code could not be sent, so the sheet opens either way and
    // only its starting state differs.
    request.start = receipt->verificationSent ? VerifyStart::codeSent : VerifyStart::sendFailed;
    (void)co_await self->m_host.verifyCodeSheet(request);
}

QCoro::Task<> SiteNotifyFlows::verifyExistingFlow(NotifyMethod method, Site site)
{
    QPointer<SiteNotifyFlows> self(this);
    if (!shown(self))
        co_return;
    NotifyVerifyRequest request;
    request.channel = method.channel;
    request.siteSlug = site.slug;
    request.cooldownEndsAt = method.cooldownEndsAt;
    request.destination = method.display;
    request.justAdded = false;
    request.methodId = method.id;
    request.siteName = site.name;
    // Only a stopped method starts by asking for a new code; any other state opens as if a code is
    // already on its way.
    request.start = method.state == NotifyMethodState::stopped ? VerifyStart::needsNewCode
                                                                : VerifyStart::codeSent;
    (void)co_await m_host.verifyCodeSheet(request);
}

QCoro::Task<> SiteNotifyFlows::routeNow(QString slug, NotifyMethod method)
{
    // The write and the text are locals: GCC 12 destroys a closure or an
    // optional built in place inside a co_await expression twice.
    ProviderContainer *container = &m_container;
    const QString id = method.id;
    // The closure captures copies and a container pointer, not this object, so the write can
    // finish after the view is gone.
    std::function<QCoro::Task<>()> write = [container, slug, id]() {
        return setRulesInTurn(container, slug, QStringList{id}, QList<int>{0}, false);
    };
    // The method's id serves as the key, so the busy mark and the error belong to that one method.
    std::optional<QString> success = notifytexts::routedNow(method.label);
    co_await runWrite(id, std::move(write), std::move(success));
}

QCoro::Task<> setRulesInTurn(ProviderContainer *container, QString slug, QStringList methodIds, QList<int> minutes,
                             bool acknowledgeSilent)
{
    // The list is a by-value parameter held in the coroutine's frame, so iterating over it across
    // waits is valid. The notifier is read anew in each round instead of being kept over a wait.
    // If the second of three ids fails, the first stays changed and the third is not tried.
    for (const QString &id : methodIds) {
        SelfNotify &notifier = container->read(selfNotifyProvider(slug).notifier());
        (void)co_await notifier.setRules(id, minutes, acknowledgeSilent);
    }
}

} // namespace korvo

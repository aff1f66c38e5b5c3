/*
 * Runs the user's changes to contact methods, push and text alarms, from the sheet or switch to
 * the stored write. openMethodFlow shows a method's sheet and hands the chosen action to one of
 * the other flows. A flow that changes something packs the change into a function and gives it to
 * runWrite, under the method's id or a shared key for push or text. The view can go away while a
 * sheet is open, so the flows test shown again after each sheet or confirmation before they touch
 * flows.
 */
#include "features/notify/state/notifyviewflows.h"

#include "core/kernel/container.h"
#include "data/notify/selfnotify.h"
#include "features/notify/state/notifycopy.h"
#include "features/notify/state/sitenotifyflows.h"
#include "features/notify/state/sitenotifyrows.h"
#include "features/notify/state/sitenotifytexts.h"

namespace korvo {

namespace {

// A separate coroutine with parameters by value, because these are copied into its own frame. If
// the lambda that calls it were itself the coroutine, its captures would live in the lambda object
// and dangle once that was destroyed during a wait. The container is held as a bare pointer and
// must outlive the write.
QCoro::Task<> renameWrite(ProviderContainer *container, QString slug, QString id, QString label)
{
    co_await container->read(selfNotifyProvider(slug).notifier()).rename(id, label);
}

QCoro::Task<> statusUpdatesWrite(ProviderContainer *container, QString slug, QString id, bool on)
{
    co_await container->read(selfNotifyProvider(slug).notifier()).setStatusUpdates(id, on);
}

QCoro::Task<> pushWrite(ProviderContainer *container, QString slug, bool on)
{
    co_await container->read(selfNotifyProvider(slug).notifier()).setPush(on);
}

} // namespace

// The setup, method and site come in by value so that they stay valid while the sheets are open;
// references could dangle across a co_await.
QCoro::Task<> openMethodFlow(QPointer<SiteNotifyFlows> flows, NotifySelf self, NotifyMethod method, Site site)
{
    if (!SiteNotifyFlows::shown(flows))
        co_return;
    const std::optional<MethodSheetAction> action = co_await flows->host().methodSheet(method, self, site.name);
    // An empty action means the sheet was dismissed. The view is tested again because it may have
    // closed during the wait.
    if (!action || !SiteNotifyFlows::shown(flows))
        co_return;
    switch (*action) {
    case MethodSheetAction::setTiming:
        co_await setTimingFlow(flows, site.slug, method, site.name);
        break;
    case MethodSheetAction::rename:
        co_await renameMethodFlow(flows, site.slug, method);
        break;
    case MethodSheetAction::verify:
        co_await flows->verifyExistingFlow(method, site);
        break;
    case MethodSheetAction::toggleStatusUpdates:
        co_await toggleStatusUpdatesFlow(flows, site.slug, method);
        break;
    case MethodSheetAction::remove:
        co_await removeMethodFlow(flows, site.slug, self, method, site.name);
        break;
    }
}

QCoro::Task<> renameMethodFlow(QPointer<SiteNotifyFlows> flows, QString slug, NotifyMethod method)
{
    if (!SiteNotifyFlows::shown(flows))
        co_return;
    const std::optional<QString> name = co_await flows->host().renameSheet(method.label, method.display);
    // Dismissing the sheet or keeping exactly the same name ends here without a write; a change of
    // case alone still counts as a new name.
    if (!name || *name == method.label || !SiteNotifyFlows::shown(flows))
        co_return;
    ProviderContainer *container = &flows->container();
    const QString id = method.id;
    const QString label = *name;
    // Captures copies and not flows, so the write itself does not depend on the view's object.
    std::function<QCoro::Task<>()> write = [container, slug, id, label]() { return renameWrite(container, slug, id, label); };
    co_await flows->runWrite(id, std::move(write));
}

QCoro::Task<> toggleStatusUpdatesFlow(QPointer<SiteNotifyFlows> flows, QString slug, NotifyMethod method)
{
    if (!SiteNotifyFlows::shown(flows))
        co_return;
    ProviderContainer *container = &flows->container();
    const QString id = method.id;
    // The new value is fixed now from the method as passed in; it is not read again when the write
    // runs.
    const bool on = !method.statusUpdates;
    std::function<QCoro::Task<>()> write = [container, slug, id, on]() { return statusUpdatesWrite(container, slug, id, on); };
    co_await flows->runWrite(id, std::move(write));
}

QCoro::Task<> setTimingFlow(QPointer<SiteNotifyFlows> flows, QString slug, NotifyMethod method, QString siteName)
{
    if (!SiteNotifyFlows::shown(flows))
        co_return;
    const std::optional<QList<int>> chosen = co_await flows->host().firesSheet(method.firesAfterMinutes, method.label);
    if (!chosen || !SiteNotifyFlows::shown(flows))
        co_return;
    const QList<int> minutes = *chosen;
    // An empty list is the "never" choice, which stops alarms on this method, so it needs a
    // confirmation that the other timings skip.
    if (minutes.isEmpty()) {
        NotifyConfirmRequest request{notifytexts::stopUsingTitle(method.label),
                                     notifytexts::stopUsingMessage(method.display, siteName),
                                     notifytexts::stopUsingConfirm()};
        const bool confirmed = co_await flows->host().confirm(request);
        if (!confirmed || !SiteNotifyFlows::shown(flows))
            co_return;
    }
    // For {0, 5} the phrase goes in as "alerts you straight away, then after 5 minutes",
    // lower-cased to sit inside a sentence.
    const QString success = minutes.isEmpty()
        ? notifytexts::notUsedAnyMore(method.label)
        : notifytexts::timingChanged(method.label, firesPhrase(minutes).toLower());
    ProviderContainer *container = &flows->container();
    const QString id = method.id;
    // True only for the empty list, which the user has confirmed above.
    const bool acknowledgeSilent = minutes.isEmpty();
    std::function<QCoro::Task<>()> write = [container, slug, id, minutes, acknowledgeSilent]() {
            return setRulesInTurn(container, slug, QStringList{id}, minutes, acknowledgeSilent);
        };
    std::optional<QString> successText = success;
    co_await flows->runWrite(id, std::move(write), std::move(successText));
}

namespace {

QCoro::Task<> removeWrite(ProviderContainer *container, QString slug, QString id, QString siteName, QString label,
                          std::function<void(const QString &)> tell)
{
    // Which message applies is known only from the receipt, so it is told here and not handed to
    // runWrite beforehand. If the delete throws, no removal message is shown.
    const NotifyDeleteReceipt receipt = co_await container->read(selfNotifyProvider(slug).notifier()).deleteMethod(id);
    // Calling an empty std::function would throw, hence the test.
    if (tell)
        tell(receipt.leftUnreachable() ? notifytexts::removedUnreachable(siteName) : notifytexts::removed(label));
}

} // namespace

QCoro::Task<> removeMethodFlow(QPointer<SiteNotifyFlows> flows, QString slug, NotifySelf self, NotifyMethod method,
                               QString siteName)
{
    if (!SiteNotifyFlows::shown(flows))
        co_return;
    int live = 0;
    bool thisLive = false;
    for (const NotifyMethod &m : self.methods) {
        if (m.state == NotifyMethodState::live) {
            ++live;
            thisLive = thisLive || m.id == method.id;
        }
    }
    // The stronger warning needs this method to be the single live one. With two live methods, or
    // when a silent one is removed beside a live one, the ordinary message is used. The count
    // comes from the setup passed in.
    const bool onlyWay = live == 1 && thisLive;
    NotifyConfirmRequest request{notifytexts::removeTitle(method.label),
                                 onlyWay ? notifytexts::removeOnlyWayMessage(siteName)
                                         : notifytexts::removeMessage(siteName, method.display),
                                 notifytexts::removeConfirm()};
    const bool confirmed = co_await flows->host().confirm(request);
    if (!confirmed || !SiteNotifyFlows::shown(flows))
        co_return;
    // The message host is looked up before the write, so the message shows
    // even when the view closes meanwhile.
    std::function<void(const QString &)> tell = flows->host().messageHost();
    ProviderContainer *container = &flows->container();
    const QString id = method.id;
    const QString label = method.label;
    std::function<QCoro::Task<>()> write = [container, slug, id, siteName, label, tell]() {
        return removeWrite(container, slug, id, siteName, label, tell);
    };
    co_await flows->runWrite(id, std::move(write));
}

QCoro::Task<> sitePushChange(QPointer<SiteNotifyFlows> flows, Site site, bool on)
{
    if (!SiteNotifyFlows::shown(flows))
        co_return;
    ProviderContainer *container = &flows->container();
    const QString slug = site.slug;
    std::function<QCoro::Task<>()> write = [container, slug, on]() { return pushWrite(container, slug, on); };
    std::optional<QString> success = on ? notifytexts::pushOn(site.name) : notifytexts::pushOff(site.name);
    // Push is one switch per site, so the write runs under the shared push key and not under a
    // method's id.
    co_await flows->runWrite(notifykeys::push, std::move(write), std::move(success));
}

QCoro::Task<> siteTextTurnOnFlow(QPointer<SiteNotifyFlows> flows, NotifySelf self, Site site)
{
    if (!SiteNotifyFlows::shown(flows))
        co_return;
    // The plan is worked out from the setup passed in, and its kind says which of its fields is
    // used: methodIds for routeSilent, method for verify, channel for add. The last two are
    // dereferenced without a test, so siteTextTurnOn must fill them for those kinds.
    const SiteTextTurnOn plan = siteTextTurnOn(self);
    switch (plan.kind) {
    // The braces are needed because the later case labels may not jump past the initialised
    // locals.
    case SiteTextTurnOn::Kind::routeSilent: {
        ProviderContainer *container = &flows->container();
        const QString slug = site.slug;
        const QStringList ids = plan.methodIds;
        // The single 0 routes each listed number for an immediate message; nothing is being
        // silenced, so the last argument is false.
        std::function<QCoro::Task<>()> write = [container, slug, ids]() { return setRulesInTurn(container, slug, ids, QList<int>{0}, false); };
        std::optional<QString> success = notifytexts::textOn(site.name);
        co_await flows->runWrite(notifykeys::text, std::move(write), std::move(success));
        break;
    }
    case SiteTextTurnOn::Kind::verify:
        co_await flows->verifyExistingFlow(*plan.method, site);
        break;
    case SiteTextTurnOn::Kind::add:
        co_await flows->addMethodFlow(self, *plan.channel, site, notifykeys::text);
        break;
    case SiteTextTurnOn::Kind::cannotAdd:
        // Nothing is written in this case; the switch gets an error under its own key.
        flows->setError(notifykeys::text, notifytexts::textCannotAdd(site.name));
        break;
    }
}

QCoro::Task<> siteTextTurnOffFlow(QPointer<SiteNotifyFlows> flows, NotifySelf self, Site site)
{
    if (!SiteNotifyFlows::shown(flows))
        co_return;
    ProviderContainer *container = &flows->container();
    const QString slug = site.slug;
    const QStringList ids = siteTextTurnOffIds(self);
    // The empty list takes the numbers out of use and keeps them stored, as the "never" timing
    // does. The last argument is true as in setTimingFlow, though no confirmation is asked here.
    std::function<QCoro::Task<>()> write = [container, slug, ids]() { return setRulesInTurn(container, slug, ids, QList<int>{}, true); };
    std::optional<QString> success = notifytexts::textOff(site.name);
    co_await flows->runWrite(notifykeys::text, std::move(write), std::move(success));
}

} // namespace korvo

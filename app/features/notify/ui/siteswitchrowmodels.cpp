/*
 * Turns a site's notification setup into the face of a switch row, and the user's presses into
 * flows. Changes of the slug, the name, the demo session or the watched providers all end in
 * recompute, which asks the subclass for a face and signals when it differs from the cached one.
 * Presses go the other way: change starts the subclass's flow, while confirmTurnOff asks the
 * question and hands the answer back to the row. Errors and busy state are not cached here but
 * read from the flows under the row's key.
 */
#include "features/notify/ui/siteswitchrowmodels.h"

#include "core/push/pushproviders.h"
#include "data/devices/receivingpushdevices.h"
#include "data/notify/selfnotify.h"
#include "domain/session/demosession.h"
#include "features/notify/state/notifyviewflows.h"
#include "features/notify/state/sitenotifytexts.h"

#include <QMetaObject>

using namespace Qt::StringLiterals;

namespace korvo {

void SiteSwitchRowModel::setSiteSlug(const QString &slug)
{
    // Setting the same slug again must not drop and rebuild the live subscription.
    if (m_site.slug == slug)
        return;
    m_site.slug = slug;
    Q_EMIT inputsChanged();
    resubscribe();
}

void SiteSwitchRowModel::setSiteName(const QString &name)
{
    if (m_site.name == name)
        return;
    m_site.name = name;
    Q_EMIT inputsChanged();
    // The subscription depends on the slug alone, so a new name needs just a new face.
    recompute();
}

QString SiteSwitchRowModel::errorText() const
{
    return flows() ? flows()->errorFor(key()).value_or(QString()) : QString();
}

bool SiteSwitchRowModel::busy() const
{
    return flows() && flows()->isBusy(key());
}

void SiteSwitchRowModel::attached()
{
    NotifyViewModel::attached();
    // Not stored in m_subscriptions, so this listener survives a change of site.
    listen(demoSessionProvider, [this](const bool &) { recompute(); });
    resubscribe();
}

void SiteSwitchRowModel::resubscribe()
{
    // Cleared before the check, so an emptied slug leaves no listener on the previous site.
    m_subscriptions.clear();
    if (!isAttached() || m_site.slug.isEmpty()) {
        recompute();
        return;
    }
    m_subscriptions.push_back(
        container().listen(selfNotifyProvider(m_site.slug), [this](const AsyncValue<NotifySelf> &) { recompute(); }));
    recompute();
}

NotifySelf SiteSwitchRowModel::currentSelf() const
{
    if (!isAttached() || m_site.slug.isEmpty())
        return NotifySelf::unknownForm();
    const AsyncValue<NotifySelf> state = container().read(selfNotifyProvider(m_site.slug));
    // An error wins even if the state still carries a value; without an error, a missing value
    // gives the unknown form too.
    if (state.hasError() || !state.valueOrNull())
        return NotifySelf::unknownForm();
    return *state.valueOrNull();
}

void SiteSwitchRowModel::recompute()
{
    if (!isAttached())
        return;
    const SiteSwitchRowFace face = computeFace(container().read(demoSessionProvider), currentSelf());
    // An update that leads to an equal face stops here, so QML bindings are not run again for
    // nothing.
    if (face == m_face)
        return;
    m_face = face;
    Q_EMIT faceChanged();
}

void SiteSwitchRowModel::change(bool on)
{
    // A row whose face is not a switch at the moment ignores the request.
    if (!isAttached() || m_site.slug.isEmpty() || !m_face.isSwitch)
        return;
    start(changeFlow(currentSelf(), on), u"notify-switch"_s);
}

void SiteSwitchRowModel::confirmTurnOff(QObject *confirmation)
{
    QPointer<QObject> answer(confirmation);
    if (!isAttached()) {
        QMetaObject::invokeMethod(confirmation, "fail");
        return;
    }
    QPointer<SiteSwitchRowModel> self(this);
    // The lambda captures nothing and takes its values as parameters: those are copied into the
    // coroutine frame, while captures would be gone with the temporary lambda at the first
    // suspension. If the user says yes but the row is no longer shown, the answer sent is false.
    start([](QPointer<SiteSwitchRowModel> self, QPointer<QObject> answer, QCoro::Task<bool> asked) -> QCoro::Task<> {
        const bool confirmed = co_await std::move(asked);
        // The switch row changes only while it is still shown.
        if (answer)
            QMetaObject::invokeMethod(answer.data(), "answer", Q_ARG(bool, confirmed && self && self->viewShown()));
    }(self, answer, confirm(turnOffQuestion())), u"notify-switch-confirm"_s);
}

void SitePushSwitchRowModel::attached()
{
    SiteSwitchRowModel::attached();
    // Kept out of m_subscriptions, which resubscribe clears whenever the slug changes; these two
    // do not depend on the site.
    m_pushSubscriptions.push_back(
        container().listen(pushServiceProvider, [this](const std::shared_ptr<PushService> &) { recompute(); }));
    m_pushSubscriptions.push_back(
        container().listen(receivingPushDeviceCountProvider, [this](const std::optional<int> &) { recompute(); }));
    recompute();
}

QString SitePushSwitchRowModel::key() const
{
    return notifykeys::push;
}

SiteSwitchRowFace SitePushSwitchRowModel::computeFace(bool demo, const NotifySelf &self) const
{
    const std::shared_ptr<PushService> push = container().read(pushServiceProvider);
    // Having no push service counts as notConfigured. The explicit optional gives both branches
    // the same type.
    const std::optional<PushUnsupportedReason> unsupported = push ? push->unsupportedReason()
                                                                   : std::optional(PushUnsupportedReason::notConfigured);
    return sitePushRowFace(demo, self, site().name, unsupported, container().read(receivingPushDeviceCountProvider));
}

// The setup is ignored here; the push flow gets the wanted state directly, where the text row
// picks one of two flows.
QCoro::Task<> SitePushSwitchRowModel::changeFlow(NotifySelf, bool on)
{
    return sitePushChange(QPointer<SiteNotifyFlows>(flows()), site(), on);
}

NotifyConfirmRequest SitePushSwitchRowModel::turnOffQuestion() const
{
    return {notifytexts::stopPushTitle(), notifytexts::stopPushMessage(site().name), notifytexts::turnItOff()};
}

QString SiteTextSwitchRowModel::key() const
{
    return notifykeys::text;
}

SiteSwitchRowFace SiteTextSwitchRowModel::computeFace(bool demo, const NotifySelf &self) const
{
    return siteTextRowFace(demo, self);
}

QCoro::Task<> SiteTextSwitchRowModel::changeFlow(NotifySelf self, bool on)
{
    if (on)
        return siteTextTurnOnFlow(QPointer<SiteNotifyFlows>(flows()), std::move(self), site());
    return siteTextTurnOffFlow(QPointer<SiteNotifyFlows>(flows()), std::move(self), site());
}

NotifyConfirmRequest SiteTextSwitchRowModel::turnOffQuestion() const
{
    return {notifytexts::stopTextTitle(site().name), notifytexts::stopTextMessage(site().name),
            notifytexts::turnItOff()};
}

} // namespace korvo

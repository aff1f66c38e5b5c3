/*
 * Shows one push row made from pushAlertsInputsProvider and starts the action its face names.
 * Changed inputs redraw the row through recompute(), while a device mute without an end schedules
 * a separate check that can refresh the section's summary. Tapping starts tasks that aren't
 * awaited, so activate() returns before their outcome is known.
 */
#include "features/notify/ui/pushalertsmodel.h"

#include "core/kernel/async.h"
#include "core/kernel/nextturn.h"
#include "core/push/pushprompts.h"
#include "core/push/pushproviders.h"
#include "ui/devicemute/devicemute.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace korvo {

QString PushAlertsModel::header() const { return u"Push alerts"_s; }

void PushAlertsModel::attached()
{
    listen(pushAlertsInputsProvider, [this](const PushAlertsInputs &) { recompute(); });
    listen(deviceMutedUntilProvider, [this](const std::optional<QDateTime> &end) {
        if (!end)
            scheduleHeal();
    });
    recompute();
    // Covers a mute that ran out before the card was attached, when no further change may be
    // reported.
    scheduleHeal();
}

void PushAlertsModel::recompute()
{
    const PushAlertsRowFace face = pushAlertsFace(container().read(pushAlertsInputsProvider));
    if (face == m_face)
        return;
    m_face = face;
    Q_EMIT changed();
}

void PushAlertsModel::scheduleHeal()
{
    // On the next turn, as the section's own rebuild settles first; nothing
    // once the card is gone.
    nextTurn(this, [this] { healMute(); });
}

void PushAlertsModel::healMute()
{
    if (!isAttached())
        return;
    ProviderContainer &c = container();
    // Goes on only when no mute end is in force; the summary is then invalidated if a mute is
    // still stored. With an end still set, it is left alone.
    if (!c.read(pushSupportedProvider) || c.read(deviceMutedUntilProvider))
        return;
    if (c.read(deviceMuteProvider))
        c.invalidate(notificationsSummaryProvider);
}

void PushAlertsModel::activate()
{
    if (!isAttached())
        return;
    switch (m_face.tap) {
    case PushAlertsTap::none: return;
    case PushAlertsTap::enable: fireAndForget(enable(), u"notify"_s); return;
    case PushAlertsTap::openSettings:
        fireAndForget(container().read(pushServiceProvider)->openNotificationSettings(), u"notify"_s);
        return;
    case PushAlertsTap::registerDevice:
        // Started, not awaited: the registration outcome redraws the row.
        fireAndForget(container().read(deviceRegistrarProvider)->sync(), u"notify"_s);
        return;
    }
}

QCoro::Task<> PushAlertsModel::enable()
{
    // The model can be destroyed while the request is pending, so it is watched through a guarded
    // pointer and the registrar is held in a local across the suspension.
    const QPointer<PushAlertsModel> self(this);
    const std::shared_ptr<DeviceRegistrar> registrar = container().read(deviceRegistrarProvider);
    (void)co_await registrar->enableAndRegister();
    // From here on members are reached through self, as this may be gone; a model that lives on
    // but is detached stops here too.
    if (!self || !self->isAttached())
        co_return;
    ProviderContainer &c = self->container();
    c.read(pushPermissionAskedProvider.notifier()).isAsked();
    c.invalidate(notificationPermissionProvider);
}

} // namespace korvo

/*
 * Derives what the update overlay shows from two providers, the installer's state and the
 * code-push flag. Once attached, a change to either one runs update(), which reads both afresh,
 * reduces them to a set of layer flags and signals only when that set differs. The user's actions
 * go the other way, to the installer's notifier, and a state change they cause comes back through
 * the same listener.
 */
#include "updateoverlaymodel.h"

#include "updatetexts.h"

#include "core/update/codepush.h"

namespace korvo {

UpdateOverlayLayers updateOverlayLayers(const DesktopUpdateState &installer, bool codePushReady)
{
    UpdateOverlayLayers layers;
    layers.strip = installer.phase == DesktopUpdatePhase::downloading || installer.phase == DesktopUpdatePhase::stalled;
    // A stall sets this together with strip, so stalled is never true without the strip.
    layers.stalled = installer.phase == DesktopUpdatePhase::stalled;
    layers.banner = codePushReady && installer.phase == DesktopUpdatePhase::idle;
    // Snoozing leaves the phase at ready, so while snoozed neither the dialog nor the banner
    // shows.
    layers.dialog = installer.phase == DesktopUpdatePhase::ready && !installer.snoozed;
    return layers;
}

UpdateOverlayModel::UpdateOverlayModel(QObject *parent) : ViewModel(parent) {}

UpdateOverlayModel::~UpdateOverlayModel() = default;

void UpdateOverlayModel::attached()
{
    listen(desktopUpdateProvider, [this](const DesktopUpdateState &) { update(); });
    listen(updateReadyProvider, [this](const bool &) { update(); });
    // Takes in state that was set before attaching, without waiting for the next change.
    update();
}

void UpdateOverlayModel::update()
{
    const UpdateOverlayLayers layers =
        updateOverlayLayers(container().read(desktopUpdateProvider), container().read(updateReadyProvider));
    if (layers == m_layers)
        return;
    // Stored before the signal, because bindings read the getters while it is being delivered.
    m_layers = layers;
    Q_EMIT changed();
}

void UpdateOverlayModel::later()
{
    if (isAttached())
        container().read(desktopUpdateProvider.notifier()).snooze();
}

void UpdateOverlayModel::installAndReopen()
{
    if (isAttached())
        container().read(desktopUpdateProvider.notifier()).installAndRelaunch();
}

void UpdateOverlayModel::retry()
{
    if (isAttached())
        container().read(desktopUpdateProvider.notifier()).retry();
}

QString UpdateOverlayModel::downloadingText() { return QString::fromUtf16(updatetexts::downloading); }
QString UpdateOverlayModel::stalledText() { return QString::fromUtf16(updatetexts::stalled); }
QString UpdateOverlayModel::retryLabel() { return QString::fromUtf16(updatetexts::retry); }
QString UpdateOverlayModel::readyTitle() { return QString::fromUtf16(updatetexts::readyTitle); }
QString UpdateOverlayModel::readyBody() { return QString::fromUtf16(updatetexts::readyBody); }
QString UpdateOverlayModel::laterLabel() { return QString::fromUtf16(updatetexts::later); }
QString UpdateOverlayModel::installLabel() { return QString::fromUtf16(updatetexts::installAndReopen); }
QString UpdateOverlayModel::bannerBody() { return QString::fromUtf16(updatetexts::bannerBody); }
QString UpdateOverlayModel::dismissLabel() { return QString::fromUtf16(updatetexts::dismiss); }

} // namespace korvo

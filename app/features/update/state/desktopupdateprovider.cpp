/*
 * Turns the updater's callbacks into the phase shown on screen and starts its checks from timers.
 * build binds the callbacks and starts both timers; from then on the phase follows what the
 * updater reports, and the user's actions go back to it as tasks nobody waits for.
 */
#include "features/update/state/desktopupdateprovider.h"

#include "features/update/state/desktopupdater.h"

#include "core/kernel/async.h"
#include "core/kernel/clockprovider.h"

using namespace Qt::StringLiterals;

namespace korvo {

DesktopUpdateState DesktopUpdateController::build()
{
    m_updater = ref().read(desktopUpdaterProvider);
    const std::shared_ptr<DesktopUpdater> updater = m_updater;
    // A build or a test without an updater: nothing to check.
    if (!updater)
        return {};
    updater->bind(
        [this] {
            // Nothing to install or a failure: only a running or stalled
            // download goes back; a ready installer stays ready unless the
            // updater dropped it.
            const DesktopUpdatePhase phase = state().phase;
            if (phase == DesktopUpdatePhase::downloading || phase == DesktopUpdatePhase::stalled
                || (phase == DesktopUpdatePhase::ready && !m_updater->readyInstaller()))
                setState({DesktopUpdatePhase::idle, false});
        },
        [this] { setState({DesktopUpdatePhase::downloading, false}); },
        [this] { setState({DesktopUpdatePhase::ready, false}); },
        [this] { setState({DesktopUpdatePhase::stalled, false}); });
    const TimeServices time = ref().read(clockProvider);
    m_first = time.timers->singleShot(firstCheckMs, [this] { check(); });
    // Both timers start here, so the periodic interval counts from build, not from the first
    // check.
    m_periodic = time.timers->repeating(checkEveryMs, [this] { check(); });
    // The callbacks hold a bare this, so they are unbound on disposal, before a check still under
    // way could call them. The captured pointer keeps the updater alive until then.
    ref().onDispose([this, updater] {
        updater->unbind();
        m_snooze = {};
        m_periodic = {};
        m_first = {};
    });
    return {};
}

void DesktopUpdateController::check()
{
    if (m_updater)
        fireAndForget(m_updater->checkForUpdates(), u"installer update"_s);
}

void DesktopUpdateController::retry()
{
    // A second tap after the download has resumed finds another phase and does nothing.
    if (state().phase == DesktopUpdatePhase::stalled)
        check();
}

void DesktopUpdateController::snooze(qint64 durationMs)
{
    m_snooze = {};
    setState({DesktopUpdatePhase::ready, true});
    // The default of 900000 ms holds the dialog back for 15 minutes. The phase is tested again at
    // that point, because the installer may have been dropped meanwhile.
    m_snooze = ref().read(clockProvider).timers->singleShot(durationMs, [this] {
        if (state().phase == DesktopUpdatePhase::ready)
            setState({DesktopUpdatePhase::ready, false});
    });
}

void DesktopUpdateController::installAndRelaunch()
{
    if (m_updater)
        fireAndForget(m_updater->installAndRelaunch(), u"installer update"_s);
}

const NotifierProvider<DesktopUpdateController> desktopUpdateProvider(u"desktopUpdateProvider"_s, KeepAlive);

} // namespace korvo

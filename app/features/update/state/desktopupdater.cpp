/*
 * Wires the updater into the app: records the restart command at start-up and supplies the
 * provider, which holds no updater until the override is installed.
 */
#include "features/update/state/desktopupdater.h"

#include "core/kernel/clockprovider.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
Q_LOGGING_CATEGORY(lcUpdate, "korvo.update")
} // namespace

QCoro::Task<> initDesktopUpdater()
{
    QString error;
    // A failed registration is only logged and start-up goes on; relaunchAfterExit then reports
    // that no restart is registered.
    if (!registerRestartCommand(&error))
        qCWarning(lcUpdate).noquote() << "restart registration unavailable:" << error;
    co_return;
}

// The null default makes DesktopUpdateController stay idle without timers.
const Provider<std::shared_ptr<DesktopUpdater>> desktopUpdaterProvider(
    u"desktopUpdaterProvider"_s, [](Ref &) { return std::shared_ptr<DesktopUpdater>(); }, KeepAlive);

Override desktopUpdaterOverride()
{
    return overrideWith(desktopUpdaterProvider, [](Ref &ref) {
        return std::make_shared<DesktopUpdater>(DesktopUpdaterSettings::fromBuild(),
                                                std::make_shared<LinuxInstallerLauncher>(),
                                                ref.read(clockProvider).timers);
    });
}

} // namespace korvo

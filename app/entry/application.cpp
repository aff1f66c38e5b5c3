#include "entry/application.h"

#include "core/config/buildsettings.h"
#include "core/kernel/async.h"
#include "core/network/devtrust.h"
#include "core/storage/securestore.h"
#include "core/storage/sqliteworker.h"
#include "entry/bootstrap.h"
#include "entry/codepushstartup.h"
#include "entry/registerfeatures.h"
#include "entry/uierrorhooks.h"

#include "design_system/fonts/korvofonts.h"

#include <korvo/channel/messenger.h>

#include <QCoreApplication>
#include <QQuickView>

namespace korvo {

namespace {
// What the application keeps for the process's life. Never destroyed: the
// host tears Qt down first, and nothing here must outlive it in a destructor.
struct Running {
    std::unique_ptr<channel::BinaryMessenger> messenger;
    StartedApp app;
};

// The host ends the process soon after its event loop, without tearing the
// scene down: the keyring's changes and the offline cache's writes finish
// here first (the database files closed whole).
void finishWritesBeforeExit()
{
    KeychainSecureStore::finishPendingChanges(std::chrono::seconds(3));
    SqliteWorker::finishAll();
}
} // namespace

bool Application::start(const KorvoHostApi &host)
{
    if (!host.send || !host.set_handler)
        return false;
    // Before any request: the dev build's own CA.
    trustDevCertificateAuthority();
    // The type scale's families and the icon font, read beside the rest of
    // start-up; the root view waits for them (bootstrap).
    QFuture<void> fontsAdded = ds::startDesignSystemFontRegistration();
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &finishWritesBeforeExit);
    auto *running = new Running; // lives for the process
    running->messenger = std::make_unique<GuardedMessenger>(std::make_unique<channel::HostApiMessenger>(host));

    StartupServices services;
    services.messenger = running->messenger.get();
    services.view = static_cast<QQuickView *>(host.view);
    services.fontsAdded = std::move(fontsAdded);
    services.tracking.dsn = QString::fromUtf8(build::errorTrackingDsn);
    services.tracking.environment = QStringLiteral("production");
    services.tracking.release = QStringLiteral("korvo@") + QString::fromUtf8(build::version);
    services.features = registerFeatures();
    for (Override &views : featureViewOverrides())
        services.features.push_back(std::move(views));
    services.features.push_back(codePushRuntimeOverride());
    fireAndForget(runGuardedStartup(std::move(services), running->app), QStringLiteral("zone"));
    return true;
}

} // namespace korvo

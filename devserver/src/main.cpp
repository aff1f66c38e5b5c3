// korvo-devserver: the dev backend that the run command starts next to the app.
// It listens on 127.0.0.1 only: the error collector on 8444 (HTTP), the
// identity provider on 8445 and the backend on 8443 (HTTPS, with the local CA
// of scripts/devcerts.sh).
//
//   korvo-devserver [--token-lifetime <seconds>] [--offer-update]
//
// --token-lifetime shortens the sign-in tokens (an hour by default), for walks
// that need a session close to its renewal. --offer-update makes the update
// host offer a newer build than the dev app's, so the app downloads it.
#include "accessgate.h"
#include "admindirectory.h"
#include "adminroutes.h"
#include "alertroutes.h"
#include "codepushroutes.h"
#include "commandroutes.h"
#include "scenarioroutes.h"
#include "demoalerts.h"
#include "demoalertsimulation.h"
#include "devalertroutes.h"
#include "reportroutes.h"
#include "demopeople.h"
#include "devicepushroutes.h"
#include "devfolder.h"
#include "errorcollector.h"
#include "identityserver.h"
#include "liveroutes.h"
#include "myalertroutes.h"
#include "oncallroutes.h"
#include "notifyroutes.h"
#include "securityroutes.h"
#include "signinroutes.h"
#include "siteroutes.h"
#include "teamroutes.h"
#include "updateroutes.h"
#include "viewasroutes.h"

#include "core/config/buildsettings.h"

#include <korvo/codepush/stagedpatches.h>

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QHostAddress>
#include <QHttpServer>
#include <QTextStream>
#include <QTimer>

#include <optional>
#include <stdexcept>

namespace {
// Also built into the base URLs given to the update and code-push routes, so those stay in step
// with the port that listen() binds.
constexpr quint16 backendPort = 8443;
constexpr quint16 collectorPort = 8444;
constexpr quint16 identityPort = 8445;

// Returns the exit code, so main can end with it in one statement. A port failure exits with 1, as
// do missing dev files; a bad option value exits with 2.
int portTaken(quint16 port)
{
    QTextStream(stderr) << "korvo-devserver: port " << port << " on 127.0.0.1 is taken" << Qt::endl;
    return 1;
}
} // namespace

// Runs in a fixed order: check the options, read the dev folder, start the collector and the
// identity provider, build the backend's routes, listen, print a summary and enter the event loop.
// The route objects are locals that hold references to the servers, to the alert store and to each
// other, so each is declared after what it uses and is destroyed before it.
int main(int argc, char **argv)
{
    using namespace korvo::dev;
    QCoreApplication app(argc, argv);
    // Declared ahead of the route objects because their callbacks capture it by reference and
    // print through it until the process ends.
    QTextStream out(stdout);

    QCommandLineParser arguments;
    arguments.addHelpOption();
    const QCommandLineOption tokenLifetime(QStringLiteral("token-lifetime"),
                                           QStringLiteral("How long sign-in tokens last, in seconds (default 3600)."),
                                           QStringLiteral("seconds"), QStringLiteral("3600"));
    arguments.addOption(tokenLifetime);
    const QCommandLineOption offerUpdate(QStringLiteral("offer-update"),
                                         QStringLiteral("The update host offers a newer build than the running dev app "
                                                        "(also POST /dev/updates/offer)."));
    arguments.addOption(offerUpdate);
    const QCommandLineOption offerPatch(
        QStringLiteral("offer-patch"),
        QStringLiteral("Offer the dev build's own module as code-push patch <n> on the \"stable\" track (default: no patch)."),
        QStringLiteral("n"), QStringLiteral("0"));
    arguments.addOption(offerPatch);
    // The default is found from the executable's folder, so the application object must exist by
    // now. A server in /w/bin-server would give /w/bin-server/../bin-dev/data/app.so, which
    // cleanPath() below turns into /w/bin-dev/data/app.so.
    const QCommandLineOption patchModule(QStringLiteral("patch-module"),
                                         QStringLiteral("The module offered with --offer-patch (default: the dev build's)."),
                                         QStringLiteral("path"),
                                         QCoreApplication::applicationDirPath() + QStringLiteral("/../bin-dev/data/app.so"));
    arguments.addOption(patchModule);
    // Ends the process itself on --help or an unknown option, so the lines below run only with
    // options that were parsed.
    arguments.process(app);
    bool patchRead = false;
    const int offeredPatch = arguments.value(offerPatch).toInt(&patchRead);
    // The default "0" passes and means that no patch is offered; text such as "abc" fails the
    // conversion and exits with 2.
    if (!patchRead || offeredPatch < 0) {
        QTextStream(stderr) << "korvo-devserver: --offer-patch takes a patch number of 1 or more" << Qt::endl;
        return 2;
    }
    IdentityServer::Settings identitySettings;
    bool lifetimeRead = false;
    identitySettings.tokenLifetimeS = arguments.value(tokenLifetime).toLongLong(&lifetimeRead);
    // The bounds are a minute and a day, both allowed: 60 and 86400 pass, 59 and 86401 do not.
    // Text that is not a number leaves lifetimeRead false and is refused too.
    if (!lifetimeRead || identitySettings.tokenLifetimeS < 60 || identitySettings.tokenLifetimeS > 86400) {
        QTextStream(stderr) << "korvo-devserver: --token-lifetime takes 60 to 86400 seconds" << Qt::endl;
        return 2;
    }

    const DevFolder folder;
    QSslConfiguration tls;
    DemoAccount demo;
    DemoAccount manager;
    // These four accounts may be absent, unlike the demo and manager accounts; test one before
    // reading its fields, as the summary below does.
    std::optional<DemoAccount> operatorAccount;
    std::optional<DemoAccount> adminAccount;
    std::optional<DemoAccount> superAdminAccount;
    std::optional<DemoAccount> noBetaAccount;
    QByteArray stepUpToken;
    // Everything here is read before the first port is opened, so a std::runtime_error from the
    // folder ends the process with 1 while nothing is listening yet.
    try {
        tls = folder.serverTls();
        demo = folder.demoAccount();
        manager = folder.managerAccount();
        operatorAccount = folder.operatorAccount();
        adminAccount = folder.adminAccount();
        superAdminAccount = folder.superAdminAccount();
        noBetaAccount = folder.noBetaAccount();
        stepUpToken = folder.writeStepUpToken();
    } catch (const std::runtime_error &error) {
        QTextStream(stderr) << "korvo-devserver: " << error.what() << "; run scripts/devcerts.sh" << Qt::endl;
        return 1;
    }

    QHttpServer collectorServer;
    ErrorCollector collector(collectorServer);
    // listen() returns the bound port, or 0 when it fails.
    if (collectorServer.listen(QHostAddress::LocalHost, collectorPort) == 0)
        return portTaken(collectorPort);

    // Built before the backend because nearly all of the backend's route objects take a reference
    // to it.
    IdentityServer identity(identitySettings, tls);
    if (!identity.start(identityPort))
        return portTaken(identityPort);
    addDemoPeople(identity, demo, manager, operatorAccount, adminAccount, superAdminAccount, noBetaAccount);

    QHttpServer backend;
    // Set before listen() further down, so the backend speaks HTTPS from its first connection. The
    // collector gets no such setup and stays on plain HTTP.
    backend.sslSetup(tls);
    // First: it sees every request before the routes (beta access, view-as).
    installAccessGate(backend, identity);
    // The link is printed fully percent-encoded, so it can be copied from the terminal and opened
    // as it stands.
    SignInRoutes signIn(backend, identity, demo, [&out](const QString &email, const QUrl &link) {
        out << "password reset link for " << email << ": " << link.toString(QUrl::FullyEncoded) << Qt::endl;
    });
    // The same step-up token goes to the security, dev alert, report and update routes, so one
    // value read at startup serves all four.
    SecurityRoutes security(backend, identity, demo, stepUpToken, [&out](const QString &line) { out << line << Qt::endl; });
    // Must exist before the site routes and the user's alert routes, which are handed this one
    // object; the alert socket's connections also arrive through it.
    LiveRoutes live(backend, identity);
    SiteRoutes sites(backend, identity, &live);
    CommandRoutes siteCommands(backend, identity, security);
    ScenarioRoutes scenarios(backend, identity);
    // The demo sites' alerts: raised and resolved by the simulated plant.
    DemoAlertStore alerts;
    // Connected before the simulation is built, so changes it makes from its start on are printed
    // as well. There is no context object: the connection lasts as long as the store, and `out`
    // outlives that.
    QObject::connect(&alerts, &DemoAlertStore::alertChanged, [&out](const DemoAlert &alert, DemoAlertChange change) {
        // Whatever is neither created nor acknowledged is printed as resolved, so a new kind of
        // change needs its own branch here.
        const char *word = change == DemoAlertChange::created        ? "raised"
                           : change == DemoAlertChange::acknowledged ? "acknowledged"
                                                                     : "resolved";
        out << "alert " << word << " at " << alert.slug << ": #" << alert.id << " " << alert.spec.rule << " ("
            << alert.spec.severity << ")" << (alert.ackBy ? " by " + *alert.ackBy : QString()) << Qt::endl;
    });
    AlertRoutes alerting(backend, identity, alerts);
    DemoAlertSimulation alertSimulation(alerts);
    MyAlertRoutes myAlerts(backend, identity, alerts, live);
    DevicePushRoutes devicePush(backend, identity, alerts, [&out](const QString &line) { out << line << Qt::endl; });
    // A started command run that ends is pushed to its requester's devices;
    // runs move on each second, read or not.
    siteCommands.setOnFinished([&out, &devicePush](const QString &slug, const QJsonObject &run, const QString &email) {
        out << "command run " << run.value(QStringLiteral("id")).toString() << " at " << slug << " ended: "
            << run.value(QStringLiteral("status")).toString() << Qt::endl;
        devicePush.pushCommandResult(email, slug, run);
    });
    // Declared after the command routes and devicePush, so on the way out the timer is destroyed
    // before the objects its tick reaches.
    QTimer commandTicks;
    QObject::connect(&commandTicks, &QTimer::timeout, [&siteCommands] { siteCommands.advance(); });
    commandTicks.start(1000);
    // Owns the teams that the view-as and admin routes below share through teams(), so it has to
    // come first and outlive both.
    TeamRoutes team(backend, identity, korvo::defaultClock(), [&out](const QString &line) { out << line << Qt::endl; });
    ViewAsRoutes viewAs(backend, identity, team.teams(), [&out](const QString &line) { out << line << Qt::endl; });
    AdminRoutes admin(backend, identity, std::make_shared<AdminDirectory>(identity, team.teams(), superAdminAccount), demo,
                      korvo::defaultClock(), [&out](const QString &line) { out << line << Qt::endl; });
    OnCallRoutes onCall(backend, identity, korvo::defaultClock(), [&out](const QString &line) { out << line << Qt::endl; });
    NotifyRoutes notify(backend, identity, [&out](const QString &line) { out << line << Qt::endl; });
    DevAlertRoutes devAlerts(backend, alerts, stepUpToken);
    ReportRoutes reports(backend, identity, stepUpToken, [&out](const QString &line) { out << line << Qt::endl; });
    // A missing key does not stop the server here: the update routes are still built and a note is
    // printed at the end. With --offer-patch, a key file that can't be opened does end the
    // process.
    const std::optional<QByteArray> publisherKey = folder.publisherKey();
    UpdateRoutes updates(backend,
                         {QStringLiteral(KORVO_DEV_APP_VERSION), publisherKey.value_or(QByteArray()), stepUpToken,
                          arguments.isSet(offerUpdate)},
                         QStringLiteral("https://localhost:%1").arg(backendPort));
    // Without --offer-patch only the release name is filled in. The routes are registered either
    // way, and the summary below mentions a patch only when its number is above 0.
    CodePushOffering patchOffering;
    patchOffering.release = korvo::codepush::releaseName(QString::fromUtf8(korvo::build::version),
                                                         QString::fromUtf8(korvo::build::buildNumber));
    if (offeredPatch > 0) {
        try {
            QFile key(QDir(folder.path()).filePath(QStringLiteral("publisher.key")));
            if (!key.open(QIODevice::ReadOnly))
                throw std::runtime_error("no dev publisher key at " + key.fileName().toStdString());
            // The assignment replaces the whole offering, so the release name worked out above is
            // passed in to be carried over.
            patchOffering = makeCodePushOffering(offeredPatch, patchOffering.release,
                                                 QDir::cleanPath(arguments.value(patchModule)), key.readAll(),
                                                 QStringLiteral("https://localhost:%1").arg(backendPort));
        } catch (const std::runtime_error &error) {
            QTextStream(stderr) << "korvo-devserver: " << error.what() << "; run scripts/devcerts.sh and build app_dev"
                                << Qt::endl;
            return 1;
        }
    }
    addCodePushRoutes(backend, patchOffering);
    if (backend.listen(QHostAddress::LocalHost, backendPort) == 0)
        return portTaken(backendPort);

    out << "korvo-devserver: error collector on http://127.0.0.1:" << collectorPort << Qt::endl;
    out << "korvo-devserver: identity provider on " << identity.endpoint().toString() << " (issuer "
        << identity.issuer() << ")" << Qt::endl;
    out << "korvo-devserver: backend on https://localhost:" << backendPort << Qt::endl;
    if (superAdminAccount)
        out << "korvo-devserver: " << superAdminAccount->email
            << " is a super admin: Settings › Admin tools views the app as others and manages beta access" << Qt::endl;
    if (noBetaAccount)
        out << "korvo-devserver: " << noBetaAccount->email << " has no beta access until a super admin turns it on"
            << Qt::endl;
    if (patchOffering.patch > 0)
        out << "korvo-devserver: offering code-push patch " << patchOffering.patch << " (" << patchOffering.modulePath
            << ") for release " << patchOffering.release << Qt::endl;
    out << "korvo-devserver: step-up codes print here; answer as the other device with "
           "scripts/dev-stepup.sh approve|deny <challenge id>, or raise a command with scripts/dev-stepup.sh request"
        << Qt::endl;
    if (!publisherKey)
        out << "korvo-devserver: no dev publisher key; run scripts/devcerts.sh to sign the update host's package" << Qt::endl;
    out << "korvo-devserver: update host on https://localhost:" << backendPort << "/updates"
        << (updates.offersNewer() ? " offering a newer build" : " offering nothing newer (--offer-update to change)")
        << Qt::endl;
    // The timer and the Qt servers on this thread do their work from here on. The locals above
    // stay alive until exec() returns, and its result becomes the exit code.
    return app.exec();
}

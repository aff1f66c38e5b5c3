// The dev update host with the app's installer updater against it: nothing
// newer on a normal run, and once the offer is switched on (loopback with the
// dev token only) a package that passes the digest and the dev publisher's
// signature.
#include "devbackendtest.h"
#include "core/network/devtrust.h"
#include "updateroutes.h"

#include "features/update/data/desktopupdater.h"

#include <QCoroTask>
#include <QTemporaryDir>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;

namespace {

// The updater needs no installer here.
class NoInstaller final : public InstallerLauncher {
public:
    QCoro::Task<std::optional<QString>> install(QString) override { co_return u"not here"_s; }
    std::optional<QString> relaunchAfterExit() override { return u"not here"_s; }
    void exitApp(int) override {}
};

// Fixture joining a dev update host and real updaters. Every updater made here reports into the
// one events list, which is how the test sees the course of a check.
class DevUpdateHost : public DevBackendTest {
protected:
    void SetUp() override
    {
        DevBackendTest::SetUp();
        // The token is written first because the routes take it in their settings, and the test
        // later sends the same one.
        devToken = folder.writeStepUpToken();
        const std::optional<QByteArray> key = folder.publisherKey();
        // Stops before *key is read from an empty optional.
        ASSERT_TRUE(key.has_value());
        updates = std::make_unique<dev::UpdateRoutes>(backend, dev::UpdateRoutes::Settings{u"0.1.0"_s, *key, devToken, false},
                                                      QString());
        listen();
        // The base address contains the port, so it is set after listen().
        updates->setPublicBase(u"https://127.0.0.1:%1"_s.arg(port));
        // The updater trusts the dev CA as the dev build does: for loopback only.
        saved = QSslConfiguration::defaultConfiguration();
        // This changes the process-wide default TLS configuration, which is why the old one is
        // saved just before and put back in TearDown.
        ASSERT_TRUE(trustCaFileForLoopback(folder.path() + u"/ca.pem"_s));
    }
    void TearDown() override
    {
        // Without this, tests that run later in the same process would keep trusting the dev CA.
        QSslConfiguration::setDefaultConfiguration(saved);
        DevBackendTest::TearDown();
    }
    // Makes a fresh updater with the same settings each time, so a second check starts without the
    // state of the first.
    std::shared_ptr<DesktopUpdater> updater()
    {
        DesktopUpdaterSettings settings;
        settings.manifestUrl = QUrl(u"https://127.0.0.1:%1/updates/linux/production/manifest.json"_s.arg(port));
        settings.publisherName = u"Korvo Dev Publisher"_s;
        settings.publisherCertificateFile = folder.path() + u"/publisher.pem"_s;
        // The host is set up with 0.1.0 as well, and the package offered later still has 0.1.0 in
        // its name, so the version number alone does not mark it as newer.
        settings.runningVersion = u"0.1.0"_s;
        settings.runningBuild = QString();
        // Downloads go under a QTemporaryDir, which is deleted together with the fixture.
        settings.tempRoot = temp.path();
        // The timer factory belongs to the fixture, so the shared pointer gets a deleter that does
        // nothing; an ordinary one would delete a member object.
        auto made = std::make_shared<DesktopUpdater>(settings, std::make_shared<NoInstaller>(),
                                                     std::shared_ptr<TimerFactory>(&time, [](TimerFactory *) {}));
        // The callbacks capture the fixture, so an updater must not outlive the test.
        made->bind([this] { events << u"idle"_s; }, [this] { events << u"downloading"_s; }, [this] { events << u"ready"_s; });
        return made;
    }

    QByteArray devToken;
    std::unique_ptr<dev::UpdateRoutes> updates;
    QSslConfiguration saved;
    QTemporaryDir temp;
    QStringList events;
};

} // namespace

// Runs a check before and after the offer is switched on. With no offer the updater only reports
// idle.
TEST_F(DevUpdateHost, OffersANewerBuildOnlyWhenAsked)
{
    auto first = updater();
    QCoro::waitFor(first->checkForUpdates());
    EXPECT_EQ(events, QStringList{u"idle"_s});

    // A missing token and a wrong one get the same 403; only the token written in SetUp switches
    // the offer on.
    EXPECT_EQ(send("POST", u"/dev/updates/offer"_s, {}, R"({"newer":true})").status, 403);
    EXPECT_EQ(send("POST", u"/dev/updates/offer"_s, {{"X-Dev-Token", "wrong-token-of-any-length"}}, R"({"newer":true})").status,
              403);
    EXPECT_EQ(send("POST", u"/dev/updates/offer"_s, {{"X-Dev-Token", devToken}}, R"({"newer":true})").status, 200);
    EXPECT_TRUE(updates->offersNewer());

    // The first updater left an idle entry in the shared list, which would spoil the exact
    // comparison below.
    events.clear();
    auto second = updater();
    QCoro::waitFor(second->checkForUpdates());
    EXPECT_EQ(events, (QStringList{u"downloading"_s, u"ready"_s}));
    ASSERT_TRUE(second->readyInstaller().has_value());
    // Only the end of the path is compared, because the folder above it is a temporary one with a
    // changing name.
    EXPECT_TRUE(second->readyInstaller()->endsWith(u"/Fernlo-0.1.0.deb"_s));
}

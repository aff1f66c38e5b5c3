/*
 * Gives each test its own temporary folder, HTTPS host, signing key and scripted installer, and
 * ties one updater to them. The constructor writes the certificate and the script to disk and
 * fills the settings; a test then publishes a release, bends single answers or settings where it
 * wants a fault, and calls makeUpdater(). Changes to the settings belong before that call, which
 * hands them over. What happened is read back from the event list, the launcher's counters, the
 * script's log and the folders left under the temporary root.
 */
#pragma once
// A fake update host over HTTPS with a release signed by a test publisher, a
// fake installer that records its arguments, and an updater wired to them on
// the virtual clock.

#include "features/update/data/desktopupdater.h"

#include "clock/virtualclock.h"
#include "signing/testpublisher.h"
#include "update/fakeupdatehost.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace korvo::test {

using namespace Qt::StringLiterals;

// Used both for the test certificate's organisation and for the name the updater expects, so the
// default release passes the publisher check.
inline constexpr char kUpdatePublisher[] = "Korvo Ltd";
inline constexpr char kPackagePath[] = "/pool/korvo_2.3.1_amd64.deb";

// Installs through the real Linux launcher with a fake installer program;
// records the restart and the exit instead of doing them.
class RecordingLauncher final : public InstallerLauncher {
public:
    explicit RecordingLauncher(const QString &program)
        : m_linux(program)
    {
    }
    QCoro::Task<std::optional<QString>> install(QString packagePath) override
    {
        // Counted before the script runs, so failed installs count too.
        ++installs;
        return m_linux.install(std::move(packagePath));
    }
    std::optional<QString> relaunchAfterExit() override
    {
        // The empty result means no error, so the updater goes on to its delayed exit.
        ++relaunches;
        return std::nullopt;
    }
    // The process lives on after this, which lets a test look at the recorded code.
    void exitApp(int code) override { exitCodes << code; }

    int installs = 0;
    int relaunches = 0;
    QList<int> exitCodes;

private:
    LinuxInstallerLauncher m_linux;
};

class UpdateTestbed {
public:
    UpdateTestbed()
    {
        host.listen();
        host.trustInDefaultConfiguration();
        // A user's folder may hold an apostrophe and a space.
        QDir(dir.path()).mkpath(u"o'neil tmp"_s);
        const QString certificate = dir.filePath(u"publisher.pem"_s);
        QFile out(certificate);
        out.open(QIODevice::WriteOnly);
        out.write(publisher.certificatePem);
        out.close();
        // The fake installer writes one argument a line, and fails when asked.
        installerLog = dir.filePath(u"installer-args"_s);
        const QString script = dir.filePath(u"fake-installer"_s);
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        // printf repeats its format for each argument, which gives one line apiece, and the
        // redirection starts the log afresh on each run. The log is written before the marker file
        // is looked for, so a failing run leaves its arguments as well.
        file.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + installerLog.toUtf8() + "'\n"
                   "[ -e '" + dir.filePath(u"fail"_s).toUtf8() + "' ] && exit 126\nexit 0\n");
        // Closed before it is ever run, because Linux refuses to execute a file that is still open
        // for writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        launcher = std::make_shared<RecordingLauncher>(script);

        settings.manifestUrl = host.url(u"/linux/production/manifest.json"_s);
        settings.publisherName = QString::fromLatin1(kUpdatePublisher);
        settings.publisherCertificateFile = certificate;
        settings.runningVersion = u"2.3.1"_s;
        settings.runningBuild = u"40"_s;
        settings.tempRoot = dir.filePath(u"o'neil tmp"_s);
    }

    std::shared_ptr<DesktopUpdater> makeUpdater()
    {
        updater = std::make_shared<DesktopUpdater>(settings, launcher, clock);
        // The callbacks go in the order idle, downloading, ready, stalled. They capture the bed,
        // so it has to outlive any work of the updater.
        updater->bind([this] { events << u"idle"_s; }, [this] { events << u"downloading"_s; },
                      [this] { events << u"ready"_s; }, [this] { events << u"stalled"_s; });
        return updater;
    }

    // Publishes `package` (signed by `signer`) under `version` and `build`.
    void publish(const QByteArray &package, const QString &version = u"2.3.1"_s, qint64 build = 41,
                 const korvo::testing::TestPublisher *signer = nullptr, QString sha256 = {})
    {
        // An empty digest stands for "compute the right one", so a test that wants a mismatch has
        // to pass a wrong digest.
        if (sha256.isEmpty())
            sha256 = QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex());
        const QJsonObject manifest{{u"build"_s, build},
                                   {u"version"_s, version},
                                   {u"url"_s, host.url(QString::fromLatin1(kPackagePath)).toString()},
                                   {u"sha256"_s, sha256}};
        serveManifest(QJsonDocument(manifest).toJson());
        host.serve(QString::fromLatin1(kPackagePath), {200, package, -1});
        // The signature covers the package's bytes and sits beside it under the same path plus
        // .sig. Without a signer, the bed's own publisher signs, whose certificate is the pinned
        // one.
        host.serve(QString::fromLatin1(kPackagePath) + u".sig"_s, {200, (signer ? signer : &publisher)->sign(package), -1});
    }
    void serveManifest(const QByteArray &body) { host.serve(u"/linux/production/manifest.json"_s, {200, body, -1}); }

    [[nodiscard]] QStringList downloadFolders() const
    {
        // The bed puts nothing in this folder itself, so whatever is listed came from a download.
        return QDir(settings.tempRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
    [[nodiscard]] QStringList installerArguments() const
    {
        QFile file(installerLog);
        // Without a log the script has not run, which reads as no arguments.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Declared first and so destroyed last: the files stay in place while the other members are
    // taken down.
    QTemporaryDir dir;
    korvo::testing::FakeUpdateHost host;
    korvo::testing::TestPublisher publisher = korvo::testing::makeTestPublisher({{"O", QString::fromLatin1(kUpdatePublisher)}});
    std::shared_ptr<korvo::testing::VirtualClock> clock = std::make_shared<korvo::testing::VirtualClock>();
    std::shared_ptr<RecordingLauncher> launcher;
    DesktopUpdaterSettings settings;
    QString installerLog;
    std::shared_ptr<DesktopUpdater> updater;
    QStringList events;
};

} // namespace korvo::test

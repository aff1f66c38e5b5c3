// The dev backend's code-push patch, made from the files set-up leaves in the
// dev folder: the app's runtime fetches it over the dev TLS, checks it
// against the dev publisher certificate and stages it; without
// --offer-patch nothing is offered.
#include "codepushroutes.h"
#include "core/network/devtrust.h"
#include "devfolder.h"

#include "core/update/linuxcodepushruntime.h"
#include "devcertsrun.h"
#include "http/spin.h"

#include <korvo/codepush/modulesignature.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHttpServer>
#include <QSslCertificate>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Follows a patch from files on disk to a verified copy in the app's patch folder, then checks two
// cases where nothing is offered. Certificates are generated first, because the server's TLS, the
// signing key and the trusted CA all come from that folder. The server listens before its offering
// is made, since the offering needs the origin with the chosen port. The file helper returns empty
// bytes when a file can't be opened, so callers have to check for that where it matters.
QByteArray devFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DevCodePush, TheOfferedPatchIsSignedByTheDevPublisherAndStagesInTheApp)
{
    QTemporaryDir home;
    ASSERT_TRUE(korvo::test::runDevCerts(home.path()));
    const QDir dev(home.filePath(u"korvo-dev"_s));
    const QByteArray certificate = devFileBytes(dev.filePath(u"publisher.pem"_s));
    ASSERT_FALSE(certificate.isEmpty());
    EXPECT_TRUE(QSslCertificate(certificate).subjectInfo(QSslCertificate::Organization).contains(u"Korvo Dev Publisher"_s));

    const QString module = home.filePath(u"app.so"_s);
    QFile moduleFile(module);
    ASSERT_TRUE(moduleFile.open(QIODevice::WriteOnly));
    // 11 bytes repeated 50,000 times, so the module is 550,000 bytes. It is closed before the
    // offering is made from its path, so that buffered data has reached the file.
    moduleFile.write(QByteArray("dev module ").repeated(50'000));
    moduleFile.close();

    const korvo::dev::DevFolder folder(dev.path());
    QHttpServer backend;
    backend.sslSetup(folder.serverTls());
    const quint16 port = backend.listen(QHostAddress::LocalHost, 0);
    ASSERT_NE(port, 0);
    const QString origin = u"https://127.0.0.1:%1"_s.arg(port);
    // The patch number 5 and release 0.1.0 given here return below as the staged folder's name and
    // the runtime's own release.
    korvo::dev::addCodePushRoutes(backend, korvo::dev::makeCodePushOffering(
                                               5, u"0.1.0"_s, module, devFileBytes(dev.filePath(u"publisher.key"_s)), origin));

    // The runtime trusts the dev CA as the dev build does: for loopback only.
    ASSERT_TRUE(korvo::trustCaFileForLoopback(dev.filePath(u"ca.pem"_s)));

    korvo::CodePushSettings settings;
    settings.updateHost = origin + u"/updates"_s;
    settings.release = u"0.1.0"_s;
    settings.patchFolder = home.filePath(u"patches"_s);
    settings.certificatePem = certificate;
    const auto runtime = std::make_shared<korvo::LinuxCodePushRuntime>(settings, nullptr);
    EXPECT_EQ(korvo::testing::runTask(runtime->checkForUpdate(u"stable"_s)), korvo::CodePushUpdateStatus::outdated);
    korvo::testing::runTask(runtime->update(u"stable"_s));
    // After update() the patch is staged but not running, so the same check now asks for a restart
    // instead of reporting the app as outdated.
    EXPECT_EQ(korvo::testing::runTask(runtime->checkForUpdate(u"stable"_s)), korvo::CodePushUpdateStatus::restartRequired);
    const QString staged = home.filePath(u"patches/5/app.so"_s);
    EXPECT_EQ(devFileBytes(staged), devFileBytes(module));
    EXPECT_TRUE(korvo::codepush::verifyModuleSignature(staged, staged + u".sig"_s, certificate));

    // Another release, or a dev backend started without --offer-patch: nothing.
    korvo::CodePushSettings otherRelease = settings;
    otherRelease.release = u"0.2.0"_s;
    // A separate folder keeps the patch staged above from affecting this runtime's answer.
    otherRelease.patchFolder = home.filePath(u"other"_s);
    const auto other = std::make_shared<korvo::LinuxCodePushRuntime>(otherRelease, nullptr);
    EXPECT_EQ(korvo::testing::runTask(other->checkForUpdate(u"stable"_s)), korvo::CodePushUpdateStatus::upToDate);
    QHttpServer quiet;
    quiet.sslSetup(folder.serverTls());
    const quint16 quietPort = quiet.listen(QHostAddress::LocalHost, 0);
    // Patch number 0 with empty contents is the offering of a backend that has no patch.
    korvo::dev::addCodePushRoutes(quiet, korvo::dev::CodePushOffering{0, u"0.1.0"_s, {}, {}, {}, {}});
    korvo::CodePushSettings notOffered = otherRelease;
    // Set back to the release that did get a patch, so the up-to-date answer comes from the empty
    // offering and not from a release mismatch.
    notOffered.release = u"0.1.0"_s;
    notOffered.updateHost = u"https://127.0.0.1:%1/updates"_s.arg(quietPort);
    const auto none = std::make_shared<korvo::LinuxCodePushRuntime>(notOffered, nullptr);
    EXPECT_EQ(korvo::testing::runTask(none->checkForUpdate(u"stable"_s)), korvo::CodePushUpdateStatus::upToDate);
}

} // namespace

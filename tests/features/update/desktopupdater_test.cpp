// The installer updater against a fake update host over HTTPS: which offers
// count as newer, what makes a manifest unusable, the two checks of a
// downloaded installer, a stalled download, and the install through a fake
// installer that records its arguments.
#include "features/update/data/desktopupdater.h"

#include "settle/settle.h"
#include "updatetestbed.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QFileInfo>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::test::UpdateTestbed;
using korvo::testing::settleUntilQuiet;
using korvo::testing::waitUntil;

namespace {

// The first 24 bytes are an ar archive mark and the name of a Debian package's first member, and
// the rest is filler, 70,024 bytes in all. That is far more than the 1000 bytes the stalled
// download delivers, so a cut transfer can't pass for a whole one.
const QByteArray kPackage = QByteArray("!<arch>\ndebian-binary   ") + QByteArray(70'000, 'k');

// waitFor() blocks in a nested event loop until the check ends, so this suits only checks that
// finish without the virtual clock moving. Tests that must advance the clock during a check start
// the coroutine themselves.
void runCheck(DesktopUpdater &updater)
{
    QCoro::waitFor(updater.checkForUpdates());
}

// Installs; a successful install ends the app 400 ms later on the virtual clock.
void runInstall(UpdateTestbed &bed, DesktopUpdater &updater)
{
    bool ended = false;
    // The coroutine reaches its captures through this closure each time it resumes, so the lambda
    // has to be a named local that outlives the task. Called as a temporary, it would be gone at
    // the first suspension.
    auto run = [&]() -> QCoro::Task<> {
        co_await updater.installAndRelaunch();
        ended = true;
    };
    QCoro::Task<> install = run();
    // Comparing with a count taken here, rather than with zero, lets the helper serve a bed that
    // has already relaunched. The task starts running as soon as run() is called, so the relaunch
    // has to come after its first suspension to be noticed.
    const int before = bed.launcher->relaunches;
    // An install that fails or is refused ends without a relaunch, so either condition stops the
    // wait. A failed assertion returns from this helper only; the calling test carries on.
    ASSERT_TRUE(waitUntil([&] { return ended || bed.launcher->relaunches > before; }, u"installer ran"_s));
    if (!ended) {
        EXPECT_TRUE(bed.launcher->exitCodes.isEmpty());
        // The exit is pinned from both sides: nothing at 399 ms, ended at 400. Settling in between
        // gives continuations that are already due their chance to run, without which the empty
        // list would prove nothing.
        bed.clock->advance(399);
        settleUntilQuiet();
        EXPECT_TRUE(bed.launcher->exitCodes.isEmpty());
        bed.clock->advance(1);
        ASSERT_TRUE(waitUntil([&] { return ended; }, u"app ended"_s));
    }
}

} // namespace

TEST(UpdateOffer, NewerByVersionOrBuildOnly)
{
    struct Case {
        QString running;
        QString runningBuild;
        QString offered;
        qint64 build;
        bool newer;
    };
    // The build decides only between equal versions: 2.3.0 with build 99 loses to 2.3.1 with build
    // 40, while 2.3.2 with build 1 wins. Version parts compare as numbers, so 2.10 is above 2.9
    // although it sorts below it as text. In the last row an empty running build counts as 0, and
    // 0 is not above 0.
    const Case cases[] = {
        {u"2.3.1"_s, u"40"_s, u"2.3.1"_s, 41, true},
        {u"2.3.1"_s, u"40"_s, u"2.3.1"_s, 40, false},
        {u"2.3.1"_s, u"40"_s, u"2.3.1"_s, 39, false},
        {u"2.3.1"_s, u"40"_s, u"2.3.0"_s, 99, false},
        {u"2.3.1"_s, u"40"_s, u"2.3.2"_s, 1, true},
        {u"2.3"_s, u"40"_s, u"2.3.0"_s, 41, true},   // equal versions: the build decides
        {u"2.3"_s, u"40"_s, u"2.3.0"_s, 40, false},
        {u"2.9"_s, u"40"_s, u"2.10"_s, 1, true},
        {u"2.10"_s, u"1"_s, u"2.9"_s, 99, false},
        {u"2.3.1"_s, u"dev"_s, u"2.3.1"_s, 1, true},  // a running build that is not a number counts as 0
        {u"2.3.1"_s, u""_s, u"2.3.1"_s, 0, false},
    };
    for (const Case &c : cases) {
        // The url and the digest stay at their defaults, as the verdict rests on version and build
        // alone.
        UpdateManifest offer;
        offer.version = c.offered;
        offer.build = c.build;
        EXPECT_EQ(isNewerOffer(c.running, c.runningBuild, offer), c.newer)
            << c.running.toStdString() << "+" << c.runningBuild.toStdString() << " vs " << c.offered.toStdString() << "+"
            << c.build;
    }
}

TEST(UpdateManifestReading, ReadsTheFourKeysAndRefusesTheRest)
{
    // The extra key "x" must be ignored, and the digest comes back in lower case, "ABCdef" as
    // "abcdef", so that it can be compared with a computed hex digest.
    const QByteArray base = R"({"build":41,"version":"2.3.1","url":"https://u.example/f.deb","sha256":"ABCdef","x":1})";
    const std::optional<UpdateManifest> good = readUpdateManifest(base);
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(*good, (UpdateManifest{41, u"2.3.1"_s, u"https://u.example/f.deb"_s, u"abcdef"_s}));
    // A fractional build is cut, not rounded, so 41.9 gives 41. The version shows the characters
    // allowed besides digits and dots: letters, minus, plus and underscore. An empty digest still
    // reads as a manifest.
    EXPECT_EQ(readUpdateManifest(R"({"build":41.9,"version":"1.0-rc+2_x","url":"https://u.example/f","sha256":""})")->build, 41);
    // 1e300 is far beyond 64 bits, and converting such a double directly is undefined in C++, so
    // the reader has to clamp to the largest value.
    EXPECT_EQ(readUpdateManifest(R"({"build":1e300,"version":"1","url":"https://u.example/f","sha256":""})")->build,
              std::numeric_limits<qint64>::max());

    // The rows go from bodies that are not an object, through missing or wrongly typed keys, to
    // bad values. The version becomes part of the installer's file name, as in Fernlo-2.3.1.deb,
    // so separators, quotes, spaces and letters beyond ASCII are refused. In the raw strings a
    // doubled backslash is one backslash once the JSON is parsed. The last two rows fail on the
    // url's scheme alone.
    const char *unusable[] = {
        "",
        "[]",
        "not json",
        R"({"version":"2.3.1","url":"https://u.example/f.deb","sha256":"ab"})",
        R"({"build":"41","version":"2.3.1","url":"https://u.example/f.deb","sha256":"ab"})",
        R"({"build":41,"version":2,"url":"https://u.example/f.deb","sha256":"ab"})",
        R"({"build":41,"version":"2.3.1","url":null,"sha256":"ab"})",
        R"({"build":41,"version":"2.3.1","url":"https://u.example/f.deb"})",
        R"({"build":41,"version":"2.3.1\\..","url":"https://u.example/f.deb","sha256":"ab"})",
        R"({"build":41,"version":"2.3/../1","url":"https://u.example/f.deb","sha256":"ab"})",
        R"({"build":41,"version":"2.3'1","url":"https://u.example/f.deb","sha256":"ab"})",
        R"({"build":41,"version":"2.3 1","url":"https://u.example/f.deb","sha256":"ab"})",
        R"({"build":41,"version":"2.3.é","url":"https://u.example/f.deb","sha256":"ab"})",
        R"({"build":41,"version":"2.3.1","url":"http://u.example/f.deb","sha256":"ab"})",
        R"({"build":41,"version":"2.3.1","url":"file:///etc/passwd","sha256":"ab"})",
    };
    for (const char *body : unusable) {
        // A fresh string for each body, so a message left by an earlier row can't satisfy the
        // check below.
        QString error;
        EXPECT_FALSE(readUpdateManifest(QByteArray(body), &error).has_value()) << body;
        EXPECT_FALSE(error.isEmpty()) << body;
    }
}

TEST(DesktopUpdaterCheck, DownloadsVerifiesAndThenStaysReady)
{
    UpdateTestbed bed;
    // The default release has the running version and build 41 against the running 40, so it is
    // newer by its build alone.
    bed.publish(kPackage);
    auto updater = bed.makeUpdater();
    runCheck(*updater);
    EXPECT_EQ(bed.events, (QStringList{u"downloading"_s, u"ready"_s}));
    EXPECT_FALSE(updater->busy());
    ASSERT_TRUE(updater->readyInstaller().has_value());
    const QFileInfo ready(*updater->readyInstaller());
    // The name on disk is made from the manifest's version; the url's last part,
    // korvo_2.3.1_amd64.deb, is not used.
    EXPECT_EQ(ready.fileName(), u"Fernlo-2.3.1.deb"_s);
    EXPECT_TRUE(ready.dir().dirName().startsWith(u"fernlo_update"_s));
    EXPECT_EQ(ready.size(), kPackage.size());

    // Once ready, later checks fetch nothing.
    bed.host.clearRequests();
    runCheck(*updater);
    runCheck(*updater);
    EXPECT_TRUE(bed.host.requestedPaths().isEmpty());
    EXPECT_EQ(bed.events.size(), 2);
}

TEST(DesktopUpdaterCheck, NothingNewerOrNoManifestDownloadsNothing)
{
    // The events column separates two quiet endings: a readable offer that is not newer reports
    // idle, while an unusable manifest reports nothing at all.
    struct Case {
        const char *what;
        QByteArray manifest;
        QStringList events;
    };
    // This address is not the fake host's, so the request list can't reveal a download begun by
    // mistake. The event list and the folder list are what would show it.
    const QString url = u"https://127.0.0.1:1/pool/x.deb"_s;
    const Case cases[] = {
        {"same build", QStringLiteral(R"({"build":40,"version":"2.3.1","url":"%1","sha256":"ab"})").arg(url).toUtf8(), {u"idle"_s}},
        {"older version, higher build",
         QStringLiteral(R"({"build":99,"version":"2.3.0","url":"%1","sha256":"ab"})").arg(url).toUtf8(), {u"idle"_s}},
        // An unusable manifest ends the check quietly.
        {"bad version characters",
         QStringLiteral(R"({"build":99,"version":"9\\x","url":"%1","sha256":"ab"})").arg(url).toUtf8(), {}},
        {"plain http installer", R"({"build":99,"version":"9","url":"http://127.0.0.1:1/x.deb","sha256":"ab"})", {}},
        {"not json", "<html>", {}},
        {"empty", "", {}},
    };
    for (const Case &c : cases) {
        UpdateTestbed bed;
        bed.serveManifest(c.manifest);
        auto updater = bed.makeUpdater();
        runCheck(*updater);
        EXPECT_EQ(bed.events, c.events) << c.what;
        // Exactly one request also means that an unusable manifest is not fetched again within the
        // same check.
        EXPECT_EQ(bed.host.requestedPaths(), QStringList{u"/linux/production/manifest.json"_s}) << c.what;
        EXPECT_FALSE(updater->busy()) << c.what;
        EXPECT_TRUE(bed.downloadFolders().isEmpty()) << c.what;
    }
}

TEST(DesktopUpdaterCheck, OnlyHttpsManifestsAreFetched)
{
    UpdateTestbed bed;
    bed.publish(kPackage);
    // Only the scheme changes; host, port and path still lead to a good release, so the refusal
    // can come from nothing else. The change has to precede makeUpdater(), which hands the
    // settings over.
    QUrl plain = bed.settings.manifestUrl;
    plain.setScheme(u"http"_s);
    bed.settings.manifestUrl = plain;
    auto updater = bed.makeUpdater();
    runCheck(*updater);
    EXPECT_TRUE(bed.events.isEmpty());
    EXPECT_TRUE(bed.host.requestedPaths().isEmpty());
    EXPECT_FALSE(updater->busy());
}

TEST(DesktopUpdaterCheck, AnInstallerFailingEitherCheckIsDeletedWithItsFolder)
{
    // The impostor carries the expected name with a key of its own, while the other publisher's
    // name merely begins with the expected one. Between them they show that neither the name nor
    // the key is enough alone.
    const korvo::testing::TestPublisher impostor = korvo::testing::makeTestPublisher({{"O", u"Korvo Ltd"_s}});
    const korvo::testing::TestPublisher evil = korvo::testing::makeTestPublisher({{"O", u"Korvo Ltd Evil"_s}});
    enum class Fault { digest, otherKey, noSignature, garbageSignature, wrongPublisher };
    for (const Fault fault : {Fault::digest, Fault::otherKey, Fault::noSignature, Fault::garbageSignature, Fault::wrongPublisher}) {
        UpdateTestbed bed;
        switch (fault) {
        case Fault::digest:
            // Sixty-four zeros have the length of a SHA-256 digest in hex, and the signature is
            // still the right one, so the digest check has to catch this case.
            bed.publish(kPackage, u"2.3.1"_s, 41, nullptr, QString(64, u'0'));
            break;
        case Fault::otherKey:
            // publish() computes the digest from the package, so it matches, and the name in the
            // signer's certificate matches too. Only the key differs from the pinned
            // certificate's.
            bed.publish(kPackage, u"2.3.1"_s, 41, &impostor);
            break;
        case Fault::noSignature:
            bed.publish(kPackage);
            // The signature is taken away after publishing, so the manifest and package stay good
            // and the request for the .sig file is the one that fails.
            bed.host.remove(QString::fromLatin1(korvo::test::kPackagePath) + u".sig"_s);
            break;
        case Fault::garbageSignature:
            bed.publish(kPackage);
            bed.host.serve(QString::fromLatin1(korvo::test::kPackagePath) + u".sig"_s, {200, "garbage", -1});
            break;
        case Fault::wrongPublisher: {
            // A valid signature whose certificate names a firm that merely starts like ours.
            bed.publish(kPackage, u"2.3.1"_s, 41, &evil);
            // Pinning this signer's own certificate makes the signature valid against the pinned
            // key, which leaves the name comparison as the only obstacle. A prefix match would
            // accept it. The QFile closes at the end of this block, so the certificate is written
            // out before the updater runs.
            QFile pinned(bed.settings.publisherCertificateFile);
            ASSERT_TRUE(pinned.open(QIODevice::WriteOnly | QIODevice::Truncate));
            pinned.write(evil.certificatePem);
            break;
        }
        }
        auto updater = bed.makeUpdater();
        runCheck(*updater);
        // Every fault ends alike, because both checks come after the download. The number printed
        // on failure is the position in Fault, from 0 for digest to 4 for wrongPublisher.
        EXPECT_EQ(bed.events, (QStringList{u"downloading"_s, u"idle"_s})) << int(fault);
        EXPECT_FALSE(updater->readyInstaller().has_value()) << int(fault);
        EXPECT_FALSE(updater->busy()) << int(fault);
        EXPECT_TRUE(bed.downloadFolders().isEmpty()) << int(fault);
    }
}

TEST(DesktopUpdaterCheck, AFailedDownloadRemovesItsFolder)
{
    UpdateTestbed bed;
    bed.publish(kPackage);
    // Serving the path again replaces the answer publish() set up, while the manifest and the
    // signature stay in place.
    bed.host.serve(QString::fromLatin1(korvo::test::kPackagePath), {404, "gone", -1});
    auto updater = bed.makeUpdater();
    runCheck(*updater);
    EXPECT_EQ(bed.events, (QStringList{u"downloading"_s, u"idle"_s}));
    EXPECT_TRUE(bed.downloadFolders().isEmpty());
    EXPECT_FALSE(updater->busy());
}

TEST(DesktopUpdaterCheck, AStalledDownloadSaysSoAndARetryFinishesIt)
{
    UpdateTestbed bed;
    bed.publish(kPackage);
    // The last field is how many bytes the host sends before it falls silent, here 1000 of 70,024;
    // -1 sends the whole body.
    bed.host.serve(QString::fromLatin1(korvo::test::kPackagePath), {200, kPackage, 1000});
    auto updater = bed.makeUpdater();
    bool ended = false;
    // The check runs beside the test instead of inside runCheck(), which would block here for good
    // because nobody could advance the clock.
    auto run = [&]() -> QCoro::Task<> {
        co_await updater->checkForUpdates();
        ended = true;
    };
    QCoro::Task<> check = run();
    // The first bytes are on disk as they arrive.
    ASSERT_TRUE(waitUntil([&] {
        // This is polled from before the folder exists, so the list has to be tested for emptiness
        // before first() is called on it.
        const QStringList folders = bed.downloadFolders();
        return !folders.isEmpty()
            && QFileInfo(bed.settings.tempRoot + u'/' + folders.first() + u"/Fernlo-2.3.1.deb"_s).size() == 1000;
    }, u"first bytes written"_s));
    EXPECT_TRUE(updater->busy());
    // The stall limit is tested to the millisecond. The clock has stood still throughout the
    // transfer, so waiting for the bytes on disk first gives the limit a known start.
    bed.clock->advance(bed.settings.stallTimeoutMs - 1);
    settleUntilQuiet();
    EXPECT_FALSE(ended);
    bed.clock->advance(1);
    ASSERT_TRUE(waitUntil([&] { return ended; }, u"stalled download given up"_s));
    EXPECT_EQ(bed.events, (QStringList{u"downloading"_s, u"stalled"_s}));
    EXPECT_FALSE(updater->busy());
    EXPECT_TRUE(bed.downloadFolders().isEmpty());

    // The partial file went with its folder, so the retry fetches the package from the beginning.
    // It works on the same updater because the stall cleared busy.
    bed.host.serve(QString::fromLatin1(korvo::test::kPackagePath), {200, kPackage, -1});
    runCheck(*updater);
    EXPECT_EQ(bed.events, (QStringList{u"downloading"_s, u"stalled"_s, u"downloading"_s, u"ready"_s}));
}

TEST(DesktopUpdaterCheck, ASilentManifestTimesOutAndClearsBusy)
{
    UpdateTestbed bed;
    // With 0 bytes let through, the request arrives but its body never does.
    bed.host.serve(u"/linux/production/manifest.json"_s, {200, "{}", 0});
    auto updater = bed.makeUpdater();
    bool ended = false;
    auto run = [&]() -> QCoro::Task<> {
        co_await updater->checkForUpdates();
        ended = true;
    };
    QCoro::Task<> check = run();
    // The request has to reach the host first; otherwise the clock could move before there is
    // anything to time out.
    ASSERT_TRUE(waitUntil([&] { return bed.host.count(u"/linux/production/manifest.json"_s) == 1; }));
    EXPECT_TRUE(updater->busy());
    // A second check while the first runs is dropped.
    runCheck(*updater);
    EXPECT_EQ(bed.host.count(u"/linux/production/manifest.json"_s), 1);
    // The sum of both limits is enough even if one begins only after the other has run out.
    bed.clock->advance(bed.settings.receiveTimeoutMs + bed.settings.connectTimeoutMs);
    ASSERT_TRUE(waitUntil([&] { return ended; }, u"manifest request given up"_s));
    EXPECT_FALSE(updater->busy());
    // No event, not even idle: a failure before an offer has been read stays silent, as with an
    // unusable manifest.
    EXPECT_TRUE(bed.events.isEmpty());
}

TEST(DesktopUpdaterInstall, HandsTheCheckedPackageToTheInstallerAndReopens)
{
    UpdateTestbed bed;
    bed.publish(kPackage);
    auto updater = bed.makeUpdater();
    runCheck(*updater);
    ASSERT_TRUE(updater->readyInstaller().has_value());
    // Taken before the install, since the folder holding the file is gone by the time the
    // arguments are compared.
    const QString path = *updater->readyInstaller();

    runInstall(bed, *updater);
    // The fake takes the place of the program that launches apt-get, so apt-get is its first
    // argument. The path runs through a folder with an apostrophe and a space and must still
    // arrive as one argument.
    EXPECT_EQ(bed.installerArguments(), (QStringList{u"apt-get"_s, u"install"_s, u"-y"_s, path}));
    EXPECT_EQ(bed.launcher->relaunches, 1);
    EXPECT_EQ(bed.launcher->exitCodes, QList<int>{0});
    EXPECT_TRUE(bed.downloadFolders().isEmpty());
}

TEST(DesktopUpdaterInstall, AFailedInstallKeepsTheInstallerReady)
{
    UpdateTestbed bed;
    bed.publish(kPackage);
    auto updater = bed.makeUpdater();
    runCheck(*updater);
    QFile(bed.dir.filePath(u"fail"_s)).open(QIODevice::WriteOnly);  // the user dismissed the password prompt

    // A failed install never reaches the 400 ms wait on the virtual clock, so it can simply be
    // waited for.
    QCoro::waitFor(updater->installAndRelaunch());
    EXPECT_EQ(bed.launcher->installs, 1);
    EXPECT_EQ(bed.launcher->relaunches, 0);
    EXPECT_TRUE(bed.launcher->exitCodes.isEmpty());
    EXPECT_TRUE(updater->readyInstaller().has_value());
    EXPECT_FALSE(updater->installing());

    // With the marker file gone the script succeeds again. The second try uses the installer
    // already on disk, without another check, and installs counts both tries.
    QFile::remove(bed.dir.filePath(u"fail"_s));
    runInstall(bed, *updater);
    EXPECT_EQ(bed.launcher->installs, 2);
    EXPECT_EQ(bed.launcher->exitCodes, QList<int>{0});
}

TEST(DesktopUpdaterInstall, AnInstallerChangedAfterItsChecksNeverRuns)
{
    UpdateTestbed bed;
    bed.publish(kPackage);
    auto updater = bed.makeUpdater();
    runCheck(*updater);
    ASSERT_TRUE(updater->readyInstaller().has_value());
    // Appending keeps the path and the original bytes, so a test for the file's existence or its
    // first bytes would notice nothing. The install has to check the whole content again.
    QFile swapped(*updater->readyInstaller());
    ASSERT_TRUE(swapped.open(QIODevice::WriteOnly | QIODevice::Append));
    swapped.write("tampered");
    // Closing flushes the added bytes, so the updater finds them on disk.
    swapped.close();

    QCoro::waitFor(updater->installAndRelaunch());
    // The launcher is never asked, and the empty argument list confirms that the script wrote no
    // log. The updater then drops the file and returns to idle, so the offer does not stay on
    // display.
    EXPECT_EQ(bed.launcher->installs, 0);
    EXPECT_TRUE(bed.installerArguments().isEmpty());
    EXPECT_FALSE(updater->readyInstaller().has_value());
    EXPECT_EQ(bed.events.last(), u"idle"_s);
    EXPECT_TRUE(bed.downloadFolders().isEmpty());
}

TEST(DesktopUpdaterRestart, StartUpRecordsTheCommandLineThatReopensTheApp)
{
    QString error;
    ASSERT_TRUE(registerRestartCommand(&error)) << error.toStdString();
    const std::optional<RestartCommand> command = registeredRestartCommand();
    ASSERT_TRUE(command.has_value());
    // Registration describes the running process, which here is the test program itself. The first
    // argument is that program's own path and is held separately, so mid(1) leaves it out;
    // otherwise the reopened app would receive its path as an extra argument.
    EXPECT_EQ(command->program, QCoreApplication::applicationFilePath());
    EXPECT_EQ(command->arguments, QCoreApplication::arguments().mid(1));
}

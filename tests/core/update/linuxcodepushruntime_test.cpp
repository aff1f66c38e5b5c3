// The code-push runtime against an update host on loopback over HTTPS: a
// newer patch is fetched, checked and staged; refused patches leave nothing
// behind; checks and downloads are single-flight; the update-ready check
// runs on it end to end.
#include "core/update/linuxcodepushruntime.h"

#include "core/kernel/clockprovider.h"
#include "core/kernel/container.h"
#include "core/kernel/nextturn.h"
#include "clock/virtualclock.h"
#include "codepush/fakeupdatehost.h"
#include "codepush/testpublisher.h"
#include "http/spin.h"
#include "settle/settle.h"

#include <korvo/codepush/modulesignature.h>
#include <korvo/codepush/stagedpatches.h>

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QDir>
#include <QSslConfiguration>
#include <QTemporaryDir>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::FakeUpdateHost;
using korvo::testing::TestPublisher;

namespace {

// Runs the Linux code-push runtime through real HTTPS requests to a fake host on loopback, with
// time-outs driven by a virtual clock. A test serves an offer, a module and its signature, then
// calls check or update and looks at the returned status, the error text, the patch folder and the
// host's request counts. The fixture swaps the process-wide TLS defaults so that the client
// accepts the host, and puts them back afterwards. Settings are read when the runtime is made, so
// the running patch must be set first, whereas offers and staged patches may change later. This
// release name is part of both the offer path and the staged record, so the two must agree.
const QString kCodePushTestRelease = u"0.1.0+7"_s;

QByteArray offerJson(int patch, const QString &sha256, const QString &url)
{
    // The digest and address go in with one two-argument call, so a percent sequence in the first
    // is not taken for a placeholder of the second. Nothing is escaped for JSON, so callers must
    // pass text without quotes or backslashes.
    return u"{\"patch\":%1,\"sha256\":\"%2\",\"url\":\"%3\"}"_s.arg(patch).arg(sha256, url).toUtf8();
}

class CodePushRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        tls = korvo::testing::makeLoopbackTls();
        savedTls = QSslConfiguration::defaultConfiguration();
        // The default configuration is process-wide. It is saved first and replaced before any
        // runtime exists, so that requests to the host use the test's client settings.
        QSslConfiguration::setDefaultConfiguration(tls.client);
        host = std::make_unique<FakeUpdateHost>(tls.server);
        ASSERT_TRUE(host->start());
    }
    void TearDown() override
    {
        // The order matters: the runtime goes first, pending work then settles while the host is
        // still there to answer, and only after that are the host and the TLS defaults taken away.
        runtime.reset();
        korvo::testing::settleUntilQuiet();
        host.reset();
        QSslConfiguration::setDefaultConfiguration(savedTls);
    }

    // Needs a started host for its origin, and copies the running patch at the time of the call. A
    // test that changes that field must do so before make().
    CodePushSettings settings() const
    {
        CodePushSettings s;
        s.updateHost = host->origin() + u"/updates"_s;
        s.release = kCodePushTestRelease;
        s.patchFolder = patchFolder();
        s.certificatePem = publisher.certificatePem();
        s.runningPatch = running;
        return s;
    }
    QString patchFolder() const { return folder.filePath(u"codepush"_s); }
    std::shared_ptr<LinuxCodePushRuntime> make(CodePushSettings s)
    {
        // Replaces the fixture's runtime, so check() and updateError() act on the one made last.
        // The patch folder and the host's files are untouched, which lets a new runtime meet an
        // earlier one's state.
        runtime = std::make_shared<LinuxCodePushRuntime>(std::move(s), clock);
        return runtime;
    }
    std::shared_ptr<LinuxCodePushRuntime> make() { return make(settings()); }

    // The runtime builds this path itself from the update host, the platform, the release and the
    // track. If one of them changes in the settings, the host no longer has an offer where the
    // runtime asks.
    QString offerPath() const { return u"/updates/codepush/linux/0.1.0+7/stable/patch.json"_s; }
    // Offers `patch` with `module`, signed by `signer` (the publisher by default).
    void offer(int patch, const QByteArray &module, const TestPublisher *signer = nullptr)
    {
        const QString path = u"/files/%1/app.so"_s.arg(patch);
        // The digest is taken from the module given here. A test that wants a mismatch must
        // replace the served module after this call.
        host->serve(offerPath(), offerJson(patch, korvo::testing::sha256Hex(module), host->origin() + path));
        host->serve(path, module);
        host->serve(path + u".sig"_s, (signer ? signer : &publisher)->sign(module));
    }
    CodePushUpdateStatus check() { return korvo::testing::runTask(runtime->checkForUpdate(u"stable"_s)); }
    // The error text of a failed update; empty when it succeeded.
    std::string updateError()
    {
        // Success gives an empty text, so a test that searches for a reason also fails when the
        // update unexpectedly succeeds.
        try {
            korvo::testing::runTask(runtime->update(u"stable"_s));
        } catch (const std::exception &error) {
            return error.what();
        }
        return {};
    }
    QStringList folderEntries() const
    {
        // Hidden entries are listed as well, so a download folder with a leading dot would be
        // noticed. A patch folder that does not exist gives an empty list, the same as an empty
        // one.
        return QDir(patchFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir folder;
    TestPublisher publisher;
    korvo::testing::LoopbackTls tls;
    QSslConfiguration savedTls;
    std::unique_ptr<FakeUpdateHost> host;
    std::shared_ptr<korvo::testing::VirtualClock> clock = std::make_shared<korvo::testing::VirtualClock>();
    // Empty means that the app runs as it was installed, without a patch.
    std::optional<int> running;
    std::shared_ptr<LinuxCodePushRuntime> runtime;
    // The literal is split because the hex escape would otherwise take the E as another digit. The
    // 18 bytes repeated 4,000 times make 72,000 bytes, well above the 1,000-byte limit used in the
    // size test.
    const QByteArray moduleBytes = QByteArray("\x7f" "ELF patch module ", 18).repeated(4000);
};

TEST(CodePushOffer, ReadsOnlyACompleteOffer)
{
    const QString hex(64, u'a');
    // The digest goes in as 64 capital letters and must come out in lower case, so later
    // comparisons can be exact. The unknown field must not cause a refusal.
    const CodePushOffer good = parseCodePushOffer(
        u"{\"patch\":3,\"sha256\":\"%1\",\"url\":\"https://u.example/app.so\",\"extra\":1}"_s.arg(QString(64, u'A')).toUtf8());
    EXPECT_EQ(good, (CodePushOffer{3, hex, u"https://u.example/app.so"_s})) << "the digest is read without regard to case";

    // The rows with an object break one rule at a time: the patch is a whole JSON number of at
    // least 1, the digest has 64 hex digits, and the address is https. A wrong row therefore
    // points at the rule that stopped working.
    const struct {
        const char *name;
        QByteArray json;
    } refused[] = {
        {"not JSON", "patch 3"},
        {"an array", "[]"},
        {"no patch", u"{\"sha256\":\"%1\",\"url\":\"https://u.example/a\"}"_s.arg(hex).toUtf8()},
        {"patch 0", u"{\"patch\":0,\"sha256\":\"%1\",\"url\":\"https://u.example/a\"}"_s.arg(hex).toUtf8()},
        {"a fraction", u"{\"patch\":2.5,\"sha256\":\"%1\",\"url\":\"https://u.example/a\"}"_s.arg(hex).toUtf8()},
        {"patch as text", u"{\"patch\":\"3\",\"sha256\":\"%1\",\"url\":\"https://u.example/a\"}"_s.arg(hex).toUtf8()},
        {"short digest", "{\"patch\":3,\"sha256\":\"abc\",\"url\":\"https://u.example/a\"}"},
        {"digest not hex", u"{\"patch\":3,\"sha256\":\"%1\",\"url\":\"https://u.example/a\"}"_s.arg(QString(64, u'g')).toUtf8()},
        {"plain http", u"{\"patch\":3,\"sha256\":\"%1\",\"url\":\"http://u.example/a\"}"_s.arg(hex).toUtf8()},
        {"a file", u"{\"patch\":3,\"sha256\":\"%1\",\"url\":\"file:///tmp/a\"}"_s.arg(hex).toUtf8()},
        {"no url", u"{\"patch\":3,\"sha256\":\"%1\"}"_s.arg(hex).toUtf8()},
    };
    for (const auto &row : refused)
        EXPECT_THROW((void)parseCodePushOffer(row.json), CodePushError) << row.name;
}

TEST_F(CodePushRuntimeTest, ANewerPatchIsFetchedVerifiedAndStagedForTheNextStart)
{
    // Patch 2 runs, so the offered patch 3 counts as newer. The statuses then go from outdated,
    // through the update, to restartRequired.
    running = 2;
    make();
    offer(3, moduleBytes);
    EXPECT_EQ(korvo::testing::runTask(runtime->currentPatch()), 2);
    EXPECT_EQ(check(), CodePushUpdateStatus::outdated);
    EXPECT_EQ(updateError(), "");
    EXPECT_EQ(check(), CodePushUpdateStatus::restartRequired);

    EXPECT_EQ(runtime->stagedPatch(), 3);
    // The staged folder is named after the patch number. Its being the sole entry shows that the
    // temporary download was moved or removed.
    EXPECT_EQ(folderEntries(), QStringList{u"3"_s}) << "no download folder is left behind";
    const QString staged = QDir(patchFolder()).filePath(u"3/app.so"_s);
    EXPECT_EQ(korvo::testing::readWholeFile(staged), moduleBytes);
    // The signature is kept beside the module, so the staged patch can be verified again from disk
    // without the host.
    EXPECT_TRUE(codepush::verifyModuleSignature(staged, staged + u".sig"_s, publisher.certificatePem()));
    const std::vector<codepush::StagedPatch> patches = codepush::stagedPatches(patchFolder());
    ASSERT_EQ(patches.size(), 1u);
    // The record ties the patch to its digest, release and track.
    EXPECT_EQ(patches.front().record,
              (codepush::PatchRecord{3, korvo::testing::sha256Hex(moduleBytes), kCodePushTestRelease, u"stable"_s}));

    // A later update with nothing newer downloads nothing.
    const int downloads = host->countOf(u"/files/3/app.so"_s);
    // Patch 3 is already staged and still the one offered, so the update succeeds without fetching
    // the module again.
    EXPECT_EQ(updateError(), "");
    EXPECT_EQ(host->countOf(u"/files/3/app.so"_s), downloads);
}

TEST_F(CodePushRuntimeTest, WhatTheHostOffersDecidesTheStatus)
{
    const struct {
        const char *name;
        std::optional<int> running;
        std::optional<int> staged;
        std::optional<int> offered;
        CodePushUpdateStatus expected;
    } rows[] = {
        {"nothing offered", std::nullopt, std::nullopt, std::nullopt, CodePushUpdateStatus::upToDate},
        {"the running patch offered", 4, std::nullopt, 4, CodePushUpdateStatus::upToDate},
        {"an older patch offered", 4, std::nullopt, 3, CodePushUpdateStatus::upToDate},
        {"a first patch offered", std::nullopt, std::nullopt, 1, CodePushUpdateStatus::outdated},
        {"the staged patch offered", 4, 5, 5, CodePushUpdateStatus::restartRequired},
        {"staged and nothing offered", 4, 5, std::nullopt, CodePushUpdateStatus::restartRequired},
        {"newer than the staged one", 4, 5, 6, CodePushUpdateStatus::outdated},
        {"the running patch is the staged one", 5, 5, 5, CodePushUpdateStatus::upToDate},
    };
    // The offer is measured against both the running and the staged patch. With 4 running and 5
    // staged, an offer of 6 is outdated and an offer of 5 needs a restart. With 5 both running and
    // staged, the same offer is up to date, because no restart would change anything.
    for (const auto &row : rows) {
        // The rows share one folder and one host, so both are cleared first. Otherwise a staged
        // patch or an offer from the row before would decide the status.
        QDir(patchFolder()).removeRecursively();
        // A host without an offer file is an ordinary answer, not a failure: the first row expects
        // upToDate from it.
        host->remove(offerPath());
        running = row.running;
        // The patch is staged after the runtime is made, so the expected statuses also need the
        // folder to be read at the check and not just at construction.
        make();
        if (row.staged)
            publisher.stage(patchFolder(), *row.staged, moduleBytes, kCodePushTestRelease);
        if (row.offered)
            offer(*row.offered, moduleBytes);
        EXPECT_EQ(check(), row.expected) << row.name;
    }
}

TEST_F(CodePushRuntimeTest, ARefusedPatchLeavesNothingStaged)
{
    // Signs with a different key. The digest in its row still matches, so the signature alone is
    // the ground for refusal.
    const TestPublisher stranger(u"Someone Else"_s);
    const QString modulePath = u"/files/9/app.so"_s;
    const struct {
        const char *name;
        std::function<void()> serve;
        const char *reason;
    } rows[] = {
        {"a digest that does not match",
         [&] {
             offer(9, moduleBytes);
             // The offer still carries the digest of the untouched module. The signature would not
             // fit these bytes either, so the expected text shows that the digest failure is the
             // one reported.
             host->serve(modulePath, moduleBytes + "tampered");
         },
         "SHA-256"},
        {"signed by another key", [&] { offer(9, moduleBytes, &stranger); }, "does not verify"},
        {"a signature of other bytes",
         [&] {
             offer(9, moduleBytes);
             // The right key over the wrong bytes: a valid publisher signature counts just for the
             // module it was made from.
             host->serve(modulePath + u".sig"_s, publisher.sign("other bytes"));
         },
         "does not verify"},
        {"no signature",
         [&] {
             offer(9, moduleBytes);
             host->remove(modulePath + u".sig"_s);
         },
         "404"},
        {"the module is missing",
         [&] {
             offer(9, moduleBytes);
             host->remove(modulePath);
         },
         "404"},
        {"a plain http module",
         [&] {
             // The error must name https, so it is the address scheme that ends the update, not a
             // failed connection.
             host->serve(offerPath(), offerJson(9, korvo::testing::sha256Hex(moduleBytes),
                                                u"http://127.0.0.1:1/files/9/app.so"_s));
         },
         "https"},
        {"a malformed offer", [&] { host->serve(offerPath(), "{\"patch\":\"nine\"}"); }, "patch"},
    };
    // Rows that call offer() put the offer, module and signature back in place, which undoes the
    // removals of earlier rows. The last two rows replace the offer alone, since they fail before
    // the module matters.
    for (const auto &row : rows) {
        QDir(patchFolder()).removeRecursively();
        make();
        row.serve();
        const std::string error = updateError();
        EXPECT_NE(error.find(row.reason), std::string::npos) << row.name << ": " << error;
        // The runtime's own view and the folder are both checked, because a leftover partial
        // download would not have to show up as a staged patch.
        EXPECT_EQ(runtime->stagedPatch(), std::nullopt) << row.name;
        EXPECT_TRUE(folderEntries().isEmpty()) << row.name << ": " << folderEntries().join(u' ').toStdString();
    }
}

TEST_F(CodePushRuntimeTest, AModuleLargerThanTheLimitIsCutOffAndLeavesNothing)
{
    CodePushSettings small = settings();
    // Must be set before make(), which takes the settings by value.
    small.maxModuleBytes = 1000;
    make(small);
    offer(3, moduleBytes);
    const std::string error = updateError();
    EXPECT_NE(error.find("larger than 1000 bytes"), std::string::npos) << error;
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(CodePushRuntimeTest, ChecksAndDownloadsRunningTogetherShareOneRequest)
{
    make();
    offer(3, moduleBytes);
    auto first = runtime->checkForUpdate(u"stable"_s);
    // Called before the first task is awaited, so the first request is still open and the second
    // caller can join it. Awaiting the first task here would make two separate requests.
    auto second = runtime->checkForUpdate(u"stable"_s);
    EXPECT_EQ(korvo::testing::runTask(std::move(first)), CodePushUpdateStatus::outdated);
    EXPECT_EQ(korvo::testing::runTask(std::move(second)), CodePushUpdateStatus::outdated);
    EXPECT_EQ(host->countOf(offerPath()), 1);

    auto download = runtime->update(u"stable"_s);
    auto again = runtime->update(u"stable"_s);
    korvo::testing::runTask(std::move(download));
    korvo::testing::runTask(std::move(again));
    // Both updates finish on one module download, and both must succeed even though just one of
    // them fetched it.
    EXPECT_EQ(host->countOf(u"/files/3/app.so"_s), 1);
    EXPECT_EQ(runtime->stagedPatch(), 3);

    // Once settled, the next check asks again.
    EXPECT_EQ(check(), CodePushUpdateStatus::restartRequired);
    // One request for the shared check, one for the shared update, which asks for the offer
    // itself, and one for the check just made.
    EXPECT_EQ(host->countOf(offerPath()), 3);
}

TEST_F(CodePushRuntimeTest, UnavailableWithoutCertificateOrHttps)
{
    CodePushSettings noCertificate = settings();
    noCertificate.certificatePem.clear();
    CodePushSettings plainHttp = settings();
    plainHttp.updateHost = u"http://127.0.0.1:1/updates"_s;
    // Each copy breaks one condition and keeps the rest valid, so either one alone must make the
    // runtime unavailable. A check then returns a status, while an update throws.
    for (CodePushSettings s : {noCertificate, plainHttp}) {
        make(s);
        EXPECT_FALSE(runtime->available());
        EXPECT_EQ(check(), CodePushUpdateStatus::unavailable);
        EXPECT_TRUE(updateError().find("not available") != std::string::npos);
    }
    // The case without a certificate keeps the test host's address, so an empty request list shows
    // that the runtime stops before asking.
    EXPECT_TRUE(host->requested().isEmpty()) << "nothing is asked of an update host that is not https";
    // The unchanged settings serve as the control: they differ from the refused ones by just the
    // certificate or the scheme.
    make();
    EXPECT_TRUE(runtime->available());
}

TEST_F(CodePushRuntimeTest, ADownloadWithoutAnswerFailsAtItsTimeOutAndLeavesNothing)
{
    make();
    offer(3, moduleBytes);
    // The module's answer never comes: the host closes nothing, the clock moves.
    host->stall(u"/files/3/app.so"_s);
    auto update = runtime->update(u"stable"_s);
    // The offer travels over a real socket, so the test waits until the module request has reached
    // the host. Moving the clock earlier would not measure the time-out of the module download.
    korvo::testing::waitUntil([&] { return host->countOf(u"/files/3/app.so"_s) == 1; }, "the download started");
    // The limit is 15,000 ms without an answer. At 14,999 ms the task must still be pending, and
    // the next millisecond ends it.
    clock->advance(14'999);
    EXPECT_FALSE(update.isReady());
    clock->advance(1);
    std::string error;
    try {
        korvo::testing::runTask(std::move(update));
    } catch (const std::exception &e) {
        error = e.what();
    }
    EXPECT_NE(error.find("no answer"), std::string::npos) << error;
    // The download had begun, so this shows that its temporary folder is removed on failure too.
    EXPECT_TRUE(folderEntries().isEmpty());
}

// The update-ready check at 10 s over the real runtime: the patch is staged
// and the flag goes up; the next start sees it staged and running.
TEST_F(CodePushRuntimeTest, TheFirstCheckStagesThePatchAndMakesTheUpdateReady)
{
    make();
    offer(1, moduleBytes);
    auto container = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideClock(clock),
        overrideWithValue(codePushUpdaterProvider, std::shared_ptr<CodePushRuntime>(runtime)),
    });
    auto watched = container->listen(updateReadyProvider, [](const bool &) {});
    // The clock starts the check at once, but the requests behind it take real time. That is why
    // the flag is waited for and not read straight away.
    clock->advance(10'000);
    korvo::testing::waitUntil([&] { return container->read(updateReadyProvider); }, "the update is ready");
    EXPECT_EQ(runtime->stagedPatch(), 1);
    EXPECT_EQ(host->countOf(offerPath()), 3) << "checked, asked again to download, checked again";
}

} // namespace

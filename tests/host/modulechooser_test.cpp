// The host's choice of application module over a folder of staged patches
// signed by a test publisher: the newest patch that verifies and loads, else
// the installed module; patches that cannot run are removed.
#include "modulechooser.h"

#include "codepush/testpublisher.h"

#include <korvo/codepush/stagedpatches.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvo::host;
using namespace Qt::StringLiterals;
using korvo::testing::TestPublisher;

namespace {

// Only its address matters: a non-null entry is how the tests recognise a loaded module.
int ChooserEntry(const KorvoHostApi *) { return 0; }

class ModuleChooser : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Gives a fresh value on each call, so a test can change its copy without affecting later
    // calls. The installed module need not exist on disk, because the fixture's loader only
    // compares paths.
    ModuleSources sources() const
    {
        return {dir.filePath(u"data/app.so"_s), dir.filePath(u"patches"_s), publisher.certificatePem()};
    }
    QString patchModule(int patch) const { return dir.filePath(u"patches/%1/app.so"_s.arg(patch)); }
    // A test passes its own signature to stage a patch that must fail to verify.
    void stage(int patch, const QByteArray &module = "module bytes", const QByteArray *signature = nullptr) const
    {
        publisher.stage(dir.filePath(u"patches"_s), patch, module, HostRelease(), signature);
    }
    // Loads what `loadable` names; records every path it was asked for.
    ModuleLoaderFn loader()
    {
        return [this](const QString &path) {
            // Recorded before the outcome is known, so failed loads are listed as well. That lets
            // tests tell a patch that did not load from one that never got as far as the loader.
            tried << path;
            AppModule module;
            if (loadable.contains(path))
                module.entry = &ChooserEntry;
            else
                module.error = "cannot load " + path.toStdString();
            return module;
        };
    }

    QTemporaryDir dir;
    TestPublisher publisher;
    QSet<QString> loadable;
    QStringList tried;
};

TEST_F(ModuleChooser, TheNewestPatchThatVerifiesAndLoadsRuns)
{
    stage(3);
    stage(5);
    // All three could load, so only the number decides for patch 5. The single path in `tried`
    // shows that the search ends at the first module that loads.
    loadable = {sources().installedModule, patchModule(3), patchModule(5)};
    const ChosenModule chosen = ChooseAppModule(sources(), loader());
    EXPECT_EQ(chosen.patch, 5);
    EXPECT_EQ(chosen.path, patchModule(5));
    EXPECT_NE(chosen.module.entry, nullptr);
    EXPECT_EQ(tried, QStringList{patchModule(5)});
    ASSERT_EQ(chosen.log.size(), 1u);
    EXPECT_EQ(chosen.log.front(), "korvo: running code-push patch 5 from " + patchModule(5).toStdString());
}

TEST_F(ModuleChooser, PatchesThatFailToVerifyOrLoadAreRemovedAndTheNextOneRuns)
{
    // Signs the very same bytes with another key, so patch 6 fails because of its signer and not
    // its content.
    const TestPublisher stranger(u"Someone Else"_s);
    const QByteArray foreign = stranger.sign("module bytes");
    const QByteArray garbage = "not a signature";
    stage(2);
    stage(4);                          // verifies but does not load
    stage(6, "module bytes", &foreign); // signed by another key
    stage(7, "module bytes", &garbage);
    stage(8);
    // Cuts the 12 bytes of "module bytes" to 3, so the signature made for the whole text no longer
    // fits.
    QFile::resize(patchModule(8), 3);  // changed after it was signed
    loadable = {sources().installedModule, patchModule(2)};

    const ChosenModule chosen = ChooseAppModule(sources(), loader());
    EXPECT_EQ(chosen.patch, 2);
    // Patches 8, 7 and 6 fail to verify and so never reach the loader. Patch 4 reaches it, fails,
    // and the search goes on to 2.
    EXPECT_EQ(tried, (QStringList{patchModule(4), patchModule(2)})) << "only verified modules are loaded";
    EXPECT_EQ(QDir(dir.filePath(u"patches"_s)).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{u"2"_s});
    // One line for each patch passed over, from the highest number down (8, 7, 6, 4), then the
    // line for the one that runs. The indexes below rely on this order.
    ASSERT_EQ(chosen.log.size(), 5u);
    EXPECT_NE(chosen.log[0].find("patch 8 passed over (removed)"), std::string::npos) << chosen.log[0];
    EXPECT_NE(chosen.log[2].find("patch 6 passed over (removed)"), std::string::npos) << chosen.log[2];
    EXPECT_NE(chosen.log[3].find("patch 4 passed over (removed): cannot load"), std::string::npos) << chosen.log[3];
}

TEST_F(ModuleChooser, TheInstalledModuleRunsWhenNoPatchCan)
{
    // Only a patch that was tried and failed may be deleted. In the other rows it is never judged,
    // because there is no certificate to check it with or the chooser looks elsewhere, so it must
    // stay on disk.
    const struct {
        const char *name;
        std::function<void(ModuleSources &)> setUp;
        bool patchKept;
    } rows[] = {
        {"the patch does not load", [](ModuleSources &) {}, false},
        {"no publisher certificate", [](ModuleSources &s) { s.certificatePem.clear(); }, true},
        {"no patch folder", [](ModuleSources &s) { s.patchFolder.clear(); }, true},
        {"another release's folder", [this](ModuleSources &s) { s.patchFolder = dir.filePath(u"elsewhere"_s); }, true},
    };
    for (const auto &row : rows) {
        // Rows differ in whether they delete the patch, so each starts from an empty folder with a
        // newly staged one.
        QDir(dir.filePath(u"patches"_s)).removeRecursively();
        stage(3);
        tried.clear();
        loadable = {sources().installedModule};
        ModuleSources s = sources();
        row.setUp(s);
        const ChosenModule chosen = ChooseAppModule(s, loader());
        EXPECT_EQ(chosen.patch, std::nullopt) << row.name;
        EXPECT_EQ(chosen.path, s.installedModule) << row.name;
        EXPECT_NE(chosen.module.entry, nullptr) << row.name;
        // The last line is checked rather than a fixed index, since a row that passes over a patch
        // logs more before it.
        EXPECT_EQ(chosen.log.back(), "korvo: running the installed application module " + s.installedModule.toStdString())
            << row.name;
        EXPECT_EQ(QFile::exists(patchModule(3)), row.patchKept) << row.name;
    }
}

TEST_F(ModuleChooser, UnfinishedOrMislabelledFoldersAreNotPatches)
{
    stage(3);
    const QString patches = dir.filePath(u"patches"_s);
    QDir(patches).mkpath(u".incoming-x"_s); // a download under way
    // The folder gets a real module, so having an app.so inside is not enough to count as a patch.
    QFile::copy(patchModule(3), patches + u"/.incoming-x/app.so"_s);
    stage(9);
    QFile::remove(patches + u"/9/patch.json"_s); // no record
    // "03" has the numeric value 3, but a folder counts only if its name is written exactly as the
    // number.
    QDir(patches).rename(u"3"_s, u"03"_s);       // not the plain number
    stage(5);
    QFile record(patches + u"/5/patch.json"_s);   // a record naming another patch
    ASSERT_TRUE(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The record says patch 6 while the folder says 5; the two must agree.
    record.write(korvo::codepush::patchRecordJson({6, QString(64, u'a'), HostRelease(), u"stable"_s}));
    // Closing writes the buffered record to disk before it is read back below.
    record.close();

    // The listing is called directly, so these folders are already turned away there, before any
    // signature or load is tried.
    EXPECT_TRUE(korvo::codepush::stagedPatches(patches).empty());
}

TEST_F(ModuleChooser, RealModulesWithoutEntryOrNotLoadableFallBackToTheInstalledOne)
{
    // Signed stand-ins: one without the entry point, one that is no library.
    QFile noEntry(QStringLiteral(NOENTRY_APP));
    // The file's bytes are staged and signed like any patch, so it passes verification and fails
    // only once it is loaded.
    ASSERT_TRUE(noEntry.open(QIODevice::ReadOnly));
    stage(4, noEntry.readAll());
    stage(5, "not an ELF file");
    ModuleSources s = sources();
    s.installedModule = QStringLiteral(FAKE_APP);
    // Without a loader argument the default one is used, so this test opens actual library files
    // instead of asking the fixture's list.
    const ChosenModule chosen = ChooseAppModule(s);
    EXPECT_EQ(chosen.patch, std::nullopt);
    EXPECT_NE(chosen.module.entry, nullptr);
    // Patch 5 comes first, then 4, then the line for the installed module.
    ASSERT_EQ(chosen.log.size(), 3u);
    EXPECT_NE(chosen.log[0].find("patch 5 passed over (removed): korvo: cannot load the application module"),
              std::string::npos)
        << chosen.log[0];
    EXPECT_NE(chosen.log[1].find("has no entry point korvo_app_main"), std::string::npos) << chosen.log[1];
}

TEST_F(ModuleChooser, SourcesComeFromTheDataFolderAndThisRelease)
{
    const QString data = dir.filePath(u"data"_s);
    ASSERT_TRUE(QDir().mkpath(data));
    // The data folder exists but holds no publisher.pem yet. An empty patch folder is how the
    // sources say that patches are not to be looked for.
    EXPECT_TRUE(ModuleSourcesFor(data, dir.filePath(u"base"_s)).patchFolder.isEmpty()) << "no certificate, no patches";

    QFile pem(data + u"/publisher.pem"_s);
    ASSERT_TRUE(pem.open(QIODevice::WriteOnly));
    pem.write(publisher.certificatePem());
    // Must be closed before the sources are read again, or the certificate could still be in the
    // buffer.
    pem.close();
    const ModuleSources s = ModuleSourcesFor(data, dir.filePath(u"base"_s));
    EXPECT_EQ(s.installedModule, data + u"/app.so"_s);
    EXPECT_EQ(s.certificatePem, publisher.certificatePem());
    // The folder depends on the release and the certificate as well as the base, so a change in
    // either leads to another place.
    EXPECT_EQ(s.patchFolder, korvo::codepush::patchFolder(dir.filePath(u"base"_s), HostRelease(), publisher.certificatePem()));
    EXPECT_TRUE(s.patchFolder.startsWith(dir.filePath(u"base/"_s) + HostRelease() + u'/')) << s.patchFolder.toStdString();
}

} // namespace

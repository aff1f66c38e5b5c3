// The korvo program as a process: a copy of it beside a data folder with a
// stand-in application module, run under the offscreen platform.
#include "modulechooser.h"

#include "codepush/testpublisher.h"

#include <korvo/codepush/stagedpatches.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct ProcessRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class KorvoProcess : public ::testing::Test {
protected:
    // Lays out <tmp>/korvo and, when given, <tmp>/data/app.so.
    void install(const QString &module = {})
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVO_EXE), program()));
        if (!module.isEmpty()) {
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(u"data"_s));
            ASSERT_TRUE(QFile::copy(module, modulePath()));
        }
    }
    [[nodiscard]] QString program() const { return m_dir.filePath(u"korvo"_s); }
    [[nodiscard]] QString modulePath() const { return m_dir.filePath(u"data/app.so"_s); }
    [[nodiscard]] QString path(const QString &name) const { return m_dir.filePath(name); }

    ProcessRun run(const QString &mode, bool exitOnFirstFrame = false, const QProcessEnvironment &extra = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(extra);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"KORVO_FAKE_APP"_s, mode);
        if (exitOnFirstFrame)
            env.insert(u"KORVO_EXIT_ON_FIRST_FRAME"_s, u"1"_s);
        process.setProcessEnvironment(env);
        process.start(program(), {u"a"_s, u"b c"_s});
        ProcessRun r;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "korvo did not end";
        }
        r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(KorvoProcess, OpensTheWindowRunsTheModuleAndExitsZeroWhenClosed)
{
    install(QStringLiteral(FAKE_APP));
    const ProcessRun r = run(u"run"_s);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n');
    // Created hidden at the requested place and size, with the arguments.
    EXPECT_TRUE(lines.contains(u"fake-app: title=korvo size=1280x720 pos=10,10 visible=0"_s)) << r.out.toStdString();
    EXPECT_TRUE(lines.contains(u"fake-app: args=a|b c"_s));
    EXPECT_TRUE(lines.contains(u"fake-app: shown"_s));
    EXPECT_TRUE(lines.contains(u"fake-app: CreateChannel not implemented"_s));
    EXPECT_TRUE(r.out.contains(u"fake-app: capabilities supported=true packaged=true elevated="_s)) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(u"runtime=2.2 runtimeError=null registerError=null packageFamilyName=Fernlo.Korvo "
                               "appUserModelId=Fernlo.Korvo!Fernlo"_s));
    // Start-up's log lines waited in the queue for the listener.
    const qsizetype kind = r.out.indexOf(u"fake-app: event kind=log level=info message=activation kind: 0"_s);
    const qsizetype attached =
        r.out.indexOf(u"fake-app: event kind=log level=info message=bridge attached (korvo/wns, korvo/wns/events)"_s);
    EXPECT_GE(kind, 0);
    EXPECT_GT(attached, kind);
    EXPECT_TRUE(r.err.contains(u"[push] info: bridge attached (korvo/wns, korvo/wns/events)\n"_s));
}

TEST_F(KorvoProcess, ExitOnFirstFrameReportsTheTime)
{
    install(QStringLiteral(FAKE_APP));
    const ProcessRun r = run(u"idle"_s, true);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression(u"^first-frame-ms \\d+(\\.\\d+)?$"_s,
                                                  QRegularExpression::MultilineOption)))
        << r.out.toStdString();
}

TEST_F(KorvoProcess, PushRegistersAfterTheFirstFrame)
{
    install(QStringLiteral(FAKE_APP));
    const ProcessRun r = run(u"frame"_s);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const qsizetype frame = r.out.indexOf(u"fake-app: frame\n"_s);
    const qsizetype registered = r.out.indexOf(u"fake-app: event kind=log level=info message=Register() OK\n"_s);
    EXPECT_GE(frame, 0) << r.out.toStdString();
    EXPECT_GT(registered, frame) << r.out.toStdString();
}

TEST_F(KorvoProcess, MissingModuleExitsOneNamingThePath)
{
    install();
    const ProcessRun r = run(u"run"_s);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(u"korvo: cannot load the application module "_s + modulePath() + u": "_s))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u"No such file or directory"_s));
}

TEST_F(KorvoProcess, ModuleWithoutEntryPointOrFailingEntryExitsOne)
{
    install(QStringLiteral(NOENTRY_APP));
    ProcessRun r = run(u"run"_s);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(u"korvo: the application module "_s + modulePath() +
                               u" has no entry point korvo_app_main: "_s))
        << r.err.toStdString();

    QFile::remove(modulePath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(FAKE_APP), modulePath()));
    r = run(u"fail"_s);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(u"did not start (answer 3)"_s)) << r.err.toStdString();
}

namespace {

// A staged patch that verifies runs and learns its number; one that does not
// is removed and the installed module runs, whatever number the environment
// held before.
TEST_F(KorvoProcess, RunsTheNewestVerifiedPatchAndTellsTheModuleItsNumber)
{
    install(QStringLiteral(FAKE_APP));
    const korvo::testing::TestPublisher publisher;
    QFile pem(path(u"data/publisher.pem"_s));
    ASSERT_TRUE(pem.open(QIODevice::WriteOnly));
    pem.write(publisher.certificatePem());
    pem.close();
    QProcessEnvironment env;
    env.insert(u"XDG_DATA_HOME"_s, path(u"xdg"_s));
    env.insert(u"KORVO_CODE_PUSH_PATCH"_s, u"99"_s);
    const QString patches = korvo::codepush::patchFolder(path(u"xdg/korvo/codepush"_s), korvo::host::HostRelease(),
                                                         publisher.certificatePem());
    QFile fakeApp(QStringLiteral(FAKE_APP));
    ASSERT_TRUE(fakeApp.open(QIODevice::ReadOnly));
    const QByteArray module = fakeApp.readAll();
    publisher.stage(patches, 4, module, korvo::host::HostRelease());
    const QByteArray wrong = publisher.sign("something else");
    publisher.stage(patches, 6, module, korvo::host::HostRelease(), &wrong);

    ProcessRun r = run(u"run"_s, false, env);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.split(u'\n').contains(u"fake-app: code-push patch=4"_s)) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(u"korvo: code-push patch 6 passed over (removed): "_s)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u"korvo: running code-push patch 4 from "_s + patches + u"/4/app.so"_s)) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(patches + u"/6"_s));

    // The patch changed on disk after it was staged: the installed module runs.
    QFile staged(patches + u"/4/app.so"_s);
    ASSERT_TRUE(staged.open(QIODevice::Append));
    staged.write("x");
    staged.close();
    r = run(u"run"_s, false, env);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.split(u'\n').contains(u"fake-app: code-push patch=none"_s)) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(u"korvo: running the installed application module "_s + modulePath())) << r.err.toStdString();
}

} // namespace

// The korvo program as a process: a copy of it beside a data folder with a
// stand-in application module, run under the offscreen platform.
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

    ProcessRun run(const QString &mode, bool exitOnFirstFrame = false)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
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

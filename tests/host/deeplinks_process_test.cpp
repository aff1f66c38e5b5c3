// Deep links between korvo processes: the first launch runs the window and
// gets its link; later launches hand theirs over and exit 0 without a window.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "settle/settle.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A deadline only: a process of its own starts under it.
constexpr int processBoundMs = 60'000;

class DeepLinkProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVO_EXE), program()));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(u"data"_s));
        ASSERT_TRUE(QFile::copy(QStringLiteral(DEEPLINK_APP), m_dir.filePath(u"data/app.so"_s)));
        // A runtime folder of the test's own, so the instance socket is too.
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(u"run"_s));
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    [[nodiscard]] QString program() const { return m_dir.filePath(u"korvo"_s); }
    [[nodiscard]] QString runtime() const { return m_dir.filePath(u"run"_s); }

    void prepare(QProcess &process, int closeAfter)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime());
        env.insert(u"KORVO_FAKE_LINKS"_s, QString::number(closeAfter));
        process.setProcessEnvironment(env);
    }

    // A launch that must end by itself; answers its exit code and output.
    std::pair<int, QString> launch(const QStringList &arguments)
    {
        QProcess process;
        prepare(process, 1);
        process.start(program(), arguments);
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the launch did not end";
        }
        const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return {code, QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(DeepLinkProcess, LaterLaunchesHandTheirLinksToTheRunningInstanceAndExitZero)
{
    QProcess first;
    prepare(first, 2);
    QString out;
    QObject::connect(&first, &QProcess::readyReadStandardOutput,
                     [&] { out += QString::fromUtf8(first.readAllStandardOutput()); });
    first.start(program(), {u"korvo://Plant-7.fernlo.example/d/abc"_s});
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return out.contains(u"fake-app: initial "_s); },
                                          u"the first window's link"_s, processBoundMs))
        << out.toStdString();
    EXPECT_TRUE(out.contains(u"fake-app: initial https://plant-7.fernlo.example/d/abc\n"_s)) << out.toStdString();

    auto [code, output] = launch({u"--verbose"_s, u"korvo://alerts.plant-8.fernlo.example/"_s});
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_FALSE(output.contains(u"fake-app:"_s)) << "no window, no module: " << output.toStdString();
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return out.contains(u"fake-app: link "_s); },
                                          u"the handed-over link"_s, processBoundMs))
        << out.toStdString();
    EXPECT_TRUE(out.contains(u"fake-app: link https://alerts.plant-8.fernlo.example/\n"_s)) << out.toStdString();

    // A plain launch only brings the window to the front.
    std::tie(code, output) = launch({});
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_FALSE(output.contains(u"fake-app:"_s)) << output.toStdString();

    std::tie(code, output) = launch({u"https://fnlo.example/x"_s});
    EXPECT_EQ(code, 0) << output.toStdString();
    // The second link closes the first instance's window.
    ASSERT_TRUE(first.waitForFinished(30000));
    out += QString::fromUtf8(first.readAllStandardOutput());
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(out.count(u"fake-app: link "_s), 2) << out.toStdString();
    EXPECT_TRUE(out.contains(u"fake-app: link https://fnlo.example/x\n"_s)) << out.toStdString();
    EXPECT_TRUE(QDir(runtime()).entryList({u"*.sock"_s}, QDir::System | QDir::Files).isEmpty());

    // With nobody running, the next launch opens its own window.
    QProcess next;
    prepare(next, 1);
    next.start(program(), {u"korvo://plant-9.fernlo.example/"_s});
    QString nextOut;
    QObject::connect(&next, &QProcess::readyReadStandardOutput,
                     [&] { nextOut += QString::fromUtf8(next.readAllStandardOutput()); });
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return nextOut.contains(u"fake-app: initial "_s); },
                                          u"the next window's link"_s, processBoundMs));
    EXPECT_TRUE(nextOut.contains(u"fake-app: initial https://plant-9.fernlo.example/\n"_s)) << nextOut.toStdString();
    next.terminate();
    next.waitForFinished();
}

// Proves that testing/with-keyring.sh gives QtKeychain a working, private
// Secret Service: a secret goes in, comes back, and is gone after deletion.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace {

const QString service = u"korvo-keyring-test"_s;
const QString key = u"account"_s;

// Starts the job and spins the event loop until it reports back.
QKeychain::Error run(QKeychain::Job &job)
{
    // The jobs live on the callers' stacks and are read after they finish, so they must not delete
    // themselves.
    job.setAutoDelete(false);
    QEventLoop loop;
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    job.start();
    // A job may finish inside start(). Its quit() then comes before exec() and has no effect, so
    // the flag keeps the loop from waiting for the timer.
    if (!done)
        loop.exec();
    EXPECT_TRUE(done) << "keychain job timed out";
    return job.error();
}

TEST(WithKeyring, RunsInAPrivateHome)
{
    const QString home = qEnvironmentVariable("HOME");
    // Looks at the name of the directory above HOME: for /tmp/korvo-keyring.ab/home that is
    // korvo-keyring.ab.
    EXPECT_TRUE(QFileInfo(QFileInfo(home).absolutePath()).fileName().startsWith(u"korvo-keyring."_s)) << home.toStdString();
    EXPECT_FALSE(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").isEmpty());
}

TEST(WithKeyring, WritesReadsAndDeletesASecret)
{
    QKeychain::WritePasswordJob write(service);
    write.setKey(key);
    // The non-ASCII letter shows that the text encoding survives the round trip.
    write.setTextData(u"s3cret-värde"_s);
    ASSERT_EQ(run(write), QKeychain::NoError) << write.errorString().toStdString();

    QKeychain::ReadPasswordJob read(service);
    read.setKey(key);
    ASSERT_EQ(run(read), QKeychain::NoError) << read.errorString().toStdString();
    EXPECT_EQ(read.textData(), u"s3cret-värde"_s);

    QKeychain::DeletePasswordJob remove(service);
    remove.setKey(key);
    ASSERT_EQ(run(remove), QKeychain::NoError) << remove.errorString().toStdString();

    // Asks for the specific not-found error, since any other failure would not prove that the
    // entry was deleted.
    QKeychain::ReadPasswordJob again(service);
    again.setKey(key);
    EXPECT_EQ(run(again), QKeychain::EntryNotFound);
}

} // namespace

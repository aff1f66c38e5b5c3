// The dev backend's CA, server certificate and demo account that set-up makes
// once in the user's folder, and the dev backend's reading of them.
#include "devfolder.h"

#include "devcertsrun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>

#include <stdexcept>

using namespace Qt::StringLiterals;
using korvo::dev::DevFolder;
using korvo::test::runDevCerts;

namespace {

// snapshot() reads exactly these names, so a file has to be listed here for the tests to compare
// it between two runs.
const QStringList files{u"ca.key"_s, u"ca.pem"_s, u"localhost.key"_s, u"localhost.pem"_s, u"demo-account"_s};

// A file that cannot be opened reads as empty instead of failing, so one with content that
// vanishes between two snapshots shows up as a difference.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keyed by the bare file name, not the path, so a test can look up one file or compare two whole
// runs with ==.
QHash<QString, QByteArray> snapshot(const QDir &dir)
{
    QHash<QString, QByteArray> out;
    for (const QString &name : files)
        out.insert(name, contents(dir.filePath(name)));
    return out;
}

// Masks out the owner's bits and looks for any group or other bit: mode 0600 gives false, while
// 0640 gives true because ReadGroup is set.
bool othersCanReach(const QString &path)
{
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (QFile::permissions(path) & others) != 0;
}

bool caVerifies(const QDir &dir)
{
    QProcess openssl;
    openssl.start(u"openssl"_s, {u"verify"_s, u"-CAfile"_s, dir.filePath(u"ca.pem"_s), dir.filePath(u"localhost.pem"_s)});
    // waitForFinished() is also false when openssl cannot be started or runs past 10 s. Having
    // finished says nothing about the verdict, so the exit code is needed too.
    return openssl.waitForFinished(10'000) && openssl.exitCode() == 0;
}

} // namespace

TEST(DevCerts, MakesPrivateFilesOnceThatTheDevBackendReads)
{
    QTemporaryDir home;
    ASSERT_TRUE(runDevCerts(home.path()));
    const QDir dir(home.filePath(u"korvo-dev"_s));

    EXPECT_FALSE(othersCanReach(dir.path()));
    // Certificates are public by nature, so just the two keys and the account file are held to
    // this.
    for (const QString &name : {u"ca.key"_s, u"localhost.key"_s, u"demo-account"_s})
        EXPECT_FALSE(othersCanReach(dir.filePath(name))) << name.toStdString();
    EXPECT_TRUE(caVerifies(dir));

    const DevFolder folder(dir.path());
    const QSslConfiguration tls = folder.serverTls();
    const QMultiMap<QSsl::AlternativeNameEntryType, QString> names = tls.localCertificate().subjectAlternativeNames();
    // TLS clients match the host they dialled against these entries, so both the name and the
    // loopback address have to be there.
    EXPECT_TRUE(names.contains(QSsl::DnsEntry, u"localhost"_s));
    EXPECT_TRUE(names.contains(QSsl::IpAddressEntry, u"127.0.0.1"_s));
    EXPECT_FALSE(tls.privateKey().isNull());

    const korvo::dev::DemoAccount demo = folder.demoAccount();
    EXPECT_EQ(demo.email, u"demo@demo.fernlo.example"_s);
    const QString &password = demo.password;
    EXPECT_GE(password.size(), 16);
    auto has = [&](auto test) { return std::any_of(password.cbegin(), password.cend(), test); };
    EXPECT_TRUE(has([](QChar c) { return c.isUpper(); }));
    EXPECT_TRUE(has([](QChar c) { return c.isLower(); }));
    EXPECT_TRUE(has([](QChar c) { return c.isDigit(); }));
    const korvo::dev::DemoAccount manager = folder.managerAccount();
    EXPECT_EQ(manager.email, u"ada@north-basin.example"_s);
    EXPECT_GE(manager.password.size(), 16);
    EXPECT_NE(manager.password, password);
    const std::optional<korvo::dev::DemoAccount> admin = folder.adminAccount();
    // The account is optional, so the test has to stop here before the pointer-style reads below.
    ASSERT_TRUE(admin);
    EXPECT_EQ(admin->email, u"ingrid@north-basin.example"_s);
    EXPECT_NE(admin->password, manager.password);

    // A second run keeps everything, the password included.
    const auto before = snapshot(dir);
    ASSERT_TRUE(runDevCerts(home.path()));
    EXPECT_EQ(snapshot(dir), before);

    // Each set-up makes its own password.
    QTemporaryDir other;
    ASSERT_TRUE(runDevCerts(other.path()));
    EXPECT_NE(DevFolder(other.filePath(u"korvo-dev"_s)).demoAccount().password, password);
}

TEST(DevCerts, ANewCaBringsANewServerCertificateAndKeepsTheDemoAccount)
{
    QTemporaryDir home;
    ASSERT_TRUE(runDevCerts(home.path()));
    const QDir dir(home.filePath(u"korvo-dev"_s));
    const auto before = snapshot(dir);

    // With the CA key gone, the CA has to be made again. The old server certificate was signed by
    // the lost key and would not verify against a new ca.pem, while the account file does not
    // depend on either.
    ASSERT_TRUE(QFile::remove(dir.filePath(u"ca.key"_s)));
    ASSERT_TRUE(runDevCerts(home.path()));
    const auto after = snapshot(dir);
    EXPECT_NE(after.value(u"ca.pem"_s), before.value(u"ca.pem"_s));
    EXPECT_NE(after.value(u"localhost.pem"_s), before.value(u"localhost.pem"_s));
    EXPECT_EQ(after.value(u"demo-account"_s), before.value(u"demo-account"_s));
    // The comparisons above show that both certificates changed; this shows that the new two
    // belong together.
    EXPECT_TRUE(caVerifies(dir));
}

TEST(DevCerts, TheDevBackendNamesWhatIsMissing)
{
    QTemporaryDir empty;
    const DevFolder folder(empty.path());
    // std::function gives the two lambdas, each of its own type, one common type to loop over. The
    // folder itself is built outside the try, so the test expects the error from the reads and not
    // from the constructor.
    for (const auto &read : std::initializer_list<std::function<void()>>{[&] { (void)folder.serverTls(); },
                                                                          [&] { (void)folder.demoAccount(); }}) {
        try {
            read();
            // Reached just when the read returned without throwing.
            ADD_FAILURE() << "read an empty folder";
        } catch (const std::runtime_error &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(empty.path())) << error.what();
        }
    }
}

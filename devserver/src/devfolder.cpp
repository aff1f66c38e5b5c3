/*
 * Reads certificates, keys and account files from one per-user folder, and writes a fresh step-up
 * token back into it. The object holds only the folder's path, so each getter reads its file again
 * when called. Required files go through read(), which throws through fail(); optional ones give
 * an empty optional when absent.
 */
#include "devfolder.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QSslKey>
#include <QStandardPaths>

#include <stdexcept>

namespace korvo::dev {
using namespace Qt::StringLiterals;

namespace {
[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}
} // namespace

DevFolder::DevFolder(QString path)
    : m_path(std::move(path))
{
}

QString DevFolder::defaultPath()
{
    // GenericDataLocation carries no application name, so programs with different names resolve
    // the same folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/korvo-dev"_s;
}

QByteArray DevFolder::read(const QString &name) const
{
    QFile file(m_path + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        fail(u"cannot read "_s + file.fileName());
    return file.readAll();
}

std::optional<QByteArray> DevFolder::publisherKey() const
{
    // Bypasses read(), because a key file that cannot be opened is an ordinary case here and must
    // not throw.
    QFile file(m_path + u"/publisher.key"_s);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QSslConfiguration DevFolder::serverTls() const
{
    const QSslCertificate certificate(read(u"localhost.pem"_s), QSsl::Pem);
    const QSslKey key(read(u"localhost.key"_s), QSsl::Ec, QSsl::Pem);
    // read() has already thrown for a missing file, so null here means content that did not parse;
    // the key is expected as EC in PEM form.
    if (certificate.isNull() || key.isNull())
        fail(u"the certificate or key in "_s + m_path + u" cannot be read"_s);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    return tls;
}

DemoAccount DevFolder::demoAccount() const
{
    return accountIn(u"demo-account"_s);
}

DemoAccount DevFolder::managerAccount() const
{
    return accountIn(u"manager-account"_s);
}

std::optional<DemoAccount> DevFolder::operatorAccount() const
{
    if (!QFile::exists(m_path + u"/operator-account"_s))
        return std::nullopt;
    return accountIn(u"operator-account"_s);
}

std::optional<DemoAccount> DevFolder::adminAccount() const
{
    if (!QFile::exists(m_path + u"/admin-account"_s))
        return std::nullopt;
    return accountIn(u"admin-account"_s);
}

std::optional<DemoAccount> DevFolder::superAdminAccount() const
{
    return optionalAccountIn(u"superadmin-account"_s);
}

std::optional<DemoAccount> DevFolder::noBetaAccount() const
{
    return optionalAccountIn(u"nobeta-account"_s);
}

std::optional<DemoAccount> DevFolder::optionalAccountIn(const QString &file) const
{
    // Only absence gives an empty result: a file that exists but lacks a field still throws in
    // accountIn().
    if (!QFile::exists(m_path + u'/' + file))
        return std::nullopt;
    return accountIn(file);
}

DemoAccount DevFolder::accountIn(const QString &file) const
{
    DemoAccount account;
    // Other lines are ignored, and a repeated field takes its last value. Trimming drops a
    // carriage return: "password=abc\r" gives "abc".
    for (const QByteArray &line : read(file).split('\n')) {
        if (line.startsWith("email="))
            account.email = QString::fromUtf8(line.mid(6)).trimmed();
        else if (line.startsWith("password="))
            account.password = QString::fromUtf8(line.mid(9)).trimmed();
    }
    if (account.email.isEmpty() || account.password.isEmpty())
        fail(m_path + u"/"_s + file + u" lacks the e-mail or the password"_s);
    return account;
}

QByteArray DevFolder::writeStepUpToken() const
{
    QByteArray bytes(32, Qt::Uninitialized);
    // The 32 bytes are filled as 8 words of 4 bytes and become 64 hexadecimal characters.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    const QByteArray token = bytes.toHex();
    QFile file(m_path + u"/dev-stepup-token"_s);
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The mode given to open() applies only when the file is created, so setPermissions() narrows
    // an existing file before the token goes in.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, owner) || !file.setPermissions(owner) ||
        file.write(token + '\n') != token.size() + 1)
        fail(u"cannot write "_s + file.fileName());
    return token;
}

} // namespace korvo::dev

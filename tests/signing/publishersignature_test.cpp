// The publisher check every downloaded release file goes through: a detached
// SHA-256 signature against the pinned publisher certificate, whose
// organisation must be the expected name exactly (ignoring case).
#include "signing/publishersignature.h"

#include "signing/testpublisher.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

using namespace korvo::signing;
using korvo::testing::makeTestPublisher;
using korvo::testing::TestKeyKind;
using korvo::testing::TestPublisher;
using namespace Qt::StringLiterals;

namespace {

const QString kPublisherName = u"Korvo Ltd"_s;

// Wraps the bytes in a fresh device for each call, so that reading starts at position 0. The data
// has to be set before open(), as QBuffer ignores setData() on an open buffer.
SignatureVerdict verifyBytes(const QByteArray &content, const QByteArray &signature, const Publisher &publisher)
{
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    return verifyDetachedSignature(buffer, signature, publisher);
}

} // namespace

// Besides case, nothing is forgiven: a prefix, a suffix or a trailing space breaks the match. Two
// empty names do not match either, which matters because signerName() returns an empty string when
// it finds no usable name.
TEST(PublisherSignature, NamesMatchExactlyIgnoringCase)
{
    struct Case {
        QString signer;
        QString expected;
        bool matches;
    };
    const Case cases[] = {
        {u"Korvo Ltd"_s, u"Korvo Ltd"_s, true},
        {u"KORVO ltd"_s, u"Korvo Ltd"_s, true},
        {u"Korvo Ltd Evil"_s, u"Korvo Ltd"_s, false},
        {u"Evil Korvo Ltd"_s, u"Korvo Ltd"_s, false},
        {u"Korvo Ltd "_s, u"Korvo Ltd"_s, false},
        {u"Korvo"_s, u"Korvo Ltd"_s, false},
        {u""_s, u""_s, false},
        {u"Korvo Ltd"_s, u""_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(publisherMatches(c.signer, c.expected), c.matches) << c.signer.toStdString();
}

TEST(PublisherSignature, SignerIsTheOrganisationElseTheCommonName)
{
    struct Case {
        // A list of pairs and not a map, because a subject may repeat a field, as the row with two
        // O entries does.
        QList<QPair<QByteArray, QString>> subject;
        QString signer;
    };
    // The first row puts CN ahead of O, so it shows that O wins by kind and not by position.
    const Case cases[] = {
        {{{"CN", u"Release signing"_s}, {"O", u"Korvo Ltd"_s}}, u"Korvo Ltd"_s},
        {{{"CN", u"Korvo Ltd"_s}}, u"Korvo Ltd"_s},
        // Two organisations are ambiguous, and an ambiguous one does not fall back to CN.
        {{{"O", u"Korvo Ltd"_s}, {"O", u"Evil"_s}, {"CN", u"Korvo Ltd"_s}}, u""_s},
        {{{"C", u"GB"_s}}, u""_s},
        {{{"O", u"Kørvo Ltd"_s}}, u"Kørvo Ltd"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(signerName(makeTestPublisher(c.subject).certificatePem), c.signer);
    EXPECT_EQ(signerName("not a certificate"), u""_s);
}

TEST(PublisherSignature, AcceptsOnlyTheRightSignatureFromTheRightPublisher)
{
    // One content is signed by several publishers, and each row pairs a certificate, a content and
    // a signature. The expected name stays kPublisherName throughout, so a row's status follows
    // from those three alone.
    const QByteArray content = "a release package\n";
    const TestPublisher ours = makeTestPublisher({{"O", kPublisherName}, {"CN", u"Release"_s}});
    const TestPublisher oursRsa = makeTestPublisher({{"O", u"korvo LTD"_s}}, TestKeyKind::rsa);
    const TestPublisher byCommonName = makeTestPublisher({{"CN", kPublisherName}});
    const TestPublisher evil = makeTestPublisher({{"O", u"Korvo Ltd Evil"_s}});
    const TestPublisher impostor = makeTestPublisher({{"O", kPublisherName}});  // same name, other key

    struct Case {
        const char *what;
        QByteArray certificate;
        QByteArray content;
        QByteArray signature;
        SignatureStatus status;
    };
    // In the "other key" row the impostor's signature is checked against our certificate, so
    // sharing the name does not help. A signature of kMaxSignatureBytes + 1 bytes counts as
    // missing, not bad, just like an empty one.
    const Case cases[] = {
        {"ec key", ours.certificatePem, content, ours.sign(content), SignatureStatus::valid},
        {"rsa key, name in other case", oursRsa.certificatePem, content, oursRsa.sign(content), SignatureStatus::valid},
        {"common name", byCommonName.certificatePem, content, byCommonName.sign(content), SignatureStatus::valid},
        {"changed content", ours.certificatePem, content + "x", ours.sign(content), SignatureStatus::badSignature},
        {"other key", ours.certificatePem, content, impostor.sign(content), SignatureStatus::badSignature},
        {"garbage", ours.certificatePem, content, QByteArray(64, 'x'), SignatureStatus::badSignature},
        {"cut short", ours.certificatePem, content, ours.sign(content).left(10), SignatureStatus::badSignature},
        {"no signature", ours.certificatePem, content, {}, SignatureStatus::missingSignature},
        {"huge signature", ours.certificatePem, content, QByteArray(kMaxSignatureBytes + 1, 'x'),
         SignatureStatus::missingSignature},
        // A valid signature by a publisher whose name only starts like ours.
        {"wrong publisher", evil.certificatePem, content, evil.sign(content), SignatureStatus::wrongPublisher},
        {"no certificate", "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n", content,
         ours.sign(content), SignatureStatus::badCertificate},
    };
    for (const Case &c : cases) {
        const SignatureVerdict v = verifyBytes(c.content, c.signature, Publisher{c.certificate, kPublisherName});
        EXPECT_EQ(v.status, c.status) << c.what << ": " << v.detail.toStdString();
        EXPECT_EQ(v.ok(), c.status == SignatureStatus::valid) << c.what;
        // The detail is empty exactly when the verdict is ok, so a refusal comes with text to
        // show.
        EXPECT_EQ(v.detail.isEmpty(), v.ok()) << c.what;
    }
    // A refusal for the wrong publisher still reports whose name the certificate carries.
    const SignatureVerdict evilVerdict = verifyBytes(content, evil.sign(content), Publisher{evil.certificatePem, kPublisherName});
    EXPECT_EQ(evilVerdict.signer, u"Korvo Ltd Evil"_s);
}

TEST(PublisherSignature, ChecksFilesLargerThanOneChunkAndTheirDigest)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray content;
    // Digits and commas come to 188,890 + 40,000 = 228,890 bytes. The running numbers make the
    // stretches differ, so a chunk that was skipped or read twice would change the digest.
    for (int i = 0; i < 40'000; ++i)
        content += QByteArray::number(i) + ',';  // ~200 kB: several reads
    const QString path = dir.filePath(u"korvo_1.2.3_amd64.deb"_s);
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(content);
    // Closing flushes what QFile still buffers; the checks below open the path by themselves and
    // would otherwise see a shorter file.
    out.close();

    const TestPublisher ours = makeTestPublisher({{"O", kPublisherName}});
    const Publisher publisher{ours.certificatePem, kPublisherName};
    EXPECT_TRUE(verifyFileSignature(path, ours.sign(content), publisher).ok());
    // This signature covers all but the final comma, so it would pass if the reader dropped the
    // last byte.
    EXPECT_EQ(verifyFileSignature(path, ours.sign(content.left(content.size() - 1)), publisher).status,
              SignatureStatus::badSignature);
    EXPECT_EQ(verifyFileSignature(dir.filePath(u"missing"_s), ours.sign(content), publisher).status,
              SignatureStatus::unreadableContent);

    // A failed read becomes an empty string and fails the comparison instead of dereferencing an
    // empty optional. toHex() gives lower-case digits, so fileSha256Hex() has to as well.
    EXPECT_EQ(fileSha256Hex(path).value_or(QString()),
              QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()));
    QString error;
    EXPECT_FALSE(fileSha256Hex(dir.filePath(u"missing"_s), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

TEST(PublisherSignature, LoadsThePublisherCertificateFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TestPublisher ours = makeTestPublisher({{"O", kPublisherName}});
    const QString good = dir.filePath(u"publisher.pem"_s);
    const QString bad = dir.filePath(u"bad.pem"_s);
    // The explicit std::pair fixes the element type of the list, which lets the second entry be
    // plain braces. Each QFile is closed, and so flushed, at the end of its round, before
    // loadPublisher() reads the path.
    for (const auto &[path, bytes] : {std::pair{good, ours.certificatePem}, {bad, QByteArray("junk")}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const std::optional<Publisher> loaded = loadPublisher(good, kPublisherName);
    // An ASSERT, since the lines below dereference the optional.
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->name, kPublisherName);
    // Checking a real signature shows that the certificate survived the trip through the file, not
    // just that something was loaded.
    EXPECT_TRUE(verifyBytes("x", ours.sign("x"), *loaded).ok());

    // A file that holds no certificate and a file that does not exist must both fail with a
    // message naming the path. The error string is declared inside the loop, so text left from the
    // first path cannot satisfy the second.
    for (const QString &path : {bad, dir.filePath(u"missing.pem"_s)}) {
        QString error;
        EXPECT_FALSE(loadPublisher(path, kPublisherName, &error).has_value());
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
    }
}

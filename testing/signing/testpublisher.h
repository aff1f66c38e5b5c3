#pragma once
// A publisher made on the spot for tests: a fresh key and a self-signed
// certificate whose subject holds the given entries, in order.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <utility>

namespace korvo::testing {

struct TestPublisher {
    QByteArray keyPem;
    QByteArray certificatePem;

    // The detached SHA-256 signature of `content`, as `openssl dgst -sha256 -sign` writes it.
    [[nodiscard]] QByteArray sign(const QByteArray &content) const;
};

enum class TestKeyKind { ec, rsa };

// Subject entries as (short name, value): {{"O", "Korvo Ltd"}, {"CN", "Korvo Release"}}.
[[nodiscard]] TestPublisher makeTestPublisher(const QList<QPair<QByteArray, QString>> &subject,
                                              TestKeyKind kind = TestKeyKind::ec);

// A self-signed certificate for 127.0.0.1 (its subject, alternative name
// and a CA flag, so a client can trust it as its own authority) with its
// P-256 key, valid from an hour ago for a day: for fake TLS peers on loopback.
[[nodiscard]] std::pair<QSslCertificate, QSslKey> makeLoopbackTlsCertificate();

} // namespace korvo::testing

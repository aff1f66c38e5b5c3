#pragma once
// A publisher made on the spot for tests: a fresh key and a self-signed
// certificate whose subject holds the given entries, in order.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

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

} // namespace korvo::testing

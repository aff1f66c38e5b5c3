#pragma once
// A publisher made for one test: a P-256 key with a self-signed certificate,
// detached signatures like the real publisher's, staged patches in a folder
// as the app leaves them, and a TLS certificate for 127.0.0.1.

#include <korvo/codepush/stagedpatches.h>

#include <QByteArray>
#include <QSslConfiguration>
#include <QString>

namespace korvo::testing {

class TestPublisher {
public:
    explicit TestPublisher(const QString &organisation = QStringLiteral("Korvo Test Publisher"));
    ~TestPublisher();
    TestPublisher(const TestPublisher &) = delete;
    TestPublisher &operator=(const TestPublisher &) = delete;

    [[nodiscard]] const QByteArray &certificatePem() const { return m_certificatePem; }
    // A detached SHA-256 signature of `bytes` with this publisher's key.
    [[nodiscard]] QByteArray sign(const QByteArray &bytes) const;

    // Writes <folder>/<patch>/{app.so, app.so.sig, patch.json}; `signature`
    // overrides the real one when given.
    void stage(const QString &folder, int patch, const QByteArray &module, const QString &release,
               const QByteArray *signature = nullptr) const;

private:
    struct Key;
    Key *m_key;
    QByteArray m_certificatePem;
};

[[nodiscard]] QString sha256Hex(const QByteArray &bytes);
[[nodiscard]] QByteArray readWholeFile(const QString &path);

// A server configuration for 127.0.0.1 and a client configuration that
// trusts it (and nothing else).
struct LoopbackTls {
    QSslConfiguration server;
    QSslConfiguration client;
};
[[nodiscard]] LoopbackTls makeLoopbackTls();

} // namespace korvo::testing

#pragma once
// The arithmetic of the user pool's SRP-6a password check, as the identity
// provider does it: the 3072-bit group of RFC 5054 with g = 2, SHA-256, the
// sign-byte padding of big-endian numbers, and the HKDF-derived key that
// signs the password claim. Both sides of the exchange use these pieces (the
// client here, the fake identity provider in tests).

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <memory>

struct bignum_st;

namespace korvo::srp {

// A non-negative big number on OpenSSL's BIGNUM.
class BigNumber {
public:
    BigNumber();
    ~BigNumber();
    BigNumber(const BigNumber &other);
    BigNumber &operator=(const BigNumber &other);
    BigNumber(BigNumber &&) noexcept = default;
    BigNumber &operator=(BigNumber &&) noexcept = default;

    // Hex digits of either case; throws std::invalid_argument for anything else.
    [[nodiscard]] static BigNumber fromHex(QByteArrayView hex);
    [[nodiscard]] static BigNumber fromBytes(QByteArrayView bigEndian);
    [[nodiscard]] static BigNumber fromWord(unsigned long word);
    // `bytes` random bytes from the secure generator.
    [[nodiscard]] static BigNumber random(int bytes);

    // Lower-case hex without leading zeros ("0" for zero).
    [[nodiscard]] QByteArray toHex() const;
    // Big-endian bytes with a leading zero byte when the top bit is set, so
    // the value never reads as negative ("padHex").
    [[nodiscard]] QByteArray paddedBytes() const;
    [[nodiscard]] bool isZero() const;
    bool operator==(const BigNumber &other) const;

    // (this ^ exponent) mod m, this * other mod m, ...: results in [0, m).
    [[nodiscard]] BigNumber modExp(const BigNumber &exponent, const BigNumber &m) const;
    [[nodiscard]] BigNumber modMul(const BigNumber &other, const BigNumber &m) const;
    [[nodiscard]] BigNumber modAdd(const BigNumber &other, const BigNumber &m) const;
    [[nodiscard]] BigNumber modSub(const BigNumber &other, const BigNumber &m) const;
    [[nodiscard]] BigNumber mod(const BigNumber &m) const;
    [[nodiscard]] BigNumber add(const BigNumber &other) const;
    [[nodiscard]] BigNumber mul(const BigNumber &other) const;

    [[nodiscard]] const bignum_st *get() const { return m_bn.get(); }

private:
    struct Free {
        void operator()(bignum_st *bn) const;
    };
    explicit BigNumber(bignum_st *owned);
    std::unique_ptr<bignum_st, Free> m_bn;
};

[[nodiscard]] const BigNumber &groupN();
[[nodiscard]] const BigNumber &groupG();
// k = H(pad(N) | pad(g)).
[[nodiscard]] const BigNumber &multiplierK();

[[nodiscard]] QByteArray sha256(QByteArrayView data);
[[nodiscard]] QByteArray hmacSha256(QByteArrayView key, QByteArrayView message);
[[nodiscard]] QByteArray randomBytes(int count);

// u = H(pad(A) | pad(B)).
[[nodiscard]] BigNumber scramblingParameter(const BigNumber &largeA, const BigNumber &largeB);
// x = H(pad(salt) | H(poolName | userId | ":" | password)).
[[nodiscard]] BigNumber privateKey(const BigNumber &salt, const QString &poolName, const QString &userId,
                                   const QString &password);
// The first 16 bytes of HKDF-SHA256 over pad(S), salted with pad(u), info
// "Caldera Derived Key".
[[nodiscard]] QByteArray authenticationKey(const BigNumber &premasterSecret, const BigNumber &u);
// "Tue Jan 2 03:04:05 UTC 2024": the claim's time stamp, in UTC.
[[nodiscard]] QString claimTimestamp(const QDateTime &time);
// Base64 of HMAC-SHA256(key, poolName | userId | secretBlock | timestamp),
// where secretBlock is the raw (decoded) block.
[[nodiscard]] QByteArray passwordClaimSignature(QByteArrayView key, const QString &poolName, const QString &userId,
                                                QByteArrayView secretBlock, const QString &timestamp);

// The client's side of one exchange: the secret a, the public A = g^a, and
// the key that proves the password against the server's B and salt.
class SrpClientSession {
public:
    // A fresh 128-byte secret.
    SrpClientSession();
    // A given secret (known-answer tests).
    explicit SrpClientSession(BigNumber smallA);

    [[nodiscard]] const BigNumber &largeA() const { return m_largeA; }
    // Throws std::runtime_error when B mod N or u is zero.
    [[nodiscard]] QByteArray passwordAuthenticationKey(const QString &poolName, const QString &userId,
                                                       const QString &password, const BigNumber &largeB,
                                                       const BigNumber &salt) const;

private:
    BigNumber m_smallA;
    BigNumber m_largeA;
};

} // namespace korvo::srp

#include "features/auth/data/srpmath.h"


#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace korvo::srp {

namespace {

[[noreturn]] void fail(const char *what)
{
    throw std::runtime_error(std::string("SRP: ") + what);
}

BIGNUM *fresh()
{
    BIGNUM *bn = BN_new();
    if (!bn)
        fail("out of memory");
    return bn;
}

struct Context {
    Context()
        : ctx(BN_CTX_new())
    {
        if (!ctx)
            fail("out of memory");
    }
    ~Context() { BN_CTX_free(ctx); }
    Context(const Context &) = delete;
    Context &operator=(const Context &) = delete;
    BN_CTX *ctx;
};

} // namespace

void BigNumber::Free::operator()(bignum_st *bn) const
{
    BN_clear_free(bn);
}

BigNumber::BigNumber()
    : m_bn(fresh())
{
}

BigNumber::BigNumber(bignum_st *owned)
    : m_bn(owned)
{
}

BigNumber::~BigNumber() = default;

BigNumber::BigNumber(const BigNumber &other)
    : m_bn(BN_dup(other.get()))
{
    if (!m_bn)
        fail("out of memory");
}

BigNumber &BigNumber::operator=(const BigNumber &other)
{
    if (this != &other)
        *this = BigNumber(other);
    return *this;
}

BigNumber BigNumber::fromHex(QByteArrayView hex)
{
    if (hex.isEmpty())
        throw std::invalid_argument("SRP: empty hex number");
    for (const char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            throw std::invalid_argument("SRP: not a hex number");
    }
    const QByteArray text = hex.toByteArray();
    BIGNUM *bn = nullptr;
    if (BN_hex2bn(&bn, text.constData()) != text.size())
        throw std::invalid_argument("SRP: not a hex number");
    return BigNumber(bn);
}

BigNumber BigNumber::fromBytes(QByteArrayView bigEndian)
{
    BIGNUM *bn = BN_bin2bn(reinterpret_cast<const unsigned char *>(bigEndian.data()),
                           static_cast<int>(bigEndian.size()), nullptr);
    if (!bn)
        fail("out of memory");
    return BigNumber(bn);
}

BigNumber BigNumber::fromWord(unsigned long word)
{
    BigNumber n;
    if (!BN_set_word(n.m_bn.get(), word))
        fail("out of memory");
    return n;
}

BigNumber BigNumber::random(int bytes)
{
    return fromBytes(randomBytes(bytes));
}

QByteArray BigNumber::toHex() const
{
    if (BN_is_zero(get()))
        return QByteArrayLiteral("0");
    char *hex = BN_bn2hex(get());
    if (!hex)
        fail("out of memory");
    QByteArray out(hex);
    OPENSSL_free(hex);
    // BN_bn2hex writes whole bytes: drop a leading zero nibble.
    if (out.startsWith('0'))
        out.remove(0, 1);
    return out.toLower();
}

QByteArray BigNumber::paddedBytes() const
{
    QByteArray out(BN_num_bytes(get()), Qt::Uninitialized);
    BN_bn2bin(get(), reinterpret_cast<unsigned char *>(out.data()));
    if (out.isEmpty() || (static_cast<unsigned char>(out.at(0)) & 0x80))
        out.prepend('\0');
    return out;
}

bool BigNumber::isZero() const
{
    return BN_is_zero(get());
}

bool BigNumber::operator==(const BigNumber &other) const
{
    return BN_cmp(get(), other.get()) == 0;
}

BigNumber BigNumber::modExp(const BigNumber &exponent, const BigNumber &m) const
{
    Context c;
    BigNumber r;
    if (!BN_mod_exp(r.m_bn.get(), get(), exponent.get(), m.get(), c.ctx))
        fail("modular exponentiation failed");
    return r;
}

BigNumber BigNumber::modMul(const BigNumber &other, const BigNumber &m) const
{
    Context c;
    BigNumber r;
    if (!BN_mod_mul(r.m_bn.get(), get(), other.get(), m.get(), c.ctx))
        fail("modular multiplication failed");
    return r;
}

BigNumber BigNumber::modAdd(const BigNumber &other, const BigNumber &m) const
{
    Context c;
    BigNumber r;
    if (!BN_mod_add(r.m_bn.get(), get(), other.get(), m.get(), c.ctx))
        fail("modular addition failed");
    return r;
}

BigNumber BigNumber::modSub(const BigNumber &other, const BigNumber &m) const
{
    Context c;
    BigNumber r;
    if (!BN_mod_sub(r.m_bn.get(), get(), other.get(), m.get(), c.ctx))
        fail("modular subtraction failed");
    return r;
}

BigNumber BigNumber::mod(const BigNumber &m) const
{
    Context c;
    BigNumber r;
    if (!BN_nnmod(r.m_bn.get(), get(), m.get(), c.ctx))
        fail("modulo failed");
    return r;
}

BigNumber BigNumber::add(const BigNumber &other) const
{
    BigNumber r;
    if (!BN_add(r.m_bn.get(), get(), other.get()))
        fail("addition failed");
    return r;
}

BigNumber BigNumber::mul(const BigNumber &other) const
{
    Context c;
    BigNumber r;
    if (!BN_mul(r.m_bn.get(), get(), other.get(), c.ctx))
        fail("multiplication failed");
    return r;
}

const BigNumber &groupN()
{
    static const BigNumber n = [] {
        BIGNUM *bn = BN_get_rfc3526_prime_3072(nullptr);
        if (!bn)
            fail("out of memory");
        return BigNumber::fromBytes([bn] {
            QByteArray bytes(BN_num_bytes(bn), Qt::Uninitialized);
            BN_bn2bin(bn, reinterpret_cast<unsigned char *>(bytes.data()));
            BN_free(bn);
            return bytes;
        }());
    }();
    return n;
}

const BigNumber &groupG()
{
    static const BigNumber g = BigNumber::fromWord(2);
    return g;
}

const BigNumber &multiplierK()
{
    static const BigNumber k = BigNumber::fromBytes(sha256(groupN().paddedBytes() + groupG().paddedBytes()));
    return k;
}

QByteArray sha256(QByteArrayView data)
{
    QByteArray out(SHA256_DIGEST_LENGTH, Qt::Uninitialized);
    unsigned int size = 0;
    if (!EVP_Digest(data.data(), static_cast<size_t>(data.size()), reinterpret_cast<unsigned char *>(out.data()), &size,
                    EVP_sha256(), nullptr))
        fail("SHA-256 failed");
    return out;
}

QByteArray hmacSha256(QByteArrayView key, QByteArrayView message)
{
    QByteArray out(SHA256_DIGEST_LENGTH, Qt::Uninitialized);
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char *>(message.data()), static_cast<size_t>(message.size()),
              reinterpret_cast<unsigned char *>(out.data()), &size))
        fail("HMAC-SHA256 failed");
    return out;
}

QByteArray randomBytes(int count)
{
    QByteArray out(count, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), count) != 1)
        fail("the secure random generator failed");
    return out;
}

BigNumber scramblingParameter(const BigNumber &largeA, const BigNumber &largeB)
{
    return BigNumber::fromBytes(sha256(largeA.paddedBytes() + largeB.paddedBytes()));
}

BigNumber privateKey(const BigNumber &salt, const QString &poolName, const QString &userId, const QString &password)
{
    const QByteArray identity = sha256((poolName + userId + QLatin1Char(':') + password).toUtf8());
    return BigNumber::fromBytes(sha256(salt.paddedBytes() + identity));
}

QByteArray authenticationKey(const BigNumber &premasterSecret, const BigNumber &u)
{
    const QByteArray ikm = premasterSecret.paddedBytes();
    const QByteArray salt = u.paddedBytes();
    static const char info[] = "Caldera Derived Key";

    EVP_KDF *kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
    if (!kdf)
        fail("HKDF is not available");
    EVP_KDF_CTX *ctx = EVP_KDF_CTX_new(kdf);
    EVP_KDF_free(kdf);
    if (!ctx)
        fail("out of memory");
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<char *>(ikm.constData()),
                                          static_cast<size_t>(ikm.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<char *>(salt.constData()),
                                          static_cast<size_t>(salt.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char *>(info), sizeof(info) - 1),
        OSSL_PARAM_construct_end(),
    };
    QByteArray key(16, Qt::Uninitialized);
    const int ok = EVP_KDF_derive(ctx, reinterpret_cast<unsigned char *>(key.data()), 16, params);
    EVP_KDF_CTX_free(ctx);
    if (ok != 1)
        fail("HKDF failed");
    return key;
}

QString claimTimestamp(const QDateTime &time)
{
    // Fixed English names (the protocol's, not a locale's); the day unpadded.
    static const char *const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDateTime utc = time.toUTC();
    const QDate date = utc.date();
    return QStringLiteral("%1 %2 %3 %4 UTC %5")
        .arg(QLatin1String(days[date.dayOfWeek() - 1]), QLatin1String(months[date.month() - 1]))
        .arg(date.day())
        .arg(utc.time().toString(QStringLiteral("HH:mm:ss")))
        .arg(date.year());
}

QByteArray passwordClaimSignature(QByteArrayView key, const QString &poolName, const QString &userId,
                                  QByteArrayView secretBlock, const QString &timestamp)
{
    const QByteArray message = poolName.toUtf8() + userId.toUtf8() + secretBlock.toByteArray() + timestamp.toUtf8();
    return hmacSha256(key, message).toBase64();
}

SrpClientSession::SrpClientSession()
    : SrpClientSession(BigNumber::random(128))
{
}

SrpClientSession::SrpClientSession(BigNumber smallA)
    : m_smallA(std::move(smallA))
{
    m_largeA = groupG().modExp(m_smallA, groupN());
    if (m_largeA.isZero())
        fail("A cannot be zero");
}

QByteArray SrpClientSession::passwordAuthenticationKey(const QString &poolName, const QString &userId,
                                                       const QString &password, const BigNumber &largeB,
                                                       const BigNumber &salt) const
{
    const BigNumber &n = groupN();
    if (largeB.mod(n).isZero())
        fail("B cannot be zero");
    const BigNumber u = scramblingParameter(m_largeA, largeB);
    if (u.isZero())
        fail("u cannot be zero");
    const BigNumber x = privateKey(salt, poolName, userId, password);
    // S = (B - k * g^x) ^ (a + u * x) mod N
    const BigNumber base = largeB.modSub(multiplierK().modMul(groupG().modExp(x, n), n), n);
    const BigNumber exponent = m_smallA.add(u.mul(x));
    const BigNumber s = base.modExp(exponent, n);
    return authenticationKey(s, u);
}

} // namespace korvo::srp

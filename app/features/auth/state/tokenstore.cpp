#include "features/auth/state/tokenstore.h"

#include "core/errors/reporterror.h"
#include "core/kernel/async.h"
#include "core/kernel/future.h"
#include "core/storage/securestore.h"
#include "domain/session/signinkeeping.h"
#include "features/auth/state/authlog.h"

#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <array>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
const QString idTokenKey = u"korvo_id_token"_s;
const QString accessTokenKey = u"korvo_access_token"_s;
const QString refreshTokenKey = u"korvo_refresh_token"_s;
const QString expiryKey = u"korvo_token_expiry"_s;
const QString secretService = u"org.freedesktop.secrets"_s;
constexpr int busCallLimitMs = 2000;
// A Secret Service that does not answer in this time (a locked keyring
// waiting for a prompt nobody sees) counts as none for the rest of the run.
constexpr qint64 secretStoreLimitMs = 5000;

// One call to the bus daemon; its reply or nothing.
QCoro::Task<std::optional<QVariant>> askBus(QDBusConnection bus, QString method, QVariantList arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                                          u"org.freedesktop.DBus"_s, method);
    message.setArguments(arguments);
    QDBusPendingCallWatcher watcher(bus.asyncCall(message, busCallLimitMs));
    co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    const QDBusMessage reply = watcher.reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return std::nullopt;
    co_return reply.arguments().constFirst();
}

using FourSteps = std::array<Future<void>, 4>;

FourSteps writeAll(SecureStore &store, const AuthTokens &tokens)
{
    return {Future<void>::fromTask(store.write(idTokenKey, tokens.idToken)),
            Future<void>::fromTask(store.write(accessTokenKey, tokens.accessToken)),
            Future<void>::fromTask(store.write(refreshTokenKey, tokens.refreshToken)),
            Future<void>::fromTask(store.write(expiryKey, tokenExpiryText(tokens.expiresAt)))};
}

FourSteps removeAll(SecureStore &store)
{
    return {Future<void>::fromTask(store.remove(idTokenKey)), Future<void>::fromTask(store.remove(accessTokenKey)),
            Future<void>::fromTask(store.remove(refreshTokenKey)), Future<void>::fromTask(store.remove(expiryKey))};
}

// Waits for every step (they run at once), then rethrows the first failure.
QCoro::Task<> allOf(FourSteps steps)
{
    std::exception_ptr first;
    for (const Future<void> &step : steps) {
        try {
            co_await step;
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

// Writes `tokens`, or removes the set when none, once `previous` has settled
// either way: a late step is never overtaken by a later one.
QCoro::Task<> afterSettled(Future<void> previous, std::shared_ptr<SecureStore> store,
                           std::optional<AuthTokens> tokens)
{
    try {
        co_await previous;
    } catch (...) {
        // Its own caller got the failure.
    }
    FourSteps steps = tokens ? writeAll(*store, *tokens) : removeAll(*store);
    co_await allOf(std::move(steps));
}

// A refused read or write, for the log.
QString refusal(const SecureStoreError &error)
{
    return u"refused (%1)"_s.arg(QString::fromUtf8(error.what()));
}

// A removal that nobody waits for still says when the set stays behind.
void warnIfNotRemoved(const Future<void> &removal)
{
    removal.then([] { qCInfo(lcAuth) << "The signed-out sign-in was removed from the Secret Service"; },
                 [](std::exception_ptr error) {
                     qCWarning(lcAuth).noquote()
                         << u"The signed-out sign-in could not be removed from the Secret Service (%1): the next "
                                u"start may restore it"_s.arg(describeError(error));
                 });
}
} // namespace

QCoro::Task<bool> secretServiceRunning()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return false;
    QVariantList name;
    name << secretService;
    const std::optional<QVariant> owned = co_await askBus(bus, u"NameHasOwner"_s, name);
    if (owned && owned->toBool())
        co_return true;
    const std::optional<QVariant> activatable = co_await askBus(bus, u"ListActivatableNames"_s, QVariantList());
    co_return activatable && activatable->toStringList().contains(secretService);
}

QString tokenExpiryText(const QDateTime &expiresAt)
{
    return expiresAt.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime parseTokenExpiry(const QString &text)
{
    return QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
}

SecureTokenStore::SecureTokenStore(std::shared_ptr<SecureStore> store, SecretServiceCheck check)
    : m_store(std::move(store))
    , m_check(std::move(check))
{
}

QCoro::Task<bool> SecureTokenStore::persistent()
{
    if (!m_persistent) {
        const bool running = co_await m_check();
        if (!m_persistent) {
            m_persistent = running;
            if (!running)
                qCWarning(lcAuth) << "No Secret Service on the session bus: the sign-in is kept in memory for this "
                                     "run only and is not restored at the next start";
        }
    }
    co_return *m_persistent;
}

QCoro::Task<std::optional<AuthTokens>> SecureTokenStore::read()
{
    // Awaited into a local: GCC 12 crashes on resuming a co_await inside an
    // if or switch condition (CONTRIBUTING.md).
    const bool inSecretService = co_await persistent();
    if (!inSecretService)
        co_return std::optional<AuthTokens>(m_memory);
    const auto id = withTimeout(m_store->read(idTokenKey), secretStoreLimitMs);
    const auto access = withTimeout(m_store->read(accessTokenKey), secretStoreLimitMs);
    const auto refresh = withTimeout(m_store->read(refreshTokenKey), secretStoreLimitMs);
    const auto expiry = withTimeout(m_store->read(expiryKey), secretStoreLimitMs);
    std::optional<QString> idToken, accessToken, refreshToken, expiryText;
    QString unusable;
    try {
        idToken = co_await id;
        accessToken = co_await access;
        refreshToken = co_await refresh;
        expiryText = co_await expiry;
    } catch (const TimeoutError &) {
        unusable = u"did not answer"_s;
    } catch (const SecureStoreError &error) {
        unusable = refusal(error);
    }
    if (!unusable.isEmpty()) {
        // Nothing to restore; what is signed in from now on stays in memory.
        keepInMemory(unusable);
        co_return std::optional<AuthTokens>(m_memory);
    }
    if (!idToken || !refreshToken || !expiryText)
        co_return std::nullopt;
    const QDateTime expiresAt = parseTokenExpiry(*expiryText);
    if (!expiresAt.isValid())
        co_return std::nullopt;
    AuthTokens tokens;
    tokens.idToken = *idToken;
    tokens.accessToken = accessToken.value_or(QString());
    tokens.refreshToken = *refreshToken;
    tokens.expiresAt = expiresAt;
    co_return tokens;
}

QCoro::Task<> SecureTokenStore::save(AuthTokens tokens)
{
    const bool inSecretService = co_await persistent();
    if (!inSecretService) {
        m_memory = tokens;
        co_return;
    }
    QString unusable;
    try {
        const Future<void> written = withTimeout(queue(tokens), secretStoreLimitMs);
        co_await written;
    } catch (const TimeoutError &) {
        unusable = u"did not answer"_s;
    } catch (const SecureStoreError &error) {
        // A keyring without a usable login collection refuses every write:
        // the sign-in still holds, for this run.
        unusable = refusal(error);
    }
    if (!unusable.isEmpty()) {
        keepInMemory(unusable);
        m_memory = tokens;
    }
}

QCoro::Task<> SecureTokenStore::clear()
{
    const bool inSecretService = co_await persistent();
    m_memory.reset();
    if (!inSecretService) {
        // A Secret Service that stopped answering may still hold a set, or
        // receive a late one: it goes once the service answers, without
        // holding up the sign-out.
        if (m_mayHoldSet)
            warnIfNotRemoved(queue(std::nullopt));
        co_return;
    }
    const Future<void> removal = queue(std::nullopt);
    bool timedOut = false;
    try {
        const Future<void> removed = withTimeout(removal, secretStoreLimitMs);
        co_await removed;
    } catch (const TimeoutError &) {
        timedOut = true;
    }
    if (timedOut) {
        keepInMemory(u"did not answer"_s);
        warnIfNotRemoved(removal);
    }
}

Future<void> SecureTokenStore::queue(std::optional<AuthTokens> tokens)
{
    m_last = Future<void>::fromTask(afterSettled(m_last, m_store, std::move(tokens)));
    return m_last;
}

void SecureTokenStore::keepInMemory(const QString &why)
{
    if (m_persistent == false)
        return;
    m_persistent = false;
    m_mayHoldSet = true;
    qCWarning(lcAuth).noquote() << u"The Secret Service %1: sign-ins are kept in memory from now on and are not "
                                   u"restored at the next start; what it holds, or still receives, may be restored "
                                   u"then unless a sign-out removes it"_s.arg(why);
}

QCoro::Task<> saveSignIn(Ref ref, std::shared_ptr<TokenStore> store, AuthTokens tokens)
{
    co_await store->save(std::move(tokens));
    if (store->inMemoryOnly() && ref.mounted())
        ref.read(signInKeepingProvider.notifier()).keptInMemoryOnly();
}

const Provider<std::shared_ptr<TokenStore>> tokenStoreProvider(
    u"tokenStoreProvider"_s,
    [](Ref &) -> std::shared_ptr<TokenStore> {
        return std::make_shared<SecureTokenStore>(std::make_shared<KeychainSecureStore>());
    },
    KeepAlive);

} // namespace korvo

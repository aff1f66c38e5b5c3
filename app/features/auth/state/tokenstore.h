#pragma once
// The token set of the native session in the platform's secure store, so a
// restart signs the user in again. Four keys, written and removed together.

#include "core/kernel/future.h"
#include "core/kernel/providers.h"
#include "features/auth/data/authtokens.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace korvo {

class SecureStore;

class TokenStore {
public:
    virtual ~TokenStore() = default;
    // The stored set, or none when it is incomplete or its expiry unreadable.
    virtual QCoro::Task<std::optional<AuthTokens>> read() = 0;
    virtual QCoro::Task<> save(AuthTokens tokens) = 0;
    virtual QCoro::Task<> clear() = 0;
    // True once sign-ins are kept in memory only, for the rest of the run.
    [[nodiscard]] virtual bool inMemoryOnly() const { return false; }
};

// Saves `tokens` in `store`; when the store could keep them in memory only,
// says so through signInKeepingProvider (the shell tells the user once).
QCoro::Task<> saveSignIn(Ref ref, std::shared_ptr<TokenStore> store, AuthTokens tokens);

// Whether the desktop's Secret Service can be reached on the session bus.
using SecretServiceCheck = std::function<QCoro::Task<bool>()>;
[[nodiscard]] QCoro::Task<bool> secretServiceRunning();

// The token set under "korvo_id_token", "korvo_access_token",
// "korvo_refresh_token" and "korvo_token_expiry". The expiry is written in
// UTC with "Z"; a zone-less (local) expiry reads back as well. Without a
// Secret Service, or when it stops answering or refuses a read or a write
// (a keyring without a usable login collection), the set lives in memory for
// the rest of the run (a warning is logged), never in a plain file. Only a
// failing clear of a working store propagates: the sign-out then fails.
// Writes and removals reach the Secret Service one save or clear at a time,
// in call order, so a save that answers late never lands after a clear.
class SecureTokenStore final : public TokenStore {
public:
    explicit SecureTokenStore(std::shared_ptr<SecureStore> store, SecretServiceCheck check = secretServiceRunning);
    QCoro::Task<std::optional<AuthTokens>> read() override;
    QCoro::Task<> save(AuthTokens tokens) override;
    QCoro::Task<> clear() override;
    [[nodiscard]] bool inMemoryOnly() const override { return m_persistent == false; }

private:
    // Asks once per store whether the Secret Service runs.
    QCoro::Task<bool> persistent();

    // From now on the set lives in memory only; `why` goes to the log.
    void keepInMemory(const QString &why);
    // Writes `tokens` (or removes the set when none) once every earlier
    // save or clear has settled.
    Future<void> queue(std::optional<AuthTokens> tokens);

    std::shared_ptr<SecureStore> m_store;
    SecretServiceCheck m_check;
    std::optional<bool> m_persistent;
    // The Secret Service is there but stopped answering or failed: it may
    // still hold a set, or receive a late one.
    bool m_mayHoldSet = false;
    std::optional<AuthTokens> m_memory;
    Future<void> m_last = Future<void>::ready();
};

// The expiry as stored: ISO-8601 in UTC, with milliseconds and "Z".
[[nodiscard]] QString tokenExpiryText(const QDateTime &expiresAt);
// A stored expiry, with or without a zone; invalid when it does not parse.
[[nodiscard]] QDateTime parseTokenExpiry(const QString &text);

// The one token store of the run, over the desktop's secret service.
extern const Provider<std::shared_ptr<TokenStore>> tokenStoreProvider;

} // namespace korvo

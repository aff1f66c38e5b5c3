// Token storage and the passkey preference in the desktop's real secret
// service (a throwaway keyring in a private session bus).
#include "core/passkeys/passkeyloginpreference.h"
#include "core/storage/securestore.h"
#include "features/auth/state/tokenstore.h"

#include <gtest/gtest.h>

#include <QCoroTask>

using namespace korvo;
using namespace Qt::StringLiterals;

TEST(KeychainTokenStore, RoundTripInTheSecretService)
{
    EXPECT_TRUE(QCoro::waitFor(secretServiceRunning()));

    const auto keychain = std::make_shared<KeychainSecureStore>(u"korvo-test"_s);
    SecureTokenStore store(keychain);
    const AuthTokens tokens{u"id.token.sig"_s, QString(), u"refresh"_s,
                            QDateTime(QDate(2031, 2, 3), QTime(4, 5, 6, 789), Qt::UTC)};
    QCoro::waitFor(store.save(tokens));
    EXPECT_EQ(QCoro::waitFor(keychain->read(u"korvo_token_expiry"_s)), u"2031-02-03T04:05:06.789Z"_s);

    SecureTokenStore restarted(keychain);
    EXPECT_EQ(QCoro::waitFor(restarted.read()), tokens);
    QCoro::waitFor(restarted.clear());
    EXPECT_EQ(QCoro::waitFor(store.read()), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(keychain->read(u"korvo_id_token"_s)), std::nullopt);

    SecurePasskeyLoginPreference preference(keychain);
    QCoro::waitFor(preference.write(true));
    EXPECT_TRUE(QCoro::waitFor(preference.read()));
}

// The close: a token written just before the window goes is in the keyring
// once finishPendingChanges() returns, though nobody awaited the write.
TEST(KeychainTokenStore, AChangeUnderWayFinishesBeforeAQuickExit)
{
    EXPECT_TRUE(QCoro::waitFor(secretServiceRunning()));
    const auto keychain = std::make_shared<KeychainSecureStore>(u"korvo-test"_s);
    EXPECT_EQ(KeychainSecureStore::pendingChanges(), 0);
    KeychainSecureStore::finishPendingChanges(std::chrono::seconds(5)); // nothing under way: returns at once

    QCoro::Task<> write = keychain->write(u"korvo_refresh_token"_s, u"written at close"_s);
    QCoro::Task<> remove = keychain->remove(u"korvo_id_token"_s);
    EXPECT_EQ(KeychainSecureStore::pendingChanges(), 2);
    KeychainSecureStore::finishPendingChanges(std::chrono::seconds(10));
    EXPECT_EQ(KeychainSecureStore::pendingChanges(), 0);
    EXPECT_TRUE(write.isReady());
    EXPECT_TRUE(remove.isReady());

    // What a fresh process reads.
    const auto restarted = std::make_shared<KeychainSecureStore>(u"korvo-test"_s);
    EXPECT_EQ(QCoro::waitFor(restarted->read(u"korvo_refresh_token"_s)), u"written at close"_s);
    QCoro::waitFor(restarted->remove(u"korvo_refresh_token"_s));
}

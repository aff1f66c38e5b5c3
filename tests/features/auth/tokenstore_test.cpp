// Token storage, the passkey sign-in preference and the passkey bridge of
// this build, over an in-memory secure store.
#include "core/passkeys/passkeybridge.h"
#include "core/passkeys/passkeyloginpreference.h"
#include "features/auth/state/tokenstore.h"

#include "auth/sessionfixture.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Starts the task, runs the queued turns a single time and takes the result. Nothing here waits in
// real time, so the task has to be able to settle within those turns. One that needs the clock to
// move, or a held store to be resumed, must be driven by hand through Future::fromTask, as the
// stall tests do.
template<typename T>
T runNow(QCoro::Task<T> task)
{
    const auto future = Future<T>::fromTask(std::move(task));
    runPendingTurns();
    // A void task has no result to return, yet value() is still called so that a failure comes out
    // of runNow. The EXPECT_THROW around clear() relies on this.
    if constexpr (std::is_void_v<T>)
        (void)future.value();
    else
        return future.value();
}

// A probe that answers false at once, passed where the other tests pass secretServiceUp.
QCoro::Task<bool> noSecretService()
{
    co_return false;
}

// The three token texts are fixed, so two samples differ only in their expiry and a comparison
// shows which save was read back.
AuthTokens sample(const QDateTime &expiresAt)
{
    return AuthTokens{u"id.token.sig"_s, u"access"_s, u"refresh"_s, expiresAt};
}

} // namespace

TEST(SecureTokenStore, SavesFourKeysAndReadsThemBack)
{
    auto secure = std::make_shared<MemorySecureStore>();
    SecureTokenStore store(secure, secretServiceUp);
    // Local time with milliseconds, to exercise both conversions. On a machine at UTC+2,
    // 07:08:09.123 is stored as 05:08:09.123Z. The expected text is computed with toUTC(), so the
    // test holds in whatever zone it runs.
    const QDateTime local = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 123), Qt::LocalTime);
    runNow(store.save(sample(local)));
    EXPECT_EQ(secure->values.value(u"korvo_token_expiry"_s), local.toUTC().toString(Qt::ISODateWithMs));
    // The suffix matters because an expiry without it is read back as local time, which would
    // shift the instant by the zone's offset.
    EXPECT_TRUE(secure->values.value(u"korvo_token_expiry"_s).endsWith(u'Z'));
    const std::optional<AuthTokens> back = runNow(store.read());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, sample(local)) << "the same instant, to the millisecond";

    runNow(store.clear());
    EXPECT_TRUE(secure->values.isEmpty());
    EXPECT_EQ(runNow(store.read()), std::nullopt);
}

TEST(SecureTokenStore, ReadsBothExpiryFormsAndRefusesIncompleteSets)
{
    auto secure = std::make_shared<MemorySecureStore>();
    SecureTokenStore store(secure, secretServiceUp);
    // A set as small as the store accepts: no access token, and an expiry without a zone.
    secure->values = {{u"korvo_id_token"_s, u"id"_s},
                      {u"korvo_refresh_token"_s, u"refresh"_s},
                      {u"korvo_token_expiry"_s, u"2024-05-06T07:08:09"_s}};
    std::optional<AuthTokens> read = runNow(store.read());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->expiresAt, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::LocalTime));
    EXPECT_EQ(read->accessToken, QString()) << "an absent access token is empty";

    // The same digits with a Z now mean UTC, so the two forms name different instants wherever
    // local time is not UTC.
    secure->values.insert(u"korvo_token_expiry"_s, u"2024-05-06T07:08:09Z"_s);
    read = runNow(store.read());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->expiresAt, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC));

    // Each round takes one required key out of a copy of a set that has just been read
    // successfully, so the refusal can come only from that key. The access token is not in the
    // list because its absence is allowed.
    for (const QString &key : {u"korvo_id_token"_s, u"korvo_refresh_token"_s, u"korvo_token_expiry"_s}) {
        auto incomplete = std::make_shared<MemorySecureStore>();
        incomplete->values = secure->values;
        incomplete->values.remove(key);
        EXPECT_EQ(runNow(SecureTokenStore(incomplete, secretServiceUp).read()), std::nullopt) << key.toStdString();
    }
    // All three keys are present but the expiry does not parse, and that refuses the whole set.
    secure->values.insert(u"korvo_token_expiry"_s, u"tomorrow"_s);
    EXPECT_EQ(runNow(store.read()), std::nullopt);
    EXPECT_EQ(secure->values.size(), 3) << "nothing is removed";
}

TEST(SecureTokenStore, RefusedReadsAndWritesFallBackToMemoryAFailedClearPropagates)
{
    const AuthTokens tokens = sample(QDateTime(QDate(2024, 1, 1), QTime(1, 0), Qt::UTC));
    {
        auto secure = std::make_shared<MemorySecureStore>();
        secure->mode = MemorySecureStore::Mode::Fail;
        SecureTokenStore store(secure, secretServiceUp);
        // The first contact with the failing store is a write. The error stays inside save(),
        // which keeps the tokens in memory and switches the store over.
        runNow(store.save(tokens));
        EXPECT_TRUE(store.inMemoryOnly());
        EXPECT_EQ(runNow(store.read()), tokens);
    }
    {
        auto secure = std::make_shared<MemorySecureStore>();
        secure->mode = MemorySecureStore::Mode::Fail;
        SecureTokenStore store(secure, secretServiceUp);
        // Here the first contact is a read. It reports no tokens instead of throwing, and the
        // switch to memory already holds for the save that follows.
        EXPECT_EQ(runNow(store.read()), std::nullopt);
        EXPECT_TRUE(store.inMemoryOnly());
        runNow(store.save(tokens));
        EXPECT_EQ(secure->writes, 0) << "not asked again";
        EXPECT_EQ(runNow(store.read()), tokens);
    }
    {
        // A working store that fails only the removal: the sign-out fails.
        auto secure = std::make_shared<MemorySecureStore>();
        SecureTokenStore store(secure, secretServiceUp);
        runNow(store.save(tokens));
        EXPECT_FALSE(store.inMemoryOnly());
        // Set after a successful save, so the store is not in memory mode and clear() really
        // reaches the failing keyring. Swallowing this error would report a sign-out while the
        // saved tokens were still there.
        secure->mode = MemorySecureStore::Mode::Fail;
        EXPECT_THROW(runNow(store.clear()), SecureStoreError);
    }
}

TEST(SecureTokenStore, WithoutASecretServiceOnlyInMemory)
{
    auto secure = std::make_shared<MemorySecureStore>();
    // The secure store itself works, so the missing writes are due to the probe's answer alone.
    SecureTokenStore store(secure, noSecretService);
    const AuthTokens tokens = sample(QDateTime(QDate(2024, 1, 1), QTime(1, 0), Qt::UTC));
    runNow(store.save(tokens));
    EXPECT_EQ(secure->writes, 0) << "never written anywhere but memory";
    EXPECT_EQ(runNow(store.read()), tokens);
    runNow(store.clear());
    EXPECT_EQ(runNow(store.read()), std::nullopt);
}

TEST(SecureTokenStore, ASecretServiceThatNeverAnswersFallsBackToMemory)
{
    VirtualClock clock;
    // Installed before the store is used, so that its time limit runs on the virtual clock and the
    // test decides when it passes.
    clock.installAsDefault();
    auto secure = std::make_shared<MemorySecureStore>();
    secure->mode = MemorySecureStore::Mode::Hang; // a locked keyring waiting for a prompt
    SecureTokenStore store(secure, [] () -> QCoro::Task<bool> { co_return true; });
    const auto read = Future<std::optional<AuthTokens>>::fromTask(store.read());
    runPendingTurns();
    EXPECT_FALSE(read.isSettled());
    // This step ends the wait. The test fixes an upper bound, not the exact limit: a shorter one
    // would pass as well.
    clock.advance(5'000);
    runPendingTurns();
    ASSERT_TRUE(read.isSettled());
    EXPECT_EQ(read.value(), std::nullopt); // start signed out instead of waiting for ever

    const AuthTokens tokens = sample(QDateTime(QDate(2024, 1, 1), QTime(1, 0), Qt::UTC));
    // The keyring still hangs, so runNow could not finish here if the save went to it again.
    runNow(store.save(tokens)); // kept in memory from now on
    EXPECT_EQ(runNow(store.read()), tokens);
}

TEST(SecureTokenStore, ASignOutAfterAStallLeavesNoSetBehind)
{
    VirtualClock clock;
    clock.installAsDefault();
    auto secure = std::make_shared<MemorySecureStore>();
    SecureTokenStore store(secure, secretServiceUp);
    // The first set reaches the keyring, so the sign-out later has stored keys to remove as well
    // as a write still on its way.
    runNow(store.save(sample(QDateTime(QDate(2024, 1, 1), QTime(1, 0), Qt::UTC))));

    // A refresh's save meets a keyring waiting for a prompt, and gives up.
    secure->mode = MemorySecureStore::Mode::Hold;
    const AuthTokens refreshed = sample(QDateTime(QDate(2024, 1, 1), QTime(2, 0), Qt::UTC));
    // Held as a future instead of through runNow, since it cannot settle until the clock moves.
    const auto save = Future<void>::fromTask(store.save(refreshed));
    clock.advance(5'000);
    runPendingTurns();
    ASSERT_TRUE(save.isSettled());
    EXPECT_EQ(runNow(store.read()), refreshed) << "kept in memory";

    runNow(store.clear()); // the sign-out does not wait for the keyring
    EXPECT_EQ(runNow(store.read()), std::nullopt);

    // The keyring answers new calls first, then the save that waited lands.
    secure->mode = MemorySecureStore::Mode::Normal;
    // Lets whatever the store still has to do reach the answering keyring before the old write is
    // released.
    runPendingTurns();
    // The late write lands after the sign-out. A removal done just once, before this point, would
    // leave the refreshed tokens behind.
    secure->resumeHeld();
    runPendingTurns();
    EXPECT_TRUE(secure->values.isEmpty()) << secure->values.keys().join(u',').toStdString();
    // A new store has no memory copy, so it sees what the keyring holds.
    EXPECT_EQ(runNow(SecureTokenStore(secure, secretServiceUp).read()), std::nullopt) << "the next start is signed out";
}

TEST(PasskeyLoginPreference, TrueOnlyForTheTextTrue)
{
    auto secure = std::make_shared<MemorySecureStore>();
    SecurePasskeyLoginPreference preference(secure);
    EXPECT_FALSE(runNow(preference.read())) << "absent";
    runNow(preference.write(true));
    EXPECT_EQ(secure->values.value(u"passkey_login_preferred"_s), u"true"_s);
    EXPECT_TRUE(runNow(preference.read()));
    runNow(preference.write(false));
    EXPECT_EQ(secure->values.value(u"passkey_login_preferred"_s), u"false"_s);
    EXPECT_FALSE(runNow(preference.read()));
    // The comparison is case-sensitive, so this reads as off.
    secure->values.insert(u"passkey_login_preferred"_s, u"TRUE"_s);
    EXPECT_FALSE(runNow(preference.read()));
    // The stored text is put back to the one that reads as on, so the false below can come only
    // from the failure.
    secure->values.insert(u"passkey_login_preferred"_s, u"true"_s);
    secure->mode = MemorySecureStore::Mode::Fail;
    EXPECT_FALSE(runNow(preference.read())) << "a failing store reads as off";
}

TEST(PasskeyBridge, ThisBuildHasNone)
{
    UnavailablePasskeyBridge bridge;
    EXPECT_FALSE(runNow(bridge.isPlatformAuthenticatorAvailable()));
    // Both ceremonies take the same argument and must refuse in the same way, so member pointers
    // run them through one check.
    for (auto ceremony : {&UnavailablePasskeyBridge::authenticate, &UnavailablePasskeyBridge::registerCredential}) {
        try {
            runNow((bridge.*ceremony)(QJsonObject()));
            ADD_FAILURE() << "the ceremony was not refused";
        } catch (const PasskeyUnavailableException &e) {
            EXPECT_EQ(e.message(), u"no passkey support here"_s);
            EXPECT_EQ(e.toString(), u"PasskeyUnavailableException(no passkey support here)"_s);
        }
    }
    ProviderContainer container;
    // The provider is listened to while the turns run, so that its answer has arrived by the time
    // it is read.
    auto sub = container.listen(passkeyAvailableProvider, [](const AsyncValue<bool> &) {});
    runPendingTurns();
    EXPECT_EQ(container.read(passkeyAvailableProvider).value(), false);
}

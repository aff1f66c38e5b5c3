// The session provider's first state, the claims providers under view-as,
// and the demo flag with and without a preference store.
#include "core/config/configproviders.h"
#include "domain/session/actingas.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/demosession.h"
#include "features/auth/state/authnotifier.h"
#include "features/auth/state/tokenstore.h"

#include "auth/fixedsession.h"
#include "storage/memorysecurestore.h"
#include "session/viewingas.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::FixedSession;

namespace {

// Claims with a single role at one site, so that two sets built with different sites compare as
// different.
FlClaims claimsAt(const QString &site, FlRole role)
{
    FlClaims claims;
    claims.roles.append({site, role});
    return claims;
}

// Fills the user, a fixed expiry and the claims, and leaves the other fields at their defaults.
Authenticated signedInAs(FlClaims claims)
{
    Authenticated session;
    session.sub = u"ana"_s;
    session.expiresAt = QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC);
    session.claims = std::move(claims);
    return session;
}

} // namespace

TEST(AuthProvider, NobodyIsSignedInAtStart)
{
    const auto nothingStored = std::make_shared<SecureTokenStore>(
        std::make_shared<korvo::testing::MemorySecureStore>(), []() -> QCoro::Task<bool> { co_return true; });
    // The pointer is converted to the base type by hand, so that the override has the provider's
    // own value type.
    ProviderContainer container({overrideWithValue(tokenStoreProvider, std::shared_ptr<TokenStore>(nothingStored))});
    auto sub = container.listen(authProvider, [](const AsyncValue<AuthState> &) {});
    // The stored set is read asynchronously, so the provider has its value only after the pending
    // turns have run.
    runPendingTurns();
    const AsyncValue<AuthState> session = container.read(authProvider);
    ASSERT_TRUE(session.hasValue());
    EXPECT_FALSE(session.isLoading());
    EXPECT_EQ(session.value(), AuthState(Unauthenticated{false}));
}

// Steps through view-as with and without claims and records what flClaimsProvider reports each
// time. realClaimsProvider has to stay with the signed-in user until that user signs out.
TEST(ClaimsProviders, TheViewedUsersClaimsWhileViewAsCarriesThem)
{
    const FlClaims own = claimsAt(u"plant-1"_s, FlRole::manager);
    const FlClaims viewed = claimsAt(u"plant-9"_s, FlRole::operatorRole);
    ProviderContainer container(korvo::testing::fixedSession(signedInAs(own)));
    // The listener also receives the value at the time of listening, because of the true at the
    // end, so the record starts with the user's own claims.
    std::vector<std::optional<FlClaims>> seen;
    auto sub = container.listen(
        flClaimsProvider, [&](const std::optional<FlClaims> &claims) { seen.push_back(claims); }, true);
    auto &actingAs = container.read(actingAsProvider.notifier());

    actingAs.adopt(korvo::testing::viewingAs(u"bo"_s, u"Bo"_s, false, std::make_shared<const FlClaims>(viewed)));
    // Run after each change, so that the listener hears of one step before the next replaces it.
    runPendingTurns();
    actingAs.adopt(korvo::testing::viewingAs(u"cy"_s, u"Cy"_s)); // claims not known yet
    runPendingTurns();
    actingAs.adopt(korvo::testing::viewingAs(u"bo"_s, u"Bo"_s, false, std::make_shared<const FlClaims>(viewed)));
    runPendingTurns();
    actingAs.expire();
    runPendingTurns();

    // In order: own at the start, viewed with Bo's claims, own while Cy's are not known, viewed
    // with Bo again, and own once view-as expires.
    const std::vector<std::optional<FlClaims>> expected{own, viewed, own, viewed, own};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(container.read(realClaimsProvider), own);

    // The cast holds because the container was built with fixedSession(). Signing out leaves
    // neither provider any claims, which is an empty optional and not an empty set.
    static_cast<FixedSession &>(container.read(authProvider.notifier())).become(Unauthenticated{true});
    runPendingTurns();
    EXPECT_EQ(container.read(flClaimsProvider), std::nullopt);
    EXPECT_EQ(container.read(realClaimsProvider), std::nullopt);
}

// The viewed user's claims are present but empty. They still replace the user's own in
// flClaimsProvider, so having no roles is not mistaken for claims that are not known yet.
TEST(ClaimsProviders, RealClaimsIgnoreViewAs)
{
    const FlClaims own = claimsAt(u"plant-1"_s, FlRole::clientAdmin);
    ProviderContainer container(korvo::testing::fixedSession(signedInAs(own)));
    container.read(actingAsProvider.notifier())
        .adopt(korvo::testing::viewingAs(u"bo"_s, u"Bo"_s, false, std::make_shared<const FlClaims>()));
    EXPECT_EQ(container.read(realClaimsProvider), own);
    EXPECT_EQ(container.read(flClaimsProvider), FlClaims());
}

// Each block builds its own container and so stands for one run of the app. The first two share a
// store, the third has none.
TEST(DemoSession, StoredOnlyWhileOnAndInMemoryWithoutAStore)
{
    // Declared before the store, so the directory with the preference file outlives it.
    QTemporaryDir dir;
    const auto store = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
    {
        ProviderContainer container({overrideWithValue(preferencesProvider, store)});
        auto sub = container.listen(demoSessionProvider, [](bool) {});
        EXPECT_FALSE(container.read(demoSessionProvider));
        container.read(demoSessionProvider.notifier()).set(true);
        EXPECT_TRUE(container.read(demoSessionProvider));
        EXPECT_EQ(store->getBool(u"demo_session"_s), true);
    }
    {
        // A new container has no memory of the first one, so the flag can come only from the
        // shared store.
        ProviderContainer restarted({overrideWithValue(preferencesProvider, store)});
        auto sub = restarted.listen(demoSessionProvider, [](bool) {});
        EXPECT_TRUE(restarted.read(demoSessionProvider)) << "survives a restart";
        restarted.read(demoSessionProvider.notifier()).set(false);
        EXPECT_FALSE(restarted.read(demoSessionProvider));
        EXPECT_FALSE(store->contains(u"demo_session"_s)) << "false removes the key";
    }
    {
        // Without an override for the preferences, the flag can still be set, but it lives in this
        // container alone.
        ProviderContainer noStore;
        auto sub = noStore.listen(demoSessionProvider, [](bool) {});
        EXPECT_FALSE(noStore.read(demoSessionProvider));
        noStore.read(demoSessionProvider.notifier()).set(true);
        EXPECT_TRUE(noStore.read(demoSessionProvider)) << "kept for the run";
    }
}

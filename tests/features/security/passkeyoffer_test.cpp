// The checks before the passkey set-up offer after a sign-in.
#include "securityfixture.h"

#include "auth/sessionfixture.h"

#include "features/security/state/passkeyoffer.h"
#include "session/viewingas.h"

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Adds a sign-in through AuthNotifier to the loopback backend of SecurityFixture. A test calls
// signIn() to build the container and open a session, then wanted() runs the check, and the
// server's request log shows whether the backend was asked. The preferences and the server are
// members, so what one container writes or sends is still there after the next signIn().
class PasskeyOfferTest : public SecurityFixture {
protected:
    std::vector<Override> overrides() override
    {
        std::vector<Override> all = SecurityFixture::overrides();
        all.push_back(overrideWithValue(authServiceProvider, std::shared_ptr<AuthService>(service)));
        all.push_back(overrideWithValue(bffClientProvider, std::shared_ptr<BffClient>(bff)));
        all.push_back(overrideWithValue(tokenStoreProvider, std::shared_ptr<TokenStore>(tokenStore)));
        all.push_back(overrideWithValue(preferencesProvider, preferences));
        all.push_back(overrideWithValue(connectivityProvider, std::shared_ptr<ConnectivityService>(connectivity)));
        for (Override &session : sessionOverrides())
            all.push_back(std::move(session));
        return all;
    }

    // The container, a session kept by a view, signed in by password (or else through the browser).
    void signIn(bool byPassword = true)
    {
        // Each call replaces the container but keeps the fakes, so a second signIn() acts like a
        // new run of the app on the same device.
        container = std::make_unique<ProviderContainer>(overrides());
        session = container->listen(authProvider, [](const AsyncValue<AuthState> &) {});
        // A raw pointer into the container, good only while that container lives. Each signIn()
        // sets it anew.
        auth = &container->read(authProvider.notifier());
        const QDateTime expiry = QDateTime::currentDateTimeUtc().addSecs(3600);
        if (byPassword) {
            // The handler stays in the service after signIn() returns, so it captures the expiry
            // by value.
            service->onLogin = [expiry](const QString &, const QString &) -> PasswordLoginResult {
                return PasswordLoginSuccess{tokensFor(u"pw"_s, expiry)};
            };
            runTask(auth->loginWithPassword(u"ana@example.com"_s, u"pw"_s));
            // A failed ASSERT leaves only signIn(), not the test that called it, and then the
            // listener on the shown flag is never set.
            ASSERT_EQ(auth->lastSignInMethod(), SignInMethod::password);
        } else {
            service->onIdp = [expiry] { return tokensFor(u"idp"_s, expiry); };
            runTask(auth->loginWithIdp(u"Okta"_s, QString()));
            ASSERT_EQ(auth->lastSignInMethod(), SignInMethod::idp);
        }
        // Held like the session listener. TearDown() drops both before the base disposes the
        // container.
        shown = container->listen(passkeyOfferShownProvider, [](bool) {});
    }
    bool wanted() { return runTask(passkeyOfferWanted(*container)); }
    bool offerShown() { return container->read(passkeyOfferShownProvider); }

    // Tests also call this in mid-test to end a run, and the framework calls it again at the end,
    // so it must stay repeatable and leave the fakes ready for another signIn().
    void TearDown() override
    {
        shown = Subscription();
        session = Subscription();
        SecurityFixture::TearDown();
    }

    // Declared before the preferences, because their initialiser takes its file path from this
    // directory.
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> preferences = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
    std::shared_ptr<FakeAuthService> service = std::make_shared<FakeAuthService>();
    std::shared_ptr<FakeBffClient> bff = std::make_shared<FakeBffClient>();
    std::shared_ptr<SecureTokenStore> tokenStore =
        std::make_shared<SecureTokenStore>(std::make_shared<MemorySecureStore>(), secretServiceUp);
    std::shared_ptr<FakeConnectivityService> connectivity = std::make_shared<FakeConnectivityService>();
    AuthNotifier *auth = nullptr;
    Subscription session;
    Subscription shown;
    RecordingReporter reporter;
};

} // namespace

TEST_F(PasskeyOfferTest, APasswordSignInOnAnAccountWithoutPasskeysIsOffered)
{
    signIn();
    // The default answer is an empty object, so the account has no passkeys and a single read
    // settles it.
    EXPECT_TRUE(wanted());
    EXPECT_EQ(reads(), 1);
    EXPECT_FALSE(offerShown()) << "the dialog marks it";
}

TEST_F(PasskeyOfferTest, OnlyAPasswordSignInLeadsToTheOffer)
{
    container = std::make_unique<ProviderContainer>(overrides());
    session = container->listen(authProvider, [](const AsyncValue<AuthState> &) {});
    // The check must see the settled session, not one that is still being restored.
    ASSERT_TRUE(waitUntil([this] { return !container->read(authProvider).isLoading(); },
                          u"!container->read(authProvider).isLoading()"_s));
    EXPECT_FALSE(wanted()) << "a restored session";

    signIn(false);
    EXPECT_FALSE(wanted());
    // The log is not cleared between the two halves, so this covers the restored session and the
    // browser sign-in together: both are refused before the overview is read.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(PasskeyOfferTest, RefusedWhenShownInTheDemoOrWhileViewingAs)
{
    // Each row puts one obstacle in the way of a password sign-in that would otherwise be offered
    // a passkey.
    const QList<std::pair<const char *, std::function<void(ProviderContainer &)>>> refusals{
        {"shown", [](ProviderContainer &c) { c.read(passkeyOfferShownProvider.notifier()).isShown(); }},
        {"demo", [](ProviderContainer &c) { c.read(demoSessionProvider.notifier()).set(true); }},
        {"viewing as",
         [](ProviderContainer &c) {
             c.read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s, true));
         }},
    };
    for (const auto &[name, refuse] : refusals) {
        SCOPED_TRACE(name);
        // The preferences outlive the container. Without this, the mark left by the "shown" row
        // could refuse the later rows and hide whether their own obstacle works.
        preferences->remove(u"passkey_offer_shown"_s);
        signIn();
        const auto demo = container->listen(demoSessionProvider, [](bool) {});
        refuse(*container);
        EXPECT_FALSE(wanted());
        EXPECT_TRUE(server.requests().isEmpty());
        // Ends this row's session, so that the demo flag or the view-as state does not reach the
        // next row's container.
        TearDown();
    }
}

TEST_F(PasskeyOfferTest, WithoutAnAuthenticatorNothingIsAskedOrRecorded)
{
    bridge->available = false;
    signIn();
    EXPECT_FALSE(wanted());
    // No request means the authenticator is checked before the overview is read.
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(offerShown());
    EXPECT_FALSE(preferences->contains(u"passkey_offer_shown"_s));
}

TEST_F(PasskeyOfferTest, AnAccountWithAPasskeyMarksTheOfferShownForGood)
{
    // One passkey in the answer is enough to refuse, and the check itself then marks the offer, in
    // the provider and in the preferences.
    overviewBody = R"({"passkeys":[{"id":"pk-1"}]})";
    signIn();
    EXPECT_FALSE(wanted());
    EXPECT_TRUE(offerShown());
    EXPECT_EQ(preferences->getBool(u"passkey_offer_shown"_s), true);

    // The next run reads it back and never asks again.
    TearDown();
    signIn();
    EXPECT_TRUE(offerShown());
    EXPECT_FALSE(wanted());
    // The log spans both runs, so the one read is that of the first run and the second was refused
    // from the stored mark alone.
    EXPECT_EQ(reads(), 1);
}

TEST_F(PasskeyOfferTest, AFailedReadIsReportedAndRefusesWithoutMarking)
{
    // The fixture's client has no retries, so this status reaches the check after one request.
    overviewStatus = 503;
    signIn();
    EXPECT_FALSE(wanted());
    EXPECT_EQ(reporter.contexts(), QStringList{u"passkey offer"_s});
    EXPECT_FALSE(offerShown());

    overviewStatus = 200;
    // This runs in the same container, so the earlier failure was not kept as an answer: the
    // overview is read again.
    EXPECT_TRUE(wanted()) << "offered again after a later sign-in";
}

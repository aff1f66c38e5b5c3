// The offer of passkey set-up after a sign-in: only a password sign-in on a
// device with a passkey authenticator leads to it, once per install; this
// build has none, so it never shows and records nothing.
#include "enrollmentfixture.h"
#include "auth/sessionfixture.h"

#include "features/security/ui/enrollment/maybeofferpasskeysignin.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Signs in through the real auth provider by each method, against fake services, then calls
// maybeOfferPasskeySignIn() and looks at its answer, the recorded questions and the stored mark.
// signIn() builds a new container each time, so a test that signs in again must first drop the
// subscription and dispose the old one. The answer is true when the question was shown, whatever
// the user replied. The mark is kept in the container and in prefs.ini, and markedShown() wants
// both.
class PasskeyOffer : public EnrollmentFixture {
protected:
    void signIn(SignInMethod method)
    {
        // Valid for an hour, so the tokens do not expire while a test runs.
        const AuthTokens tokens = tokensFor(u"t"_s, QDateTime::currentDateTimeUtc().addSecs(3600));
        // A restored session is read from the store while the provider loads, so the tokens must
        // be there before start().
        if (method == SignInMethod::restored)
            runTask(tokenStore->save(tokens));
        std::vector<Override> overrides{
            overrideWithValue(authServiceProvider, std::shared_ptr<AuthService>(service)),
            overrideWithValue(bffClientProvider, std::shared_ptr<BffClient>(bff)),
            overrideWithValue(tokenStoreProvider, std::shared_ptr<TokenStore>(tokenStore)),
            overrideWithValue(connectivityProvider, std::shared_ptr<ConnectivityService>(connectivity)),
        };
        // Inside this loop "session" is an override and hides the subscription member of the same
        // name.
        for (Override &session : sessionOverrides())
            overrides.push_back(std::move(session));
        start(std::move(overrides));
        // Kept in a member so that the provider is still listened to after signIn() returns.
        session = container->listen(authProvider, [](const AsyncValue<AuthState> &) {});
        // Loading must end before a method is tried; for a restored session this is the whole
        // sign-in.
        waitFor([this] { return !container->read(authProvider).isLoading(); });
        AuthNotifier &auth = container->read(authProvider.notifier());
        switch (method) {
        case SignInMethod::restored:
            break;
        case SignInMethod::password:
            // The tokens are captured by value because the handler stays in the fake after this
            // method returns.
            service->onLogin = [tokens](const QString &, const QString &) -> PasswordLoginResult {
                return PasswordLoginSuccess{tokens};
            };
            runTask(auth.loginWithPassword(u"ana@example.com"_s, u"pw"_s));
            break;
        case SignInMethod::idp:
            service->onIdp = [tokens] { return tokens; };
            runTask(auth.loginWithIdp(u"Acme"_s, u"ana@acme.com"_s));
            break;
        case SignInMethod::passkey:
            bff->passkeyAnswers = {PasskeyLoginTokens{tokens}};
            runTask(auth.loginWithPasskey());
            break;
        }
        ASSERT_TRUE(isAuthenticated(container->read(authProvider).value()));
        // Makes sure the wanted method was recorded, so that a missing offer later cannot come
        // from a sign-in of the wrong kind.
        ASSERT_EQ(auth.lastSignInMethod(), method);
    }
    [[nodiscard]] bool markedShown() const
    {
        // The file is opened afresh, so the mark must really have been written. A missing key
        // gives an empty optional, which is not equal to true.
        return container->read(passkeyOfferShownProvider)
            && PreferenceStore(dir.filePath(u"prefs.ini"_s)).getBool(u"passkey_offer_shown"_s) == true;
    }
    void TearDown() override
    {
        // The subscription ends before the base class takes down the container it listens to.
        session = Subscription();
        EnrollmentFixture::TearDown();
    }

    std::shared_ptr<FakeAuthService> service = std::make_shared<FakeAuthService>();
    std::shared_ptr<FakeBffClient> bff = std::make_shared<FakeBffClient>();
    std::shared_ptr<SecureTokenStore> tokenStore =
        std::make_shared<SecureTokenStore>(std::make_shared<MemorySecureStore>(), secretServiceUp);
    std::shared_ptr<FakeConnectivityService> connectivity = std::make_shared<FakeConnectivityService>();
    Subscription session;
    QQuickWindow window;
    // Declared after the window it sits in, so it is destroyed first. The window is never shown;
    // the offer only needs an item to be given.
    QQuickItem view{window.contentItem()};
};

TEST_F(PasskeyOffer, OnlyAPasswordSignInOffersItAndOnlyOnce)
{
    for (const SignInMethod method : {SignInMethod::restored, SignInMethod::idp, SignInMethod::passkey}) {
        SCOPED_TRACE(toString(method).toStdString());
        signIn(method);
        EXPECT_FALSE(runTask(maybeOfferPasskeySignIn(*container, &view)));
        EXPECT_FALSE(markedShown());
        // The order matters: listening ends, then the container goes, and the next signIn() starts
        // a new one.
        session = Subscription();
        container->dispose();
    }
    // Checked after the loop, so it covers all three methods: no question, and not even a read of
    // the security overview.
    EXPECT_TRUE(recorded.confirms.isEmpty());
    EXPECT_TRUE(sent("GET", u"/me/security"_s).isEmpty());

    signIn(SignInMethod::password);
    // Without a view to show it over, nothing is offered or recorded.
    EXPECT_FALSE(runTask(maybeOfferPasskeySignIn(*container, nullptr)));
    // As nothing was marked, the next call with a view can still make the offer.
    EXPECT_FALSE(markedShown());

    EXPECT_TRUE(runTask(maybeOfferPasskeySignIn(*container, &view)));
    ASSERT_EQ(recorded.confirms.size(), 1);
    EXPECT_EQ(recorded.confirms.at(0).title, u"Use Windows Hello next time?"_s);
    EXPECT_EQ(recorded.confirms.at(0).message,
              u"Sign in with Windows Hello instead of typing your password, and use it to verify plant commands. "
              u"You can change this in Settings."_s);
    EXPECT_EQ(recorded.confirms.at(0).confirmLabel, u"Set up"_s);
    EXPECT_EQ(recorded.enrollments, QList<bool>{true}); // straight to the passkey step
    EXPECT_TRUE(markedShown());

    // Same session and same view as before; only the mark set by the first offer turns the answer
    // to false.
    EXPECT_FALSE(runTask(maybeOfferPasskeySignIn(*container, &view)));
    EXPECT_EQ(recorded.confirms.size(), 1);
}

TEST_F(PasskeyOffer, DeclinedOfferOpensNoSetUp)
{
    recorded.confirmAnswer = false;
    signIn(SignInMethod::password);
    // True although the user declines below: the answer tells that the question was asked.
    EXPECT_TRUE(runTask(maybeOfferPasskeySignIn(*container, &view)));
    EXPECT_EQ(recorded.confirms.size(), 1);
    EXPECT_TRUE(recorded.enrollments.isEmpty());
    // A refusal counts as shown, so the user is not asked again.
    EXPECT_TRUE(markedShown());
}

TEST_F(PasskeyOffer, ThisBuildNeverOffersAndRecordsNothing)
{
    // Replaced before signIn(), which builds the container.
    platformBridge = std::make_shared<UnavailablePasskeyBridge>();
    signIn(SignInMethod::password);
    EXPECT_FALSE(runTask(maybeOfferPasskeySignIn(*container, &view)));
    EXPECT_TRUE(recorded.confirms.isEmpty());
    EXPECT_FALSE(markedShown());
    // Stricter than markedShown(): even a stored false would fail here, as the key must be absent.
    EXPECT_FALSE(PreferenceStore(dir.filePath(u"prefs.ini"_s)).getBool(u"passkey_offer_shown"_s).has_value());
    EXPECT_TRUE(sent("GET", u"/me/security"_s).isEmpty());
}

} // namespace

// The beta-access screen inside the running app, with the real session
// notifier and the app's router: a recorded denial holds the user on it,
// "Open Fernlo Korvo" opens the first denial's address (or says it could
// not), and "Sign out" is busy until the user is signed out and the router
// has left for "/login".
#include "shell/signedinapp.h"

#include "auth/sessionfixture.h"
#include "domain/session/betaaccessdenial.h"
#include "features/auth/state/authnotifier.h"
#include "features/auth/state/tokenstore.h"
#include "features/beta_access/state/betaaccessscreen.h"
#include "features/beta_access/ui/registerbetaaccess.h"
#include "features/shell/state/approuterprovider.h"
#include "qml/qmlfixture.h"
#include "routing/approuter.h"
#include "routing/ui/routerview.h"
#include "settle/settle.h"
#include "storage/memorysecurestore.h"
#include "ui/viewmodel/containerscope.h"

#include <gtest/gtest.h>

#include <QQuickItem>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Stands in for the platform's way of opening an address. The fixture and the provider override
// share one instance, so a test can change the outcome between clicks and read back what was asked
// for.
struct Opener {
    bool answer = true;
    bool fail = false;
    QList<QUrl> opened;
};

// Both parameters are taken by value, so the coroutine owns them for as long as it runs. The
// address is recorded before the throw, so a failed attempt counts as well, and the exception
// reaches whoever awaits the task.
QCoro::Task<bool> openWith(std::shared_ptr<Opener> opener, QUrl url)
{
    opener->opened << url;
    if (opener->fail)
        throw std::runtime_error("no handler");
    co_return opener->answer;
}

// Only the edges are replaced: the auth service, the storage beneath the token store and the
// opener. The opener and the store are declared before the app because its initializer uses them,
// and the QML engine comes last so that it is destroyed first.
class BetaAccessScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The feature is registered before the router is first read and before the app's QML
        // loads.
        registerBetaAccess(*app.registries);
        attachContainer(&qml.engine, app.container.get());
        router = app.container->read(appRouterProvider);
        routing::RouterView::attachRouter(&qml.engine, router.get());
        qml.settler = [this] { settle(); };
        ASSERT_TRUE(qml.show(QUrl(u"qrc:/qt/qml/Korvo/App/qml/KorvoApp.qml"_s), QSize(700, 800)));
        settle();
    }
    void TearDown() override
    {
        // The window is taken down while the container and router are still attached, since its
        // items may use both until they are gone.
        qml.clear();
        (void)korvo::testing::settleUntilQuiet();
        attachContainer(&qml.engine, nullptr);
        routing::RouterView::attachRouter(&qml.engine, nullptr);
    }
    // The first pass lets a navigation begin, the clock step then ends its transition, and the
    // last pass handles what that end sets off. Without the step the virtual clock would stand
    // still.
    void settle()
    {
        (void)korvo::testing::settleUntilQuiet();
        app.clock.advance(1000); // route transitions end
        (void)korvo::testing::settleUntilQuiet();
    }
    // Records a denial directly in its notifier, without a backend answer. The address is the one
    // the open button is to use.
    void deny(const QString &address)
    {
        app.container->read(betaAccessDenialProvider.notifier()).deny(BetaAccessDenial{u"No beta"_s, address});
        settle();
    }
    [[nodiscard]] QQuickItem *shown(const QString &name) const { return qml.visibleItem(name); }
    // Empty when no snack bar is shown.
    [[nodiscard]] QString snackText() const
    {
        QQuickItem *item = shown(u"korvo-snackbar-text"_s);
        return item ? item->property("text").toString() : QString();
    }

    std::shared_ptr<Opener> opener = std::make_shared<Opener>();
    std::shared_ptr<korvo::testing::MemorySecureStore> secure = std::make_shared<korvo::testing::MemorySecureStore>();
    korvo::testing::SignedInApp app{
        korvo::testing::signedInWith({{u"plant-a"_s, FlRole::manager}}),
        {},
        {},
        {
            overrideWithValue(authServiceProvider,
                              std::shared_ptr<AuthService>(std::make_shared<korvo::testing::FakeAuthService>())),
            overrideWithValue(tokenStoreProvider, std::shared_ptr<TokenStore>(std::make_shared<SecureTokenStore>(
                                                      secure, korvo::testing::secretServiceUp))),
            overrideWithValue(betaAccessOpenProvider,
                              BetaAccessOpener([o = opener](QUrl url) { return openWith(o, std::move(url)); })),
        }};
    // Keeps the router alive while the engine holds the raw pointer given to it in SetUp.
    std::shared_ptr<routing::AppRouter> router;
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
};

} // namespace

TEST_F(BetaAccessScreenTest, ADenialHoldsTheUserAndOpenOpensTheFirstAddress)
{
    router->go(u"/"_s);
    settle();
    deny(u"https://web.fernlo.example/start"_s);
    // A second denial with another address must not replace the one already recorded.
    deny(u"https://other.fernlo.example/"_s);
    EXPECT_EQ(router->location(), u"/beta-access"_s);
    ASSERT_TRUE(shown(u"beta-access-screen"_s));
    EXPECT_EQ(shown(u"beta-access-heading"_s)->property("text").toString(), u"Beta access needed"_s);
    EXPECT_EQ(shown(u"beta-access-body"_s)->property("text").toString(),
              u"Your account doesn't have access to the Fernlo Korvo beta, but you can keep using Fernlo Korvo."_s);
    router->go(u"/settings"_s);
    settle();
    EXPECT_EQ(router->location(), u"/beta-access"_s) << "held while the denial stands";

    qml.click(u"beta-access-open"_s);
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(opener->opened.first(), QUrl(u"https://web.fernlo.example/start"_s)) << "the first denial wins";
    EXPECT_FALSE(shown(u"korvo-snackbar-text"_s));
    EXPECT_EQ(router->location(), u"/beta-access"_s) << "the app stays where it is";

    // This time the opener finishes normally but reports false, which has to be told just like an
    // exception.
    opener->answer = false;
    qml.click(u"beta-access-open"_s);
    EXPECT_EQ(snackText(), u"Couldn't open Fernlo Korvo."_s);
}

TEST_F(BetaAccessScreenTest, AFailingOpenerEndsInTheSnackBar)
{
    deny(u"https://web.fernlo.example/"_s);
    opener->fail = true;
    qml.click(u"beta-access-open"_s);
    EXPECT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(snackText(), u"Couldn't open Fernlo Korvo."_s);
}

TEST_F(BetaAccessScreenTest, SignOutIsBusyThenLeavesForTheSignInScreen)
{
    deny(u"https://web.fernlo.example/"_s);
    ASSERT_TRUE(shown(u"beta-access-sign-out"_s));

    // The stored tokens are cleared slowly: the button shows the sign-out running.
    secure->mode = korvo::testing::MemorySecureStore::Mode::Hold;
    qml.click(u"beta-access-sign-out"_s);
    QQuickItem *button = shown(u"beta-access-sign-out"_s);
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->property("busy").toBool());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(router->location(), u"/beta-access"_s);

    // Normal mode comes back before the held call resumes, so that later calls to the store aren't
    // held in turn.
    secure->mode = korvo::testing::MemorySecureStore::Mode::Normal;
    secure->resumeHeld();
    settle();
    const AsyncValue<AuthState> session = app.container->read(authProvider);
    ASSERT_TRUE(session.hasValue());
    EXPECT_FALSE(isAuthenticated(session.value()));
    // The denial has to go with the session, as it would otherwise keep the router on
    // "/beta-access".
    EXPECT_FALSE(app.container->read(betaAccessDenialProvider));
    EXPECT_EQ(router->location(), u"/login"_s);
    EXPECT_FALSE(shown(u"beta-access-screen"_s));

    router->go(u"/beta-access"_s);
    settle();
    EXPECT_EQ(router->location(), u"/login"_s) << "no denial: away to sign in";
}

// The user is still signed in here, so the router leads to "/"; the same address after a sign-out
// leads to "/login".
TEST_F(BetaAccessScreenTest, WithoutADenialTheAddressLeadsHome)
{
    router->go(u"/beta-access"_s);
    settle();
    EXPECT_EQ(router->location(), u"/"_s);
    EXPECT_FALSE(shown(u"beta-access-screen"_s));
}

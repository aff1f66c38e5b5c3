// The account, appearance, help and about sections inside the running app,
// signed in as a super admin who is a client admin at one site: the hub at
// three widths (pictures), the account header on the hub, in the index and
// on its page, the account actions, Help in a demo session, and links the
// desktop cannot open.
#include "shell/signedinapp.h"

#include "core/config/appconfig.h"
#include "core/config/configproviders.h"
#include "core/kernel/clockprovider.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "domain/session/demosession.h"
#include "domain/session/sessionstate.h"
#include "features/admin/state/accountsection.h"
#include "features/admin/ui/registeradminsettings.h"
#include "features/field_report/state/helpsection.h"
#include "features/field_report/ui/registerhelpsettings.h"
#include "features/settings/state/reducemotion.h"
#include "features/settings/ui/registersettings.h"
#include "features/shell/state/approuterprovider.h"
#include "http/spin.h"
#include "qml/qmlfixture.h"
#include "routing/approuter.h"
#include "routing/ui/routerview.h"
#include "settle/settle.h"
#include "ui/links/linklauncher.h"
#include "ui/viewmodel/containerscope.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// The test launcher opens only the terms address, so the support and privacy links take the
// failure path. FixedConfig receives these as privacy, terms, support, which is not the order
// declared here.
const QString kGeneralSupportUrl = u"https://fernlo.example/support"_s;
const QString kGeneralPrivacyUrl = u"https://fernlo.example/privacy"_s;
const QString kGeneralTermsUrl = u"https://fernlo.example/terms"_s;

// What the section's actions and links were asked to do.
struct GeneralSectionsCalls {
    // The replaced openers below only raise these counts and return, so a count of 1 means that
    // one tap on a row reached its flow once.
    int deletions = 0;
    int reports = 0;
    int reportLists = 0;
    // An address is added before the launcher answers, so refused links are listed too, in the
    // order they were tapped.
    QList<QUrl> launched;
};

// Runs the real app window over a container whose network client, config, link launcher and flows
// are replaced. The order of the members matters: calls and server come before app, because app's
// initialisers copy the one and read the address of the other. Since qml comes after app, it is
// destroyed first, while the container still exists.
class GeneralSectionsUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerSettings(*app.registries);
        registerAdminSettings(*app.registries);
        registerHelpSettings(*app.registries);
        app.container->read(reduceMotionProvider.notifier()).isEnabled(true);
        // The container and the router are attached before the first open(), so the app's QML
        // finds both on its engine when it loads.
        attachContainer(&qml.engine, app.container.get());
        router = app.container->read(appRouterProvider);
        routing::RouterView::attachRouter(&qml.engine, router.get());
        // The fixture settles through this test's settle(), which also moves the app's clock. The
        // lambda may hold this because qml is itself a member.
        qml.settler = [this] { settle(); };
    }
    void TearDown() override
    {
        // The views go first, while the container and router are still attached, and the settle
        // lets work they started run out. Detaching earlier would leave live items without the
        // objects they read.
        qml.clear();
        settle();
        attachContainer(&qml.engine, nullptr);
        routing::RouterView::attachRouter(&qml.engine, nullptr);
    }

    // Static because it runs from a member initialiser, before the rest of the fixture exists. The
    // server must listen before app is built, since app reads its base URL.
    static std::shared_ptr<FakeHttpServer> backend()
    {
        auto server = std::make_shared<FakeHttpServer>();
        server->listen();
        // The slug is the same as the one in the signed-in role, which is how the header can show
        // "North Basin" as the name of the person's site.
        server->on("GET", u"/clients"_s, [](const RecordedRequest &) {
            return ScriptedResponse{200, {}, R"({"clients": [{"slug": "north-basin", "name": "North Basin"}]})"};
        });
        return server;
    }

    // The first pass finishes what is already pending, the clock then moves by 1000 ms so that
    // timers due by then fire, and the second pass finishes what those timers started. Each call
    // costs one second of app time.
    void settle()
    {
        (void)settleUntilQuiet();
        app.clock.advance(1000); // route transitions end
        (void)settleUntilQuiet();
    }
    // Loads the app again only when the width differs from the last one, so a new height with the
    // same width has no effect. A failed ASSERT here leaves only this helper, and the test itself
    // goes on.
    void open(const QString &path, int width, int height = 1000)
    {
        if (shownWidth != width) {
            ASSERT_TRUE(qml.show(QUrl(u"qrc:/qt/qml/Korvo/App/qml/KorvoApp.qml"_s), QSize(width, height)));
            shownWidth = width;
        }
        // Going to the hub first replaces whatever was open, so a section pushed afterwards has
        // the settings page beneath it whichever test step came before.
        router->go(u"/settings"_s);
        if (path != u"/settings"_s)
            router->push(path);
        settle();
        qml.drawn();
    }
    [[nodiscard]] QQuickItem *shown(const QString &name) const { return qml.visibleItem(name); }
    // The visible item row of the page titled `title`, or null.
    [[nodiscard]] QQuickItem *row(const QString &title) const { return rowIn(qml.shown(), title); }
    // Searches depth first and returns the first row whose title matches exactly. Both the object
    // name and the title must fit, because the rows share one object name.
    static QQuickItem *rowIn(QQuickItem *root, const QString &title)
    {
        // An item under a hidden parent counts as hidden in Qt Quick, so the whole branch can be
        // dropped here. Rows on a page that is covered and hidden are therefore not found.
        if (!root || !root->isVisible())
            return nullptr;
        if (root->objectName() == u"settings-item-row"_s && root->property("title").toString() == title)
            return root;
        for (QQuickItem *child : root->childItems()) {
            if (QQuickItem *found = rowIn(child, title))
                return found;
        }
        return nullptr;
    }
    // Gives an empty string when no header is visible, so a comparison fails with a readable
    // message and spinUntil can keep asking while the page loads.
    [[nodiscard]] QString header(const char *what) const
    {
        QQuickItem *item = shown(u"account-identity-header"_s);
        return item ? item->property(what).toString() : QString();
    }
    // Reads at most two pills in index order and leaves out those not visible. With only the first
    // one shown the list has one entry, which lets a test check that the second is absent.
    [[nodiscard]] QStringList pills() const
    {
        QStringList labels;
        for (const QString &name : {u"account-pill-0"_s, u"account-pill-1"_s}) {
            if (QQuickItem *pill = shown(name))
                labels.append(pill->property("label").toString());
        }
        return labels;
    }
    // Empty means that no snackbar is visible, which the about test uses to show that a link
    // opened without complaint.
    [[nodiscard]] QString snack() const
    {
        QQuickItem *text = shown(u"korvo-snackbar-text"_s);
        return text ? text->property("text").toString() : QString();
    }

    std::shared_ptr<GeneralSectionsCalls> calls = std::make_shared<GeneralSectionsCalls>();
    std::shared_ptr<FakeHttpServer> server = backend();
    SignedInApp app{
        signedInWith({{u"north-basin"_s, FlRole::clientAdmin}}, true),
        {},
        {},
        {overrideWith(tolvanHttpProvider,
                      [url = server->baseUrl().toString()](Ref &ref) {
                          // The client's timers come from the container's clock, so its timeouts
                          // follow the time that settle() advances and not the time on the wall.
                          const TimeServices time = ref.watch(clockProvider);
                          return holdingTime(HttpClient::create(url, {5'000, 5'000, 5'000}, {}, *time.timers), time);
                      }),
         overrideWithValue(appConfigProvider,
                           std::shared_ptr<const AppConfig>(std::make_shared<FixedConfig>(
                               u"https://api.test"_s, kGeneralPrivacyUrl, kGeneralTermsUrl, kGeneralSupportUrl))),
         overrideWithValue(settingsLinkLauncherProvider,
                           LinkLauncher([calls = calls](QUrl url) -> QCoro::Task<bool> {
                               // Recorded before the result is decided, so a link that fails to
                               // open still shows up in the list.
                               calls->launched.append(url);
                               co_return url.toString() == kGeneralTermsUrl; // only the terms open
                           })),
         overrideWithValue(accountDeletionOpenerProvider,
                           AccountDeletionOpener([calls = calls](QObject *, ProviderContainer &) -> QCoro::Task<> {
                               ++calls->deletions;
                               co_return;
                           })),
         overrideWithValue(helpFlowsProvider,
                           HelpFlows{[calls = calls](QObject *, ProviderContainer &) -> QCoro::Task<> {
                                         // HelpFlows is filled by position: the first function
                                         // files a report and the second, which takes no
                                         // container, lists the reports.
                                         ++calls->reports;
                                         co_return;
                                     },
                                     [calls = calls](QObject *) -> QCoro::Task<> {
                                         ++calls->reportLists;
                                         co_return;
                                     }})}};
    QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    std::shared_ptr<routing::AppRouter> router;
    // Zero equals no width a test asks for, so the first open() always loads the app.
    int shownWidth = 0;
};

} // namespace

// Below 904 the hub: the account card with the address, the site, the role
// and a chevron, the appearance card inline; from 904 the index (the site
// over the address, no card) beside the appearance section.
TEST_F(GeneralSectionsUi, TheHubAtThreeWidths)
{
    // A zero-width space is invisible but still counts in a comparison, so the expected index
    // subtitle has to contain it.
    const QString zwsp = QString(QChar(0x200B));
    // With the limit at 904, 599 takes the hub branch below, while 1000 and 1600 take the index
    // branch.
    for (const int width : {599, 1000, 1600}) {
        SCOPED_TRACE(width);
        open(u"/settings"_s, width);
        // The site's name arrives from the backend after the page is up. The hub has it as the
        // subtitle and the index as the title, so the wait accepts either.
        ASSERT_TRUE(spinUntil([&] {
            settle();
            return header("subtitle") == u"North Basin"_s || header("title") == u"North Basin"_s;
        }));
        // Checked for every width: the hub draws this card inline, and the index has it in the
        // section beside it.
        ASSERT_TRUE(shown(u"appearance-card"_s));
        ASSERT_TRUE(shown(u"account-identity-block"_s));
        if (width < 904) {
            EXPECT_TRUE(shown(u"settings-hub"_s));
            EXPECT_EQ(header("title"), u"tester@example.com"_s);
            EXPECT_EQ(header("subtitle"), u"North Basin"_s);
            EXPECT_TRUE(shown(u"korvo-identity-header-chevron"_s));
            EXPECT_EQ(pills(), QStringList{u"Client admin"_s}) << "no super admin on the hub";
            EXPECT_TRUE(shown(u"settings-row-about"_s));
            EXPECT_TRUE(shown(u"settings-row-help"_s));
            EXPECT_FALSE(shown(u"settings-row-appearance"_s)) << "the quick section is drawn inline";
        } else {
            EXPECT_TRUE(shown(u"settings-index"_s));
            EXPECT_EQ(header("title"), u"North Basin"_s);
            // The invisible space sits between "tester" and the at sign, where it allows a long
            // address to break. The plain address would not compare equal.
            EXPECT_EQ(header("subtitle"), u"tester"_s + zwsp + u"@example.com"_s);
            EXPECT_TRUE(shown(u"account-identity-header"_s)->property("inset").toBool());
            EXPECT_TRUE(shown(u"settings-row-appearance"_s)) << "the index lists the quick section";
            EXPECT_EQ(shown(u"settings-row-appearance"_s)->property("value").toString(), u"Dark"_s);
        }
        qml.picture(u"general-sections"_s, u"hub-%1"_s.arg(width));
    }
}

TEST_F(GeneralSectionsUi, TheAccountPageShowsSuperAdminAndRunsItsActions)
{
    // 800 is below 904, so this is the hub, where the header is a card that can be tapped.
    open(u"/settings"_s, 800);
    ASSERT_TRUE(spinUntil([&] {
        settle();
        return header("subtitle") == u"North Basin"_s;
    }));
    // The hub's card opens the account page.
    qml.click(shown(u"account-identity-header"_s));
    EXPECT_EQ(router->location(), u"/settings/account"_s);
    settle();
    // The inner parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(pills(), (QStringList{u"Client admin"_s, u"Super admin"_s}));
    EXPECT_FALSE(shown(u"korvo-identity-header-chevron"_s)) << "the page's header does not open anything";
    EXPECT_EQ(header("semanticLabel"),
              u"Signed in as tester@example.com, Client admin, at North Basin, super admin"_s);
    qml.picture(u"general-sections"_s, u"account-page"_s);

    QQuickItem *remove = row(u"Delete account"_s);
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->property("subtitle").toString(), u"We will ask you to confirm first"_s);
    EXPECT_EQ(remove->property("leadingIcon").toInt(), 0xE18E);
    qml.click(remove);
    settle();
    // The replaced opener deletes nothing, so the account is still signed in and the sign-out row
    // can be tried next.
    EXPECT_EQ(calls->deletions, 1);

    // Signing out ends the session on this device.
    QQuickItem *signOut = row(u"Sign out"_s);
    ASSERT_TRUE(signOut);
    EXPECT_EQ(signOut->property("subtitle").toString(), u"On this device only"_s);
    EXPECT_EQ(signOut->property("leadingIcon").toInt(), 0xE10E);
    qml.click(signOut);
    // The session is read afresh on each turn. Testing hasValue() first keeps the wait going while
    // the state has no value to look at.
    ASSERT_TRUE(spinUntil([&] {
        settle();
        const AsyncValue<AuthState> session = app.container->read(sessionStateProvider);
        return session.hasValue() && std::holds_alternative<Unauthenticated>(session.value());
    }));
}

TEST_F(GeneralSectionsUi, HelpHidesReportingInADemoSessionAndSaysWhenALinkCannotOpen)
{
    // Set before the page opens, so the first layout is already that of a demo session.
    app.container->read(demoSessionProvider.notifier()).set(true);
    open(u"/settings/help"_s, 800);
    // These two rows are required first, as they prove that the page is built. Otherwise the
    // missing report row could just mean that nothing had loaded.
    ASSERT_TRUE(row(u"Your reports"_s));
    ASSERT_TRUE(row(u"Contact support"_s));
    EXPECT_FALSE(row(u"Report a problem"_s)) << "a demo session files no reports";

    // The page is not opened again: the row has to appear because the page follows the demo state
    // while it is shown.
    app.container->read(demoSessionProvider.notifier()).set(false);
    settle();
    QQuickItem *report = row(u"Report a problem"_s);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->property("leadingIcon").toInt(), 0xE0CC);
    qml.click(report);
    settle();
    EXPECT_EQ(calls->reports, 1);
    qml.click(row(u"Your reports"_s));
    settle();
    EXPECT_EQ(calls->reportLists, 1);

    qml.click(row(u"Contact support"_s));
    settle();
    // The launcher was asked for the right address and answered false, so the snackbar names the
    // row that was tapped.
    EXPECT_EQ(calls->launched, QList<QUrl>{QUrl(kGeneralSupportUrl)});
    EXPECT_EQ(snack(), u"Couldn't open Contact support"_s);
    EXPECT_EQ(router->location(), u"/settings/help"_s) << "the page stays";
}

TEST_F(GeneralSectionsUi, AboutShowsTheVersionAndItsLegalLinks)
{
    open(u"/settings/about"_s, 800);
    ASSERT_TRUE(shown(u"about-identity-header"_s));
    EXPECT_EQ(shown(u"about-identity-header"_s)->property("title").toString(), u"Fernlo"_s);
    EXPECT_EQ(shown(u"about-identity-header"_s)->property("semanticLabel").toString(),
              u"Fernlo, by Fernlo Technologies"_s);
    QQuickItem *version = row(u"Version"_s);
    ASSERT_TRUE(version);
    // The version differs from build to build, so only its presence is checked.
    EXPECT_FALSE(version->property("value").toString().isEmpty());
    EXPECT_FALSE(row(u"Patch"_s)) << "no code-push patch runs here";
    qml.picture(u"general-sections"_s, u"about-page"_s);

    // The terms come first because that link opens and must leave no snackbar. After the failing
    // privacy link, a message could already be on screen.
    qml.click(row(u"Terms of Service"_s));
    settle();
    EXPECT_TRUE(snack().isEmpty());
    qml.click(row(u"Privacy Policy"_s));
    settle();
    // Both addresses are listed although only the first one opened.
    EXPECT_EQ(calls->launched, (QList<QUrl>{QUrl(kGeneralTermsUrl), QUrl(kGeneralPrivacyUrl)}));
    EXPECT_EQ(snack(), u"Couldn't open Privacy Policy"_s);
}

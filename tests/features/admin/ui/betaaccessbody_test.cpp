// The beta-access card in a window under the offscreen platform, against a
// backend on loopback: a person types in the search field and clears it,
// flips switches whose changes the backend refuses, loses or answers late,
// and a view-as session starts while the card is shown.
#include "clock/virtualclock.h"
#include "core/kernel/clockprovider.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "domain/entities/flclaims.h"
#include "domain/session/actingas.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/sessiontoken.h"
#include "features/admin/state/betaaccess.h"
#include "features/admin/ui/betaaccesspeoplemodel.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"
#include "ui/viewas/viewasproviders.h"
#include "ui/viewmodel/containerscope.h"
#include "session/viewingas.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Each entry covers one case of the list: the signed-in person, a super admin without a subject, a
// switch that is off, one that is on, and a person with neither a name nor a subject. The tests
// rely on these exact users, so a changed entry changes their expectations.
const char *kDirectory = R"({"users": [
    {"username": "sub-me", "email": "me@x.com", "name": "Me", "sub": "sub-me", "beta_access": true},
    {"username": "root", "email": "root@x.com", "name": "Root", "super_admin": true},
    {"username": "ann", "email": "ann@x.com", "name": "Ann", "sub": "s-ann", "beta_access": false},
    {"username": "bo", "email": "bo@x.com", "name": "Bo", "sub": "s-bo", "beta_access": true},
    {"username": "cy", "email": "cy@x.com", "beta_access": true}]})";

// Runs the real card, HTTP client and providers against a scripted server. Members are destroyed
// in reverse order, so the QML engine goes before the container, the client, the server and the
// clock it may still use.
class BetaAccessBody : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed first, because the HTTP client and the container made below take the same
        // clock.
        clock->installAsDefault();
        ASSERT_TRUE(server.listen());
        // The flag is read at each request, so a test can fail the first load and let the retry
        // succeed.
        server.on("GET", u"/admin/users"_s, [this](const RecordedRequest &) {
            return failDirectory ? answer(500, R"({"detail": "down"})") : answer(200, kDirectory);
        });
        server.onPrefix("PUT", u"/admin/users/"_s, [this](const RecordedRequest &request) {
            // The leading slash makes section 0 empty: "/admin/users/s-ann/beta-access" splits
            // into "", "admin", "users", "s-ann" and "beta-access", so section 3 is the subject.
            const QString sub = request.path.section(u'/', 3, 3);
            if (dropFor.contains(sub)) {
                ScriptedResponse dropped;
                dropped.dropConnection = true;
                return dropped;
            }
            const bool asked = QJsonDocument::fromJson(request.body).object().value(u"enabled"_s).toBool();
            // By default the server confirms what was asked. The lookup needs contains() because a
            // scripted false would otherwise look the same as no script at all.
            const bool held = answerFor.contains(sub) ? answerFor.value(sub) : asked;
            return answer(200, QJsonDocument(QJsonObject{{u"betaAccess"_s, held}}).toJson());
        });
        http = HttpClient::create(server.baseUrl().toString(), {5'000, 5'000, 5'000}, {}, *clock);
        FlClaims admin;
        admin.superAdmin = true;
        // The subject "sub-me" matches the first directory entry, which is how the card knows whom
        // to leave out. The claims make that person a super admin.
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(tolvanHttpProvider, http),
            overrideWithValue(realClaimsProvider, std::optional<FlClaims>(admin)),
            overrideWithValue(sessionEmailProvider, std::optional<QString>(u"me@x.com"_s)),
            overrideWithValue(sessionSubjectProvider, std::optional<QString>(u"sub-me"_s)),
            overrideClock(clock),
        });
        // Attached before any QML is loaded, so the card finds this container when it is created.
        attachContainer(&qml.engine, container.get());
        qml.settler = [] { settleUntilQuiet(); };
    }
    void TearDown() override
    {
        // The window goes first, so answers released next reach no living card. Releasing them
        // matters when a test stops early while the server is still holding, and the container is
        // disposed only after the engine has let go of it.
        qml.clear();
        server.releaseHeld();
        settleUntilQuiet();
        attachContainer(&qml.engine, nullptr);
        container->dispose();
        settleUntilQuiet();
    }

    // A failed ASSERT here returns from this helper only, not from the test. The tests therefore
    // wait for a row, or for the retry line, right after calling it.
    void showCard()
    {
        // The Loader is bound to cardShown, so the card can be destroyed alone while the window
        // and its ModalHost stay and can still show a snack bar.
        QQuickItem *page = qml.showSource(R"(import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Admin
Rectangle {
    id: page
    property bool cardShown: true
    color: Fernlo.colors.background
    Loader {
        x: 16; y: 16; width: parent.width - 32
        active: page.cardShown
        sourceComponent: Component { BetaAccessPeopleBlock {} }
    }
    // As the app root holds it: sheets, dialogs and snack bars over everything.
    ModalHost { anchors.fill: parent }
})", QSize(480, 900), {}, QUrl(u"qrc:/test/betaaccess.qml"_s));
        ASSERT_TRUE(page);
        m_page = page;
    }
    // Turning the Loader off destroys the card rather than hiding it; settling lets the deferred
    // deletion run before the test goes on.
    void closeCard()
    {
        m_page->setProperty("cardShown", false);
        settleUntilQuiet();
    }
    QQuickItem *visible(const QString &name) const { return qml.visibleItem(name); }
    bool waitVisible(const QString &name) { return spinUntil([&] { return visible(name) != nullptr; }); }
    bool waitGone(const QString &name) { return spinUntil([&] { return visible(name) == nullptr; }); }
    // A name that isn't visible gives an invalid QVariant, which reads as false or as an empty
    // string. Wait for the row before expecting either, or a missing row passes for a switch that
    // is off.
    QVariant property(const QString &name, const char *what) const
    {
        QQuickItem *item = visible(name);
        return item ? item->property(what) : QVariant();
    }
    // Counts what has reached the server, so requests whose answers are still held are included,
    // and so is a resend made by Qt itself.
    [[nodiscard]] int puts() const
    {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            n += r.method == "PUT" ? 1 : 0;
        return n;
    }
    // Keys go to the window and reach the field through its active focus. Text is added to what is
    // already there, so "a" followed by "nn" gives "ann". Only Latin-1 characters can be typed
    // this way.
    void type(const QString &text)
    {
        QQuickItem *field = qml.item(u"beta-access-search"_s);
        ASSERT_TRUE(field);
        field->forceActiveFocus();
        for (const QChar c : text)
            QTest::keyClick(qml.window.get(), c.toLatin1());
        settleUntilQuiet();
    }
    QString snack() const { return property(u"korvo-snackbar-text"_s, "text").toString(); }

    // Declared ahead of the server, client and container, so it is built before them and outlives
    // them.
    std::shared_ptr<VirtualClock> clock =
        std::make_shared<VirtualClock>(QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC));
    FakeHttpServer server;
    std::shared_ptr<HttpClient> http;
    std::unique_ptr<ProviderContainer> container;
    bool failDirectory = false;
    // Maps a subject to the value the server claims to hold, whatever the request asked for.
    // Subjects not listed get their own request echoed.
    QHash<QString, bool> answerFor;
    // Subjects whose PUT is cut off without an answer; this is checked before answerFor.
    QSet<QString> dropFor;
    QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    // Becomes null by itself when the window's content is destroyed, so it can't dangle after
    // qml.clear().
    QPointer<QQuickItem> m_page;
};

} // namespace

// The value property of a row has two kinds: a bool where there is a switch, and a text such as
// "Always" or "Unknown" where there is none.
TEST_F(BetaAccessBody, EveryoneButMeWithTheRowTheyGet)
{
    showCard();
    ASSERT_TRUE(waitVisible(u"beta-access-user:ann"_s));
    EXPECT_FALSE(visible(u"beta-access-user:sub-me"_s)) << "the signed-in person is left out";
    EXPECT_EQ(property(u"beta-access-user:root"_s, "value").toString(), u"Always"_s);
    EXPECT_EQ(property(u"beta-access-user:ann"_s, "value").toBool(), false);
    EXPECT_EQ(property(u"beta-access-user:bo"_s, "value").toBool(), true);
    EXPECT_EQ(property(u"beta-access-user:cy"_s, "value").toString(), u"Unknown"_s) << "no subject, no switch";
    // Cy has no name in the directory, so the email stands in as the title.
    EXPECT_EQ(property(u"beta-access-user:cy"_s, "title").toString(), u"cy@x.com"_s);
    EXPECT_EQ(property(u"beta-access-user:ann"_s, "subtitle").toString(), u"ann@x.com"_s);
    EXPECT_FALSE(visible(u"beta-access-cap"_s));
    EXPECT_FALSE(visible(u"beta-access-search-clear"_s));
    // The pointer is moved to the corner so that no row is drawn hovered in the pictures.
    qml.hover(QPointF(1, 1));
    qml.picture(u"admin"_s, u"beta-access-dark"_s, ds::AppearanceMode::dark);
    qml.picture(u"admin"_s, u"beta-access-light"_s, ds::AppearanceMode::light);
}

TEST_F(BetaAccessBody, TypingFiltersAndTheClearButtonComesAndGoes)
{
    showCard();
    ASSERT_TRUE(waitVisible(u"beta-access-user:ann"_s));
    // One character is typed alone to show that the clear button doesn't wait for a longer query.
    type(u"a"_s);
    ASSERT_TRUE(waitVisible(u"beta-access-search-clear"_s)) << "with the first character";
    type(u"nn"_s);
    ASSERT_TRUE(waitGone(u"beta-access-user:bo"_s));
    EXPECT_TRUE(visible(u"beta-access-user:ann"_s));
    EXPECT_EQ(container->read(betaAccessQueryProvider), u"ann"_s);

    // Emptied by hand, the clear button goes.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(qml.window.get(), Qt::Key_Backspace);
    settleUntilQuiet();
    ASSERT_TRUE(waitGone(u"beta-access-search-clear"_s));
    EXPECT_TRUE(visible(u"beta-access-user:bo"_s));

    // Nobody matches: the line names the trimmed query; the clear button empties it.
    type(u" zed "_s);
    ASSERT_TRUE(waitVisible(u"beta-access-empty"_s));
    EXPECT_EQ(property(u"beta-access-empty"_s, "title").toString(), u"No one matches 'zed'"_s);
    qml.click(u"beta-access-search-clear"_s);
    ASSERT_TRUE(waitVisible(u"beta-access-user:ann"_s));
    // The field and the provider are checked separately, since clearing one without the other
    // would leave the list filtered by text nobody sees.
    EXPECT_EQ(qml.item(u"beta-access-search"_s)->property("text").toString(), QString());
    EXPECT_EQ(container->read(betaAccessQueryProvider), QString());
    EXPECT_FALSE(visible(u"beta-access-search-clear"_s));
}

// Ann starts at false and the click asks for true, but the server answers 200 with false. The card
// has to compare the answer with the request, because the status alone looks like success.
TEST_F(BetaAccessBody, ABackendThatHoldsAnotherValueIsBelieved)
{
    answerFor[u"s-ann"_s] = false;
    showCard();
    ASSERT_TRUE(waitVisible(u"beta-access-user:ann"_s));
    qml.click(u"beta-access-user:ann"_s);
    ASSERT_TRUE(waitVisible(u"korvo-snackbar-text"_s));
    EXPECT_EQ(snack(), u"Couldn't give Ann beta access."_s);
    EXPECT_EQ(property(u"beta-access-user:ann"_s, "value").toBool(), false);
    EXPECT_EQ(puts(), 1);
    // The address carries the subject "s-ann", not the username "ann" that names the row.
    EXPECT_EQ(server.requests().last().rawPath, QByteArray("/admin/users/s-ann/beta-access"));
}

TEST_F(BetaAccessBody, ALostChangeFallsBackToTheDirectory)
{
    dropFor << u"s-bo"_s;
    showCard();
    ASSERT_TRUE(waitVisible(u"beta-access-user:bo"_s));
    qml.click(u"beta-access-user:bo"_s);
    ASSERT_TRUE(waitVisible(u"korvo-snackbar-text"_s));
    EXPECT_EQ(snack(), u"Couldn't remove Bo's beta access. Check your connection and try again."_s);
    // The click showed false for the time being; after the failure the row is back at the
    // directory's true.
    EXPECT_EQ(property(u"beta-access-user:bo"_s, "value").toBool(), true);
    // Qt resends an idempotent PUT once on a new connection when the first one
    // closes unanswered; the change is still told as failed once.
    EXPECT_GE(puts(), 1);
    EXPECT_TRUE(container->read(betaAccessQueryProvider).isEmpty());
}

TEST_F(BetaAccessBody, TwoPeopleInFlightEachWithItsOwnMark)
{
    showCard();
    ASSERT_TRUE(waitVisible(u"beta-access-user:ann"_s));
    // Held before the clicks, so both changes stay in flight long enough to look at them.
    server.setHoldAnswers(true);
    qml.click(u"beta-access-user:ann"_s);
    qml.click(u"beta-access-user:bo"_s);
    // Two held answers prove that the second change was sent without waiting for the first.
    ASSERT_TRUE(spinUntil([&] { return server.heldCount() == 2; }));
    // The wanted values show at once; both rows take no input meanwhile.
    EXPECT_EQ(property(u"beta-access-user:ann"_s, "value").toBool(), true);
    EXPECT_EQ(property(u"beta-access-user:bo"_s, "value").toBool(), false);
    EXPECT_FALSE(property(u"beta-access-user:ann"_s, "enabled").toBool());
    EXPECT_FALSE(property(u"beta-access-user:bo"_s, "enabled").toBool());
    // Ann's row is disabled, so this click must add no third PUT.
    qml.click(u"beta-access-user:ann"_s);
    EXPECT_EQ(puts(), 2) << "a person's switch waits for their change";

    // Holding is switched off before the release, so that the directory reload further down is
    // answered at once.
    server.setHoldAnswers(false);
    server.releaseHeld();
    ASSERT_TRUE(spinUntil([&] { return property(u"beta-access-user:ann"_s, "enabled").toBool(); }));
    ASSERT_TRUE(spinUntil([&] { return property(u"beta-access-user:bo"_s, "enabled").toBool(); }));
    EXPECT_EQ(property(u"beta-access-user:ann"_s, "value").toBool(), true);
    EXPECT_EQ(property(u"beta-access-user:bo"_s, "value").toBool(), false);
    EXPECT_FALSE(visible(u"korvo-snackbar-text"_s)) << "changes that went through say nothing";

    // The overrides outlive a reload of the directory, which is not read again.
    const qsizetype reads = server.requests().size();
    container->invalidate(viewAsUsersProvider);
    settleUntilQuiet();
    EXPECT_EQ(server.requests().size(), reads + 1);
    // The server's directory still lists Ann as false, so the true shown here can only come from
    // the change the app has kept.
    EXPECT_EQ(property(u"beta-access-user:ann"_s, "value").toBool(), true);
}

TEST_F(BetaAccessBody, AnAnswerAfterTheBodyHasGoneIsDropped)
{
    showCard();
    ASSERT_TRUE(waitVisible(u"beta-access-user:ann"_s));
    answerFor[u"s-ann"_s] = false; // would be told, were the body still there
    server.setHoldAnswers(true);
    qml.click(u"beta-access-user:ann"_s);
    // The card is closed only once the request has reached the server; closed earlier, the test
    // might never have a late answer to drop.
    ASSERT_TRUE(spinUntil([&] { return server.heldCount() == 1; }));
    closeCard();
    // Looks the item up whether visible or not, so this proves the body is destroyed and not
    // merely hidden.
    ASSERT_FALSE(qml.item(u"beta-access-body"_s));
    server.setHoldAnswers(false);
    server.releaseHeld();
    settleUntilQuiet();
    EXPECT_EQ(puts(), 1);
    EXPECT_FALSE(visible(u"korvo-snackbar-text"_s)) << "the window's snack bar stays quiet";
}

TEST_F(BetaAccessBody, AFailedDirectoryOffersARetry)
{
    // Set before the card is shown, because showing it starts the first load.
    failDirectory = true;
    showCard();
    ASSERT_TRUE(waitVisible(u"beta-access-retry"_s));
    EXPECT_FALSE(visible(u"beta-access-skeleton"_s));
    EXPECT_EQ(qml.item(u"beta-access-retry-button"_s)->property("semanticLabel").toString(), u"Retry loading people"_s);
    qml.picture(u"admin"_s, u"beta-access-failed-light"_s, ds::AppearanceMode::light);

    failDirectory = false;
    // With the answer held, the loading state lasts until the test has seen the placeholders.
    server.setHoldAnswers(true);
    qml.click(u"beta-access-retry-button"_s);
    ASSERT_TRUE(waitVisible(u"beta-access-skeleton"_s)) << "placeholders while it loads again";
    server.setHoldAnswers(false);
    server.releaseHeld();
    ASSERT_TRUE(waitVisible(u"beta-access-user:ann"_s));
    EXPECT_FALSE(visible(u"beta-access-retry"_s));
}

TEST_F(BetaAccessBody, AViewAsSessionHidesTheSection)
{
    showCard();
    ASSERT_TRUE(waitVisible(u"beta-access-user:ann"_s));
    // Kept to the end of the test so the provider has a listener while the session starts and
    // stops. The callback is empty because the values are read directly.
    const Subscription keep = container->listen(betaAccessVisibleProvider, [](bool) {});
    EXPECT_TRUE(container->read(betaAccessVisibleProvider));
    container->read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s, true));
    settleUntilQuiet();
    EXPECT_FALSE(container->read(betaAccessVisibleProvider));
    // The administrator is still the one left out of the list.
    EXPECT_FALSE(visible(u"beta-access-user:sub-me"_s));
    // The card itself stays as it was. Hiding the section is decided by betaAccessVisibleProvider,
    // which this test reads apart from the rows.
    EXPECT_TRUE(visible(u"beta-access-user:ann"_s));
    container->read(actingAsProvider.notifier()).stop();
    settleUntilQuiet();
    EXPECT_TRUE(container->read(betaAccessVisibleProvider));
}

TEST_F(BetaAccessBody, TheRetryButtonStandsBesideItsRowFrom420PixelsAndUnderItBelow)
{
    // The two widths lie on either side of the limit: 420 is the first with the button beside the
    // text, 419 the last with it underneath.
    for (const int width : {420, 419}) {
        SCOPED_TRACE(width);
        QQuickItem *page = qml.showSource(R"(import QtQuick
import Korvo.ViewAs
Item {
    ViewAsRetryRow {
        objectName: "retry"
        width: parent.width
        title: "Couldn't load people"
        detail: "Check your connection and try again."
        retryLabel: "Retry loading people"
        buttonKey: "retry-button"
    }
})", QSize(width, 300));
        ASSERT_TRUE(page);
        QQuickItem *retry = qml.item(u"retry"_s);
        QQuickItem *button = qml.item(u"retry-button"_s);
        ASSERT_TRUE(retry && button);
        // The button's box is converted to the row's coordinates, so its right and bottom edges
        // can be compared with the row's own width and height.
        const QRectF box = button->mapRectToItem(retry, QRectF(0, 0, button->width(), button->height()));
        EXPECT_DOUBLE_EQ(box.right(), retry->width()) << "aligned to the end";
        if (width >= 420) {
            // Two button heights are the dividing line: stacked, the row must hold the button plus
            // a line of text, so it can't be shorter than that.
            EXPECT_LT(retry->height(), 2 * box.height()) << "beside the row: one line";
        } else {
            EXPECT_GE(retry->height(), 2 * box.height()) << "under the row: two lines";
            EXPECT_DOUBLE_EQ(retry->height() - box.bottom(), 4.0) << "one spacing unit below";
        }
    }
}

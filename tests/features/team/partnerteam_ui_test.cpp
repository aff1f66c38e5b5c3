// The partner team screen's faces against a fake backend: the first load,
// a failed first load and its "Try again", the empty roster, the stale row
// after a failed refresh, the refresh under way and the card for someone who
// may not see the team. Each face is written as a picture
// (KORVO_TEST_TMP/team-partner-faces/) so that a change of the screen's
// plumbing can be compared pixel for pixel (tools/pictures/samepixels.sh).
#include "teamhubfixture.h"
#include "settle/settle.h"

#include <QTest>

using namespace korvo;
using namespace korvo::test;

namespace {

inline constexpr char kHollisTeamJson[] = R"([
  {"username": "gus", "email": "gus.hale@hollis.example", "name": "Gus Hale", "role": "client_admin",
   "origin": "partner", "origin_label": "Hollis Water Services", "state": "active"},
  {"username": "ivo", "email": "ivo@hollis.example", "role": "operator", "origin": "partner",
   "origin_label": "Hollis Water Services", "state": "invite_expired"}
])";

class PartnerTeamFaces : public TeamScreenFixture {
protected:
    void serveHollis(int status, const QByteArray &body)
    {
        server.on("GET", u"/partners/hollis/team"_s, korvo::testing::always(status, body));
    }
    void showHollis(int width)
    {
        FlClaims claims = claimsAt(u"nb"_s, FlRole::manager);
        claims.partnerRoles = {{u"hollis"_s, FlRole::clientAdmin}};
        if (!container)
            makeContainer(claims);
        router.go(u"/team/partners/hollis"_s);
        qml.show(QUrl(u"qrc:/qt/qml/Korvo/Team/PartnerTeamScreen.qml"_s), QSize(width, 700),
                 {{u"partner"_s, u"hollis"_s}});
        settle();
    }
    // The faces shown, in the screen's order: the first load's progress, the
    // failure, the roster, the no-access card.
    [[nodiscard]] QString faces() const
    {
        QStringList shown;
        if (qml.visibleItem(u"team-progress"_s) && !qml.visibleItem(u"team-pull-indicator"_s))
            shown << u"team-progress"_s;
        for (const QString &face : {u"partner-failed"_s, u"partner-roster"_s, u"partner-no-access"_s}) {
            if (qml.visibleItem(face))
                shown << face;
        }
        return shown.join(u',');
    }
    // With the pointer off every control, so no hover shows.
    void picture(const QString &name)
    {
        QTest::mouseMove(qml.window.get(), QPoint(2, qml.window->height() - 2));
        settle();
        qml.picture(u"team-partner-faces"_s, name, ds::AppearanceMode::light);
    }
};

} // namespace

TEST_F(PartnerTeamFaces, FirstLoadThenAFailureThenTryAgain)
{
    serveHollis(500, R"({"detail": "boom"})");
    server.setHoldAnswers(true);
    showHollis(800);
    ASSERT_EQ(faces(), u"team-progress"_s);
    picture(u"loading-800"_s);

    server.setHoldAnswers(false);
    server.releaseHeld();
    ASSERT_TRUE(settledUntil([&] { return qml.visibleItem(u"partner-try-again"_s) != nullptr; },
                             u"partner-try-again shown"_s));
    EXPECT_EQ(faces(), u"partner-failed"_s);
    picture(u"failed-800"_s);
    showHollis(500);
    ASSERT_EQ(faces(), u"partner-failed"_s);
    picture(u"failed-500"_s);

    serveHollis(200, kHollisTeamJson);
    qml.click(u"partner-try-again"_s);
    ASSERT_TRUE(settledUntil([&] { return qml.visibleItem(u"team-member-row-ivo"_s) != nullptr; },
                             u"team-member-row-ivo shown"_s));
    EXPECT_EQ(faces(), u"partner-roster"_s);
    EXPECT_EQ(qml.visibleItem(u"partner-stale-row"_s), nullptr);
    picture(u"roster-500"_s);
}

TEST_F(PartnerTeamFaces, AnEmptyRosterInvitesTheFirstPerson)
{
    serveHollis(200, "[]");
    showHollis(800);
    ASSERT_EQ(faces(), u"partner-roster"_s);
    EXPECT_NE(qml.visibleItem(u"partner-empty"_s), nullptr);
    EXPECT_NE(qml.visibleItem(u"partner-empty-invite"_s), nullptr);
    EXPECT_EQ(qml.visibleItem(u"partner-invite"_s), nullptr);
    picture(u"empty-800"_s);
    showHollis(500);
    picture(u"empty-500"_s);
}

TEST_F(PartnerTeamFaces, ARefreshRunsThenFailsAndTheLastListStays)
{
    serveHollis(200, kHollisTeamJson);
    showHollis(800);
    ASSERT_EQ(faces(), u"partner-roster"_s);
    picture(u"roster-800"_s);

    serveHollis(503, R"({"detail": "down"})");
    server.setHoldAnswers(true);
    qml.click(u"partner-refresh"_s);
    ASSERT_TRUE(settledUntil([&] { return qml.visibleItem(u"team-pull-indicator"_s) != nullptr; },
                             u"team-pull-indicator shown"_s));
    EXPECT_NE(qml.visibleItem(u"team-member-row-ivo"_s), nullptr);
    picture(u"refreshing-800"_s);

    server.setHoldAnswers(false);
    server.releaseHeld();
    ASSERT_TRUE(settledUntil([&] { return qml.visibleItem(u"partner-stale-row"_s) != nullptr; },
                             u"partner-stale-row shown"_s));
    EXPECT_EQ(qml.visibleItem(u"team-pull-indicator"_s), nullptr);
    EXPECT_EQ(faces(), u"partner-roster"_s);
    EXPECT_NE(qml.visibleItem(u"team-member-row-ivo"_s), nullptr);
    picture(u"stale-800"_s);

    // The stale row reads the list again; a good answer takes the row away.
    serveHollis(200, kHollisTeamJson);
    qml.click(u"partner-stale-row"_s);
    ASSERT_TRUE(settledUntil([&] { return qml.visibleItem(u"partner-stale-row"_s) == nullptr; },
                             u"partner-stale-row gone"_s));
    EXPECT_NE(qml.visibleItem(u"team-member-row-ivo"_s), nullptr);
}

TEST_F(PartnerTeamFaces, SomeoneWhoMayNotSeeTheTeamSeesWhoItIsFor)
{
    FlClaims claims = claimsAt(u"nb"_s, FlRole::manager);
    claims.partnerRoles = {{u"hollis"_s, FlRole::manager}};
    makeContainer(claims);
    showHollis(800);
    ASSERT_EQ(faces(), u"partner-no-access"_s);
    EXPECT_EQ(requestsTo(u"/partners/hollis/team"_s), 0);
    picture(u"no-access-800"_s);
    showHollis(500);
    picture(u"no-access-500"_s);
}

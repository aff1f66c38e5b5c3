// The site's on-call summary and its index by e-mail: the unknown snapshot,
// skipped people, merged records of one e-mail, member states, and the age.
#include "oncallfixture.h"

#include "features/oncall/state/oncallindex.h"
#include "features/oncall/state/siteoncall.h"

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;

// Checks how a site's on-call JSON becomes a snapshot, how the snapshot becomes an index by
// e-mail, and how one person's state and the snapshot's age are read from them. Anything that
// cannot be read as a known summary must end as unknown or absent, never as zero or off duty. The
// last test fetches the same kind of snapshot through the client from a fake server.
TEST(OnCallSummary, ReadsKnownSummariesOnly)
{
    const OnCallSnapshot snapshot = OnCallSnapshot::fromJson(jsonOf(kOnCallSummaryJson), u"nb"_s);
    ASSERT_FALSE(snapshot.unknown);
    EXPECT_EQ(snapshot.asOf, QDateTime::fromSecsSinceEpoch(1717315200, Qt::UTC));
    EXPECT_EQ(snapshot.onCallCount, 2);
    // The field is optional, so an absent value would also fail this comparison.
    EXPECT_EQ(snapshot.siteReachable, true);
    // A text "onCall" and a blank e-mail are skipped.
    ASSERT_EQ(snapshot.people.size(), 5);
    EXPECT_EQ(snapshot.people[0].email, u"ana@nb.example"_s);
    EXPECT_EQ(snapshot.people[0].channels, (QStringList{u"sms"_s, u"push"_s}));
    EXPECT_FALSE(snapshot.people[4].demoAccount);

    struct Case {
        const char *body;
        bool known;
    };
    // A missing or empty clientId is accepted, but another site's id is not. The unknown field
    // must be a real JSON false: when it is missing, null or the text "false", the snapshot stays
    // unknown.
    for (const Case &c : {Case{R"({"unknown": false})", true}, Case{R"({"clientId": "", "unknown": false})", true},
                          Case{R"({"clientId": "sb", "unknown": false})", false}, Case{R"({})", false},
                          Case{R"({"unknown": null})", false}, Case{R"({"unknown": "false"})", false}}) {
        const OnCallSnapshot s = OnCallSnapshot::fromJson(jsonOf(c.body), u"nb"_s);
        EXPECT_EQ(!s.unknown, c.known) << c.body;
        if (c.known) {
            EXPECT_TRUE(s.people.isEmpty());
            // A known summary without these fields leaves them absent, so a missing count is not
            // taken for nobody on call.
            EXPECT_EQ(s.asOf, std::nullopt);
            EXPECT_EQ(s.onCallCount, std::nullopt);
        }
    }
    // A number written as text is not converted.
    EXPECT_EQ(OnCallSnapshot::fromJson(jsonOf(R"({"unknown": false, "onCallCount": "2"})"), u"nb"_s).onCallCount,
              std::nullopt);
}

TEST(OnCallSummary, IndexMergesOneEmailAndWordsEachMember)
{
    const OnCallIndex index = OnCallIndex::of(OnCallSnapshot::fromJson(jsonOf(kOnCallSummaryJson), u"nb"_s));
    // Five records give four e-mails, because Ana's are merged. The list comparison also fixes
    // their order.
    EXPECT_EQ(index.emails(),
              (QList<QString>{u"ana@nb.example"_s, u"ben@nb.example"_s, u"demo@nb.example"_s, u"dee@nb.example"_s}));
    const OnCallPerson ana = index.byEmail().value(u"ana@nb.example"_s);
    EXPECT_TRUE(ana.onCall);
    EXPECT_TRUE(ana.reachable);
    // The merged channels are a union without repeats: sms and push keep their places and voice is
    // added after them.
    EXPECT_EQ(ana.channels, (QStringList{u"sms"_s, u"push"_s, u"voice"_s}));
    EXPECT_EQ(ana.pushState, PushState::receiving);

    struct Case {
        std::optional<QString> email;
        MemberOnCallState state;
    };
    // The lookup ignores case and surrounding blanks. An address that is not in the index, an
    // empty one and none at all give the same unknown answer.
    for (const Case &c : {Case{u"  ANA@nb.example "_s, MemberOnCallState::onCall},
                          Case{u"ben@nb.example"_s, MemberOnCallState::onCallUnreachable},
                          Case{u"demo@nb.example"_s, MemberOnCallState::onCall},
                          Case{u"dee@nb.example"_s, MemberOnCallState::offDuty},
                          Case{u"cy@nb.example"_s, MemberOnCallState::unknown}, Case{u""_s, MemberOnCallState::unknown},
                          Case{std::nullopt, MemberOnCallState::unknown}}) {
        const MemberOnCall member = index.forEmail(c.email);
        EXPECT_EQ(member.state, c.state) << c.email.value_or(u"(none)"_s).toStdString();
        if (c.state == MemberOnCallState::unknown) {
            EXPECT_EQ(member, MemberOnCall::notFound());
        } else {
            EXPECT_EQ(member.asOf, QDateTime::fromSecsSinceEpoch(1717315200, Qt::UTC));
        }
    }
    EXPECT_TRUE(index.forEmail(u"demo@nb.example"_s).demoAccount);
    EXPECT_EQ(index.forEmail(u"ben@nb.example"_s).reachable, false);

    // Demo only when both records are.
    OnCallSnapshot twice;
    twice.unknown = false;
    // The two addresses differ only in case and fall together. The first record has no push state,
    // so the second one's muted is kept; true and false for demo give false.
    twice.people = {OnCallPerson{u"x@y"_s, false, false, {}, std::nullopt, true},
                    OnCallPerson{u"X@Y"_s, false, false, {u"sms"_s}, PushState::muted, false}};
    const OnCallPerson merged = OnCallIndex::of(twice).byEmail().value(u"x@y"_s);
    EXPECT_FALSE(merged.demoAccount);
    EXPECT_EQ(merged.pushState, PushState::muted);

    // No snapshot and an unknown one both lead to the empty index, so callers need not tell them
    // apart.
    EXPECT_EQ(OnCallIndex::of(std::nullopt), OnCallIndex::empty());
    EXPECT_EQ(OnCallIndex::of(OnCallSnapshot::unknownSnapshot()), OnCallIndex::empty());
}

TEST(OnCallSummary, SnapshotAge)
{
    const QDateTime now(QDate(2026, 6, 2), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(onCallSnapshotAge(std::nullopt, now), std::nullopt);
    EXPECT_EQ(onCallSnapshotAge(now.addSecs(-90), now), std::chrono::milliseconds(90'000));
    // A snapshot dated 10 seconds ahead gets age 0 instead of a negative one, as can happen when
    // two clocks differ.
    EXPECT_EQ(onCallSnapshotAge(now.addSecs(10), now), std::chrono::milliseconds(0));
}

using OnCallSummaryClientTest = OnCallFixture;

TEST_F(OnCallSummaryClientTest, ReadsTheSiteSummary)
{
    server.on("GET", u"/clients/north basin/oncall"_s, always(200, R"({"clientId": "north basin", "unknown": false,
        "people": [{"email": "a@b", "onCall": true, "reachable": true}]})"));
    const OnCallSnapshot s = runTask(summaryClient->read(u"north basin"_s));
    EXPECT_EQ(s.people.size(), 1);
    // The route is matched by its decoded path, so only the raw path shows that the blank was sent
    // as %20.
    EXPECT_EQ(server.requests().at(0).rawPath, QByteArray("/clients/north%20basin/oncall"));
    // A JSON null is a successful answer without a summary and reads as unknown, while the 403
    // below must surface as an AuthException.
    server.on("GET", u"/clients/nb/oncall"_s, always(200, "null"));
    EXPECT_TRUE(runTask(summaryClient->read(u"nb"_s)).unknown);
    server.on("GET", u"/clients/nb/oncall"_s, always(403, R"({"detail": "no"})"));
    EXPECT_TRUE(failureOf<AuthException>(summaryClient->read(u"nb"_s)));
}

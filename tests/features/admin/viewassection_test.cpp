// The view-as section's cards as pure values (who is viewed, the resume row,
// the picker's parts and their faces) and its providers over a container
// against a backend on loopback: the summary, and which session may be
// resumed.
#include "clock/virtualclock.h"
#include "core/kernel/clockprovider.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "domain/entities/flclaims.h"
#include "domain/session/claimsproviders.h"
#include "features/admin/state/viewassection.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "session/viewingas.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// The providers' virtual clock starts at this moment too, and the session the fake backend holds
// ends 45 minutes after it.
const QDateTime kSectionNow(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);

RecentTarget recentOf(const QString &username, std::optional<QString> name = std::nullopt, QString email = {},
                    std::optional<QString> site = std::nullopt, qint64 minutesAgo = 5)
{
    return RecentTarget{username, email.isEmpty() ? username + u"@x.com"_s : email, std::move(name), std::move(site),
                        kSectionNow.addSecs(-60 * minutesAgo)};
}

// Every person gets one site, since a person without any would carry the chip for missing sites
// and blur what a test is about.
ViewAsUser user(const QString &username, std::optional<QString> name = std::nullopt)
{
    ViewAsUser person;
    person.username = username;
    person.email = username + u"@x.com"_s;
    person.name = std::move(name);
    person.sites = {ViewAsUserSite{u"North Basin"_s, FlRole::operatorRole, u"north-basin"_s}};
    return person;
}

QStringList usernames(const QList<ViewAsPickRow> &rows)
{
    QStringList names;
    for (const ViewAsPickRow &row : rows)
        names << row.username;
    return names;
}

} // namespace

TEST(ViewAsSectionCards, TheViewingCardNamesThePersonTheirRoleAndTheTimeLeft)
{
    std::shared_ptr<FlClaims> claims = std::make_shared<FlClaims>();
    // The role is found by the site's slug, so this text has to equal the second member of the
    // Site below.
    claims->roles.append({u"north-basin"_s, FlRole::manager});
    ActingAs session = viewingAs(u"bo"_s, u"Bo Lind"_s, false, claims);
    // 61 minutes less 30 seconds are 3630 seconds, or 60.5 minutes. Rounding up gives 61, where
    // rounding down would give 60.
    session.expiresAt = kSectionNow.addSecs(61 * 60 - 30);
    const Site north{u"North Basin"_s, u"north-basin"_s};

    // The spoken text leaves out the address that the visible subtitle carries, but keeps the role
    // and the site.
    ViewAsViewingContent card = viewAsViewingContent(session, north, kSectionNow);
    EXPECT_EQ(card.title, u"Bo Lind"_s);
    EXPECT_EQ(card.subtitle, u"bo@example.com · Manager at North Basin"_s);
    EXPECT_EQ(card.spoken, u"Viewing as Bo Lind, Manager at North Basin"_s);
    EXPECT_EQ(card.timeLeftValue, u"61 min"_s) << "a started minute counts";
    EXPECT_EQ(card.stopSpoken, u"Stop viewing as Bo Lind"_s);
    EXPECT_FALSE(card.inactive);
    EXPECT_FALSE(card.disabledPill);

    // Without a name the title is the e-mail address, which the subtitle then
    // leaves out; without a chosen site the role stands alone.
    session.name.reset();
    // The account is disabled in the same step, which adds "disabled account" to the spoken text
    // and sets both the inactive look and the pill.
    session.enabled = false;
    // The claims still hold a manager role at north-basin, yet without a chosen site none of them
    // applies and the text becomes "No role here".
    card = viewAsViewingContent(session, std::nullopt, kSectionNow);
    EXPECT_EQ(card.title, u"bo@example.com"_s);
    EXPECT_EQ(card.subtitle, u"No role here"_s);
    EXPECT_EQ(card.spoken, u"Viewing as bo@example.com, No role here, disabled account"_s);
    EXPECT_TRUE(card.inactive);
    EXPECT_TRUE(card.disabledPill);

    // Past the expiry nothing is left, never less.
    EXPECT_EQ(viewAsViewingContent(session, north, kSectionNow.addSecs(2 * 3600)).timeLeftValue, u"0 min"_s);
    // The resume row puts the name into its title, while the viewing card shows the bare name.
    EXPECT_EQ(viewAsResumeContent(viewingAs(u"cy"_s, u"Cy"_s), kSectionNow).title, u"Resume viewing as Cy"_s);
    // A whole number of minutes is not rounded further: 45 * 60 seconds stay 45.
    session.expiresAt = kSectionNow.addSecs(45 * 60);
    EXPECT_EQ(viewAsResumeContent(session, kSectionNow).value, u"45 min left"_s);
}

TEST(ViewAsSectionCards, RecentTargetsKeepTheFirstOfEachPersonAndAtMostFive)
{
    // Seven entries for six people. Repeats are dropped before the limit is applied, so e still
    // fits as the fifth and f falls away; cutting first would have left only a, b, c and d.
    const QList<RecentTarget> recent{recentOf(u"a"_s), recentOf(u"b"_s), recentOf(u"a"_s, u"Later A"_s), recentOf(u"c"_s),
                                     recentOf(u"d"_s), recentOf(u"e"_s), recentOf(u"f"_s)};
    QStringList shown;
    for (const RecentTarget &t : recentTargetsToShow(recent))
        shown << t.username;
    EXPECT_EQ(shown, (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}));
    // The repeated entry has a name and the first has none. The name is not carried over, so the
    // kept entry stays exactly as it was.
    EXPECT_EQ(recentTargetsToShow(recent).first().name, std::nullopt) << "the first entry of a person wins";
}

TEST(ViewAsSectionCards, ARecentRowSaysWhoWhereAndHowLongAgo)
{
    struct Case {
        const char *what;
        RecentTarget target;
        QString avatar;
        QString title;
        QString subtitle;
    };
    // Each row takes one part away. The avatar is identified by the address and falls back to the
    // user name only when there is none. An address already used as the title is not repeated in
    // the subtitle.
    const Case cases[] = {
        {"name, e-mail and site", recentOf(u"bo"_s, u"Bo"_s, u"bo@x.com"_s, u"North Basin"_s), u"bo@x.com"_s, u"Bo"_s,
         u"bo@x.com · North Basin"_s},
        {"no name: the e-mail is the title", recentOf(u"bo"_s, std::nullopt, u"bo@x.com"_s, u"North Basin"_s),
         u"bo@x.com"_s, u"bo@x.com"_s, u"North Basin"_s},
        {"nothing but a name", RecentTarget{u"bo"_s, {}, u"Bo"_s, std::nullopt, kSectionNow}, u"bo"_s, u"Bo"_s, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ViewAsPickRow row = viewAsRecentRow(c.target, kSectionNow);
        EXPECT_EQ(row.avatarIdentity, c.avatar);
        EXPECT_EQ(row.title, c.title);
        EXPECT_EQ(row.subtitle, c.subtitle);
        // The spoken text is built from whichever title was chosen, so it too falls back to the
        // address.
        EXPECT_EQ(row.spoken, u"View as "_s + c.title);
        // A recent target carries no account state, so no presence can be drawn from it.
        EXPECT_EQ(row.presence, ds::AvatarPresence::none);
    }
    // The empty address and site take the helper's defaults; only the time counts here, and it is
    // measured from the moment passed in.
    EXPECT_EQ(viewAsRecentRow(recentOf(u"bo"_s, u"Bo"_s, {}, {}, 5), kSectionNow).value, u"5m ago"_s);
}

TEST(ViewAsSectionCards, APersonRowCarriesTheStatePillBeforeTheChip)
{
    ViewAsUser invited = user(u"ivy"_s, u"Ivy"_s);
    // The state and the super admin flag feed different pills, so one person can have both at
    // once.
    invited.state = AccountState::invited;
    invited.superAdmin = true;
    const ViewAsPickRow row = viewAsPersonRow(invited, kSectionNow);
    // Both optionals are asserted before they are dereferenced below, which would otherwise be
    // undefined when a pill is missing.
    ASSERT_TRUE(row.statePill);
    ASSERT_TRUE(row.chipPill);
    EXPECT_EQ(row.chipPill->label, u"Super admin"_s);
    EXPECT_EQ(row.chipPill->emphasis, RoleEmphasis::primary);
    EXPECT_TRUE(row.spoken.startsWith(u"View as Ivy, invited"_s)) << row.spoken.toStdString();

    ViewAsUser gone = user(u"gus"_s);
    // Only the flag is cleared and the state stays unknown. The account therefore gets a chip but
    // no state pill, and its avatar turns inactive because of the flag.
    gone.enabled = false;
    const ViewAsPickRow disabled = viewAsPersonRow(gone, kSectionNow);
    EXPECT_EQ(disabled.chipPill->label, u"Disabled"_s);
    EXPECT_EQ(disabled.chipPill->emphasis, RoleEmphasis::neutral);
    EXPECT_EQ(disabled.statePill, std::nullopt);
    EXPECT_EQ(disabled.presence, ds::AvatarPresence::inactive);
    // No name was given, so the address is the title here as well.
    EXPECT_EQ(disabled.title, u"gus@x.com"_s);
}

TEST(ViewAsSectionCards, ThePickersPartsFollowTheQueryAndWhatHasLoaded)
{
    // One exception object serves both parts, which is why their error texts can be compared with
    // each other below.
    const std::exception_ptr offline = std::make_exception_ptr(std::runtime_error("offline"));
    const ViewAsMatches everyone{{user(u"ann"_s, u"Ann"_s), user(u"bo"_s, u"Bo"_s)}, 2};
    struct Case {
        const char *what;
        ViewAsPickerInput input;
        ViewAsPartFace recent;
        // In every row of the table this is true exactly when the recent part shows something, be
        // it loading, rows or retry. With nothing above it the list of people needs no heading.
        bool everyoneHeader;
        ViewAsPartFace people;
    };
    // The input's members are the query, the recent list and its error, then the matches and their
    // error. An absent list without an error means still loading, while an empty list means loaded
    // with nobody in it. Rows 5 and 7 are used again by index further down, so new rows belong at
    // the end.
    const Case cases[] = {
        {"both loading", {}, ViewAsPartFace::loading, true, ViewAsPartFace::loading},
        {"recent empty: no headers at all", {{}, QList<RecentTarget>{}, {}, everyone, {}}, ViewAsPartFace::none,
         false, ViewAsPartFace::rows},
        {"recent rows", {{}, QList<RecentTarget>{recentOf(u"bo"_s)}, {}, everyone, {}}, ViewAsPartFace::rows, true,
         ViewAsPartFace::rows},
        {"a query hides the recent part and the header",
         {u"an"_s, QList<RecentTarget>{recentOf(u"bo"_s)}, {}, ViewAsMatches{{user(u"ann"_s)}, 1}, {}},
         ViewAsPartFace::none, false, ViewAsPartFace::rows},
        {"a query of blanks counts as none", {u"  "_s, QList<RecentTarget>{recentOf(u"bo"_s)}, {}, everyone, {}},
         ViewAsPartFace::rows, true, ViewAsPartFace::rows},
        {"both failed", {{}, std::nullopt, offline, std::nullopt, offline}, ViewAsPartFace::retry, true,
         ViewAsPartFace::retry},
        {"the recent list failed, the people loaded", {{}, std::nullopt, offline, everyone, {}},
         ViewAsPartFace::retry, true, ViewAsPartFace::rows},
        {"nobody to pick", {{}, QList<RecentTarget>{}, {}, ViewAsMatches{}, {}}, ViewAsPartFace::none, false,
         ViewAsPartFace::empty},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument is the person whose viewing is being started; without one no row is
        // busy, and the faces do not depend on it here.
        const ViewAsPicker picker = viewAsPicker(c.input, kSectionNow, std::nullopt);
        EXPECT_EQ(picker.recentFace, c.recent);
        EXPECT_EQ(picker.everyoneHeader, c.everyoneHeader);
        EXPECT_EQ(picker.everyoneFace, c.people);
    }

    // Index 5 is the row in which both parts failed with the same exception, so both must word it
    // alike and neither may be blank.
    const ViewAsPicker failed = viewAsPicker(cases[5].input, kSectionNow, std::nullopt);
    EXPECT_EQ(failed.recentErrorText, failed.everyoneErrorText);
    EXPECT_FALSE(failed.recentErrorText.isEmpty());
    // While the recent list is still loading there is an empty list of rows, not stale or
    // placeholder ones.
    EXPECT_EQ(viewAsPicker({}, kSectionNow, std::nullopt).recentRows, QList<ViewAsPickRow>{});

    // Nobody matches: the line names the trimmed query, or nobody at all.
    EXPECT_EQ(viewAsPicker({u" zed "_s, {}, {}, ViewAsMatches{}, {}}, kSectionNow, std::nullopt).emptyText,
              u"No one matches 'zed'"_s);
    // Index 7 has no query and nobody loaded, so there is no search text to quote and the general
    // line is used.
    EXPECT_EQ(viewAsPicker(cases[7].input, kSectionNow, std::nullopt).emptyText, u"No one to pick from"_s);
}

TEST(ViewAsSectionCards, ACappedListSaysSoAndTheStartingPersonIsBusyInBothParts)
{
    QList<ViewAsUser> people;
    // Exactly as many people as the cap allows, so that the text depends on the total set below
    // and not on the number of rows.
    for (int i = 0; i < kViewAsRowCap; ++i)
        people << user(u"p"_s + QString::number(i));
    // Bo sits at index 1 here and at index 0 in the recent list, so the busy mark has to be
    // matched by user name, not by position.
    people[1] = user(u"bo"_s, u"Bo"_s);
    ViewAsPickerInput input;
    input.recent = QList<RecentTarget>{recentOf(u"bo"_s, u"Bo"_s), recentOf(u"ann"_s)};
    // The total of 120 says how many matched before the cut; with 50 rows, 70 people are hidden.
    input.matches = ViewAsMatches{people, 120};
    const ViewAsPicker picker = viewAsPicker(input, kSectionNow, u"bo"_s);
    EXPECT_EQ(picker.capText, u"Showing 50 of 120 — keep typing"_s);
    EXPECT_EQ(usernames(picker.recentRows), (QStringList{u"bo"_s, u"ann"_s}));
    EXPECT_TRUE(picker.recentRows[0].busy);
    EXPECT_FALSE(picker.recentRows[1].busy);
    EXPECT_TRUE(picker.everyoneRows[1].busy);
    EXPECT_FALSE(picker.everyoneRows[0].busy);
    // With 50 rows out of a total of 50 nobody is hidden, so there is no text although the list is
    // at the cap.
    EXPECT_EQ(viewAsPicker({{}, {}, {}, ViewAsMatches{people, 50}, {}}, kSectionNow, {}).capText, std::nullopt);
}

namespace {

// Runs the section's real providers against a backend on loopback, with the virtual clock, the
// client and a super admin's claims put in by override.
class ViewAsSectionProviders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, so that whatever the set-up creates afterwards already finds the virtual
        // clock as the default.
        clock->installAsDefault();
        ASSERT_TRUE(server.listen());
        // Both the failure flag and the held body are looked up at each request, so a test changes
        // the backend's answer by assigning to them and invalidating the provider.
        server.on("GET", u"/admin/impersonate"_s, [this](const RecordedRequest &) {
            if (failCurrent)
                return ScriptedResponse{500, {}, R"({"detail":"down"})"};
            return ScriptedResponse{200, {}, held};
        });
        server.on("DELETE", u"/admin/impersonate"_s, [](const RecordedRequest &) { return ScriptedResponse{204, {}, {}}; });
        http = HttpClient::create(server.baseUrl().toString(), {5'000, 5'000, 5'000}, {}, *clock);
        FlClaims admin;
        admin.superAdmin = true;
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(tolvanHttpProvider, http),
            overrideWithValue(realClaimsProvider, std::optional<FlClaims>(admin)),
            overrideClock(clock),
        });
        // Keeps the provider listened to for the whole test, so repeated reads see one continuing
        // state; the callback has nothing to do.
        keep = container->listen(viewAsResumeVisibleProvider, [](bool) {});
    }
    void TearDown() override
    {
        // The subscription is released while the container is still alive, and the loop is drained
        // before and after disposal so that nothing queued runs into the next test.
        keep = {};
        settleUntilQuiet();
        container->dispose();
        settleUntilQuiet();
    }
    // Settles first, so the answer describes the state after pending requests and updates and not
    // one halfway through them.
    bool resumeVisible()
    {
        settleUntilQuiet();
        return container->read(viewAsResumeVisibleProvider);
    }
    // Counts only reads of the current session; a DELETE on the same path is left out.
    [[nodiscard]] int currentReads() const
    {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            n += r.method == "GET" && r.path == u"/admin/impersonate"_s ? 1 : 0;
        return n;
    }

    // Declared first and therefore destroyed last, after the server, the client, the container and
    // the subscription, which goes first.
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(kSectionNow);
    FakeHttpServer server;
    std::shared_ptr<HttpClient> http;
    std::unique_ptr<ProviderContainer> container;
    Subscription keep;
    // The session runs until 12:45, 45 minutes after the clock's start, so it is still valid when
    // the tests begin.
    QByteArray held =
        R"({"active":true,"target":{"username":"bo","email":"bo@x.com","name":"Bo"},"expires_at":"2026-12-16T12:45:00Z"})";
    bool failCurrent = false;
};

} // namespace

TEST_F(ViewAsSectionProviders, ASessionTheBackendStillHoldsCanBeResumedUntilOneEndsHere)
{
    ASSERT_TRUE(spinUntil([&] { return resumeVisible(); }));
    const AsyncValue<std::optional<ActingAs>> resumable = container->read(resumableActingProvider);
    // Two levels are checked: the outer value says the read has finished, the inner one says that
    // it found a session.
    ASSERT_TRUE(resumable.valueOrNull() && resumable.valueOrNull()->has_value());
    EXPECT_EQ((*resumable.valueOrNull())->displayName(), u"Bo"_s);
    // A session that could be resumed does not count as being viewed, so the summary stays empty
    // until one is adopted.
    EXPECT_EQ(container->read(viewAsSummaryProvider), SettingsSummary{}) << "nothing is being viewed yet";

    // Viewing: the card goes, the summary names the person.
    container->read(actingAsProvider.notifier()).adopt(viewingAs(u"bo"_s, u"Bo"_s));
    EXPECT_FALSE(resumeVisible());
    EXPECT_EQ(container->read(viewAsSummaryProvider), (SettingsSummary{u"Bo"_s, false}));

    // Once a session has ended in this run, no resume is offered again, even
    // though the backend still answers with one.
    const int reads = currentReads();
    // The number of reads was taken just before, so any request caused by the ending or by the
    // time passing afterwards shows up in the comparison.
    container->read(actingAsProvider.notifier()).expire();
    EXPECT_FALSE(resumeVisible());
    EXPECT_EQ(container->read(viewAsSummaryProvider), SettingsSummary{});
    // Moving the clock gives a timed check the chance to run, so the unchanged count also rules
    // out a delayed request.
    clock->advance(60'000);
    EXPECT_FALSE(resumeVisible());
    EXPECT_EQ(currentReads(), reads) << "nor is the backend asked";
}

TEST_F(ViewAsSectionProviders, NoSessionOrAFailedReadHidesTheResume)
{
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "a failed read" : "no session");
        // In the second round the server answers 500 before it gets to the held body, so the
        // inactive answer matters only in the first.
        failCurrent = fail;
        held = R"({"active":false})";
        // The provider has been listening since the set-up and may already hold Bo's session;
        // invalidating makes it read again with the new answer.
        container->invalidate(resumableActingProvider);
        // Waits until loading is over, because a hidden card during loading would prove nothing
        // about the answer.
        ASSERT_TRUE(spinUntil([&] {
            settleUntilQuiet();
            return !container->read(resumableActingProvider).isLoading();
        }));
        EXPECT_FALSE(resumeVisible());
        EXPECT_FALSE(container->read(resumableActingProvider).hasError()) << "a failure reads as nothing to resume";
    }
}

TEST(ViewAsSectionVisibility, OnlyARealSuperAdminSeesTheSection)
{
    const SettingsSection section = viewAsSection();
    EXPECT_EQ(section.id, u"view-as"_s);
    // Compares addresses, so the section has to use this very provider; another one with the same
    // value would not do.
    EXPECT_EQ(section.visible, &realSuperAdminProvider);
    for (const bool superAdmin : {false, true}) {
        FlClaims claims;
        claims.superAdmin = superAdmin;
        // The site role is present in both rounds, so a client admin without the super admin flag
        // must still be refused.
        claims.roles.append({u"north-basin"_s, FlRole::clientAdmin});
        // A new container for each round, so the session adopted in one cannot carry over into the
        // next.
        ProviderContainer container({overrideWithValue(realClaimsProvider, std::optional<FlClaims>(claims))});
        EXPECT_EQ(container.read(*section.visible), superAdmin);
        // Also while viewing as someone who is not.
        container.read(actingAsProvider.notifier()).adopt(viewingAs(u"ann"_s, u"Ann"_s));
        // The adopted session belongs to another person, yet the result stays that of the
        // signed-in claims. Otherwise a super admin would lose the section while viewing as
        // someone.
        EXPECT_EQ(container.read(*section.visible), superAdmin);
        container.dispose();
    }
}

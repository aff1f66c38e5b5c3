/*
 * Checks where a location ends up once redirects have run, first through the helpers that judge
 * and encode a return address, then through the whole chain. The Resolve fixture joins a route
 * table, a redirect snapshot and globalRedirect() into resolveLocation(), so a test sets the
 * snapshot, passes a location and reads the landing location, the matched chain or the arguments.
 * The snapshot is fixture state and must be set before resolve() is called. The last test swaps
 * the global redirect for hand-made steps to reach loops and the redirect limit.
 */
#include "router/fakerouterenvironment.h"

#include "routing/redirects.h"
#include "routing/routeresolver.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo::routing;
using namespace korvo::routing::test;

namespace {

TEST(SafeDest, AcceptsOnlyPlainInAppPaths)
{
    // A leading slash is not enough: "//elsewhere" and "/\elsewhere" have one and are still
    // refused, as are control characters. Bare "/login" and "/splash" are refused as places to
    // return to, while "/login?from=x" passes.
    const struct {
        std::optional<QString> text;
        bool safe;
    } cases[] = {
        {u"/alerts?show=critical"_s, true},
        {u"/dashboards/d/abc"_s, true},
        {u"/login?from=x"_s, true},
        {std::nullopt, false},
        {u""_s, false},
        {u"alerts"_s, false},
        {u"https://evil.example/"_s, false},
        {u"//elsewhere"_s, false},
        {u"/\\elsewhere"_s, false},
        {u"/a\u0001b"_s, false},
        {u"/a\nb"_s, false},
        {u"/a\u007f"_s, false},
        {u"/login"_s, false},
        {u"/splash"_s, false},
        {u"/"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.value_or(u"<none>"_s).toStdString());
        EXPECT_EQ(safeDest(c.text).has_value(), c.safe);
        // The optional is read only for a safe row, so the row without text never dereferences it.
        // An unsafe address becomes "/" here and an empty query in fromQuery().
        EXPECT_EQ(returnTo(c.text), c.safe ? *c.text : u"/"_s);
        EXPECT_EQ(fromQuery(c.text).isEmpty(), !c.safe);
    }
    EXPECT_EQ(fromQuery(u"/alerts?show=critical"_s), u"?from=%2Falerts%3Fshow%3Dcritical"_s);
}

TEST(AuthRedirect, FollowsTheSessionState)
{
    // No value from authRedirect() means stay; a string is the next location.
    const std::optional<QString> back = u"/alerts"_s;
    // restoring
    EXPECT_EQ(authRedirect(back, false, u"/splash"_s, true), std::nullopt);
    EXPECT_EQ(authRedirect(back, false, u"/alerts"_s, true), u"/splash?from=%2Falerts"_s);
    // signed in
    EXPECT_EQ(authRedirect(back, true, u"/login"_s, false), u"/alerts"_s);
    EXPECT_EQ(authRedirect(std::nullopt, true, u"/splash"_s, false), u"/"_s);
    EXPECT_EQ(authRedirect(back, true, u"/alerts"_s, false), std::nullopt);
    // signed out
    EXPECT_EQ(authRedirect(back, false, u"/login"_s, false), std::nullopt);
    // The query is built from the first argument, not from the current path: at "/team" with
    // "/alerts" to return to, the result carries "%2Falerts".
    EXPECT_EQ(authRedirect(back, false, u"/team"_s, false), u"/login?from=%2Falerts"_s);
    EXPECT_EQ(authRedirect(std::nullopt, false, u"/team"_s, false), u"/login"_s);
}

// Resolves locations through the route table and the global redirect, as the
// router does, and records the claims checks.
class Resolve : public ::testing::Test {
protected:
    Resolution resolve(const QString &location)
    {
        // A copy takes the settings lookup, so the fixture's own snapshot stays as the test set
        // it. The step refers to this copy, which lives until resolveLocation() has returned.
        RedirectSnapshot s = snapshot;
        s.settingsRouteFor = [this](const QString &path) { return settingsRouteForSections(table.settingsSections(), path); };
        const auto step = [&s](const ParsedLocation &l) { return globalRedirect(s, l).location; };
        return resolveLocation(table, location, step);
    }
    // Both answers are fixed, and each question is logged with its argument before it is answered,
    // so checks holds the calls in order. Assigning a new snapshot drops these callbacks, so call
    // this after such an assignment.
    void withRights(bool team, bool partner)
    {
        snapshot.canManageTeam = [this, team](const QString &slug) { checks << u"team:"_s + slug; return team; };
        snapshot.canManagePartnerTeam = [this, partner](const QString &p) { checks << u"partner:"_s + p; return partner; };
    }

    // Declared before the table because members are initialised in this order and the table's
    // sections are made from these flags.
    std::shared_ptr<SettingsFlags> flags = std::make_shared<SettingsFlags>();
    RouteTable table{sampleSections(flags)};
    RedirectSnapshot snapshot = signedIn();
    QStringList checks;
};

TEST_F(Resolve, SignInSendsBackToTheReturnAddress)
{
    // A default RedirectSnapshot stands for a session still being restored. In the last row
    // "code=+" decodes to a single space, which counts as no code, so the signed-in user leaves
    // the login page for "/".
    const struct {
        const char *name;
        RedirectSnapshot snapshot;
        QString location;
        QString lands;
    } cases[] = {
        {"signed out keeps the address", signedOut(), u"/alerts?show=critical"_s, u"/login?from=%2Falerts%3Fshow%3Dcritical"_s},
        {"signed in returns to it", signedIn(), u"/login?from=%2Falerts%3Fshow%3Dcritical"_s, u"/alerts?show=critical"_s},
        {"explicit sign-out drops it", signedOut(true), u"/dashboards/d/abc"_s, u"/login"_s},
        {"explicit sign-out, then sign-in", signedIn(), u"/login"_s, u"/"_s},
        {"restoring waits on the splash", RedirectSnapshot{}, u"/alerts"_s, u"/splash?from=%2Falerts"_s},
        {"restoring at the splash stays", RedirectSnapshot{}, u"/splash?from=%2Falerts"_s, u"/splash?from=%2Falerts"_s},
        {"restored signed in", signedIn(), u"/splash?from=%2Falerts"_s, u"/alerts"_s},
        {"restored signed out", signedOut(), u"/splash?from=%2Falerts"_s, u"/login?from=%2Falerts"_s},
        {"another host", signedIn(), u"/login?from=//elsewhere"_s, u"/"_s},
        {"back to the splash", signedIn(), u"/login?from=/splash"_s, u"/"_s},
        {"a backslash", signedIn(), u"/login?from=%2Fa%5Cb"_s, u"/"_s},
        {"a control character", signedIn(), u"/login?from=%2Fa%0Ab"_s, u"/"_s},
        {"a reset link stays", signedIn(), u"/login?reset=1&email=a%40b.example&code=123"_s,
         u"/login?reset=1&email=a%40b.example&code=123"_s},
        {"an invite link stays", signedIn(), u"/login?invite=1&email=a%40b.example&token=t"_s,
         u"/login?invite=1&email=a%40b.example&token=t"_s},
        {"a reset link with a blank code is none", signedIn(), u"/login?reset=1&email=a%40b.example&code=+"_s, u"/"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        snapshot = c.snapshot;
        const Resolution r = resolve(c.location);
        EXPECT_EQ(r.location, c.lands);
        // An error resolution can report the very location asked for, so the location alone would
        // not prove a landing.
        EXPECT_FALSE(r.isError());
    }
}

TEST_F(Resolve, BetaAccessDenialWinsUntilCleared)
{
    snapshot.betaAccessDenied = true;
    // Even the made-up "/nowhere" ends here and not on the error route, and "/beta-access" itself
    // stays put without looping.
    for (const QString &l : {u"/"_s, u"/login"_s, u"/splash"_s, u"/nowhere"_s, u"/beta-access"_s})
        EXPECT_EQ(resolve(l).location, u"/beta-access"_s) << l.toStdString();
    EXPECT_EQ(resolve(u"/beta-access"_s).chain.last().kind, RouteKind::betaAccess);

    const struct {
        RedirectSnapshot snapshot;
        // These landings carry no "from" query: the beta page is not an address to come back to.
        QString lands;
    } cleared[] = {{RedirectSnapshot{}, u"/splash"_s}, {signedIn(), u"/"_s}, {signedOut(), u"/login"_s}};
    for (const auto &c : cleared) {
        snapshot = c.snapshot;
        EXPECT_EQ(resolve(u"/beta-access"_s).location, c.lands);
    }
}

TEST_F(Resolve, SettingsFallBackToTheHub)
{
    EXPECT_EQ(resolve(u"/settings/unknown"_s).location, u"/settings"_s);
    EXPECT_EQ(resolve(u"/settings/security/passkeys/more"_s).location, u"/settings"_s);
    EXPECT_EQ(resolve(u"/settings/a/b/c"_s).location, u"/settings"_s);
    EXPECT_EQ(resolve(u"/settings/security/unknown"_s).location, u"/settings"_s);

    const Resolution child = resolve(u"/settings/security/passkeys"_s);
    ASSERT_EQ(child.chain.size(), 3);
    EXPECT_EQ(child.chain[2].sectionId, u"security"_s);
    EXPECT_EQ(child.chain[2].childId, u"passkeys"_s);
    EXPECT_TRUE(child.chain[2].detail && child.chain[2].selfAnimated);

    // The flags are shared with the table, so nothing is rebuilt. Hiding a child affects that
    // child alone; hiding the section further down takes "devices" with it, although it resolved a
    // moment before.
    flags->passkeys = false;
    EXPECT_EQ(resolve(u"/settings/security/passkeys"_s).location, u"/settings"_s);
    EXPECT_EQ(resolve(u"/settings/security/devices"_s).location, u"/settings/security/devices"_s);
    flags->security = false;
    EXPECT_EQ(resolve(u"/settings/security"_s).location, u"/settings"_s);
    EXPECT_EQ(resolve(u"/settings/security/devices"_s).location, u"/settings"_s);
    EXPECT_EQ(resolve(u"/settings/about"_s).location, u"/settings/about"_s);
}

TEST_F(Resolve, TeamPagesNeedTheirRights)
{
    // The two bools are the answers the callbacks give, and the last field is the exact sequence
    // of questions. The redirect runs again on the location it produced, hence "team:north" twice
    // for "/team/oncall": once there and once at "/team?tab=oncall". Without a site the team
    // question is not asked.
    const struct {
        const char *name;
        std::optional<QString> site;
        bool team;
        bool partner;
        QString location;
        QString lands;
        QStringList checks;
    } cases[] = {
        {"tab routes", u"north"_s, true, true, u"/team/oncall"_s, u"/team?tab=oncall"_s,
         {u"team:north"_s, u"team:north"_s}},
        {"escalation", u"north"_s, true, true, u"/team/escalation"_s, u"/team?tab=escalation"_s,
         {u"team:north"_s, u"team:north"_s}},
        {"no team right", u"north"_s, false, true, u"/team"_s, u"/"_s, {u"team:north"_s}},
        {"no team right, partner page", u"north"_s, false, true, u"/team/partners/acme"_s, u"/"_s, {u"team:north"_s}},
        {"no partner right", u"north"_s, true, false, u"/team/partners/acme"_s, u"/team"_s,
         {u"team:north"_s, u"partner:acme"_s, u"team:north"_s}},
        {"both rights", u"north"_s, true, true, u"/team/partners/acme%20co"_s, u"/team/partners/acme%20co"_s,
         {u"team:north"_s, u"partner:acme co"_s}},
        {"no site: only the partner right", std::nullopt, false, true, u"/team/partners/acme"_s,
         u"/team/partners/acme"_s, {u"partner:acme"_s}},
        {"no site, no partner right", std::nullopt, false, false, u"/team/partners/acme"_s, u"/team"_s,
         {u"partner:acme"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        snapshot = signedIn();
        snapshot.activeSiteSlug = c.site;
        snapshot.currentClientId = c.site;
        withRights(c.team, c.partner);
        checks.clear();
        EXPECT_EQ(resolve(c.location).location, c.lands);
        EXPECT_EQ(checks, c.checks);
    }
}

TEST_F(Resolve, RefusedPartnerIsNeverCheckedAndNamesNoPage)
{
    withRights(true, true);
    // Three ways to be refused: an encoded slash, a second segment and an encoded "..". Team
    // questions may still be logged, so the check below filters for partner ones.
    for (const QString &l : {u"/team/partners/a%2Fb"_s, u"/team/partners/a/b"_s, u"/team/partners/%2E%2E"_s}) {
        SCOPED_TRACE(l.toStdString());
        checks.clear();
        const Resolution r = resolve(l);
        EXPECT_TRUE(r.isError());
        EXPECT_EQ(r.location, l);
        EXPECT_EQ(argumentsToVariantMap(RouteKind::routeError, routeArguments(r.chain.last(), parseLocation(l))),
                  (QVariantMap{{u"location"_s, l}}));
        EXPECT_TRUE(checks.filter(u"partner:"_s).isEmpty());
    }
}

TEST_F(Resolve, ArgumentsComeFromTheLocation)
{
    // Arguments are read from the location resolved to, not from the one passed in, so a
    // redirect's own query counts.
    const auto args = [this](const QString &location) {
        const Resolution r = resolve(location);
        return argumentsToVariantMap(r.chain.last().kind, routeArguments(r.chain.last(), parseLocation(r.location)));
    };
    EXPECT_EQ(args(u"/dashboards/d/abc?focusPanel=x"_s), (QVariantMap{{u"uid"_s, u"abc"_s}}));
    EXPECT_EQ(args(u"/dashboards/d/abc?focusPanel=12"_s), (QVariantMap{{u"uid"_s, u"abc"_s}, {u"focusPanel"_s, 12}}));
    EXPECT_EQ(args(u"/dashboards/d/abc?focusPanel=1.5"_s), (QVariantMap{{u"uid"_s, u"abc"_s}}));
    EXPECT_EQ(args(u"/?commandRun=r1"_s), (QVariantMap{{u"commandRun"_s, u"r1"_s}}));
    EXPECT_EQ(args(u"/approve/ch%201"_s), (QVariantMap{{u"challengeId"_s, u"ch 1"_s}}));
    EXPECT_EQ(args(u"/alerts?show=critical"_s), (QVariantMap{{u"show"_s, u"critical"_s}}));
    EXPECT_EQ(args(u"/alerts?show=breaches"_s), (QVariantMap{{u"show"_s, u"breaches"_s}}));
    // Matching is case-sensitive and an unknown value is dropped; an unknown tab, below, becomes
    // "people" instead.
    EXPECT_EQ(args(u"/alerts?show=Critical"_s), QVariantMap{});
    EXPECT_EQ(args(u"/team?tab=oncall"_s), (QVariantMap{{u"tab"_s, u"onCall"_s}}));
    EXPECT_EQ(args(u"/team?tab=nope"_s), (QVariantMap{{u"tab"_s, u"people"_s}}));
    EXPECT_EQ(args(u"/settings/security/passkeys"_s),
              (QVariantMap{{u"sectionId"_s, u"security"_s}, {u"childId"_s, u"passkeys"_s}}));

    const Resolution section = resolve(u"/settings/security"_s);
    // The back title is handed over beside the location and is no part of the address.
    EXPECT_EQ(routeArguments(section.chain.last(), parseLocation(section.location), SettingsBackTo{u"Settings"_s}).backToTitle,
              u"Settings"_s);

    snapshot = signedOut();
    EXPECT_EQ(args(u"/login?reset=1&email=+a%40b.example+&code=42&invite=1&token=t"_s),
              (QVariantMap{{u"resetEmail"_s, u"a@b.example"_s}, {u"resetCode"_s, u"42"_s}}));
    EXPECT_EQ(args(u"/login?invite=1&email=a%40b.example&token=t"_s),
              (QVariantMap{{u"inviteEmail"_s, u"a@b.example"_s}, {u"inviteToken"_s, u"t"_s}}));
}

TEST(ResolveLocation, LoopsAndLongChainsEndOnTheErrorRoute)
{
    const RouteTable table({});
    const RedirectStep bounce = [](const ParsedLocation &l) -> std::optional<QString> {
        return l.path == u"/alerts"_s ? u"/dashboards"_s : l.path == u"/dashboards"_s ? u"/alerts"_s : std::optional<QString>{};
    };
    const Resolution loop = resolveLocation(table, u"/alerts"_s, bounce);
    EXPECT_TRUE(loop.isError());
    EXPECT_EQ(loop.location, u"/alerts"_s);

    // "/r0" -> "/r1" -> ... -> "/rN" -> "/alerts"
    const auto chainOf = [](int n) {
        return RedirectStep([n](const ParsedLocation &l) -> std::optional<QString> {
            if (!l.path.startsWith(u"/r"))
                return std::nullopt;
            // mid(2) skips "/r", so "/r3" gives 3. With n = 4 the path goes r0, r1, r2, r3, r4 and
            // then "/alerts", which is five redirects; n = 5 makes six.
            const int i = l.path.mid(2).toInt();
            return i < n ? u"/r"_s + QString::number(i + 1) : u"/alerts"_s;
        });
    };
    EXPECT_EQ(resolveLocation(table, u"/r0"_s, chainOf(4)).location, u"/alerts"_s) << "five redirects";
    EXPECT_TRUE(resolveLocation(table, u"/r0"_s, chainOf(5)).isError()) << "six redirects";
    EXPECT_TRUE(resolveLocation(table, u"/unknown"_s, {}).isError());
    EXPECT_TRUE(resolveLocation(table, u"/dashboards//d/x"_s, {}).isError());
}

} // namespace

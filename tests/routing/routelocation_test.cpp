// Route keys of links, push data and toast launches placed as locations: one
// row per kind, arguments that must stay inside their segment or value, and
// the screen and arguments the route table then reads from each location.
#include "routing/routelocation.h"
#include "routing/routetable.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::routing;
using namespace Qt::StringLiterals;

namespace {

TEST(RouteLocation, EachKindAndItsArguments)
{
    // A space is written differently by place: "%20" in a path segment and in a login link, "+" in
    // the other query values, where a real plus becomes "%2B" ("a b+c" gives "a+b%2Bc"). A slash
    // in an id becomes "%2F", so "../x" stays inside one segment. An app location goes through as
    // it is.
    const struct {
        RouteKey key;
        QString location;
    } rows[] = {
        {RouteKey::commandCenter(), u"/"_s},
        {RouteKey::commandCenter(u"r/1"_s), u"/?commandRun=r%2F1"_s},
        {RouteKey::commandCenter(u"a b+c"_s), u"/?commandRun=a+b%2Bc"_s},
        {RouteKey::approval(u"c 1"_s), u"/approve/c%201"_s},
        {RouteKey::approval(u"a/b!*'()~é"_s), u"/approve/a%2Fb!*'()~%C3%A9"_s},
        {RouteKey::approval(u"../x?y#z"_s), u"/approve/..%2Fx%3Fy%23z"_s},
        {RouteKey::dashboardList(), u"/dashboards"_s},
        {RouteKey::dashboard(u"Ab_9-z"_s), u"/dashboards/d/Ab_9-z"_s},
        {RouteKey::dashboard(u"a b/c?d"_s), u"/dashboards/d/a%20b%2Fc%3Fd"_s},
        {RouteKey::dashboard(u"d1"_s, 4), u"/dashboards/d/d1?focusPanel=4"_s},
        {RouteKey::alertList(), u"/alerts"_s},
        {RouteKey::alertList(u"a b"_s), u"/alerts?alertId=a+b"_s},
        {RouteKey::alertList(u"7&show=all#x"_s), u"/alerts?alertId=7%26show%3Dall%23x"_s},
        {RouteKey::notificationSettings(), u"/settings/notifications"_s},
        {RouteKey::login({}), u"/login"_s},
        {RouteKey::login({{u"reset"_s, u"1"_s}, {u"email"_s, u"a+b@x.test"_s}, {u"code"_s, u"1 2"_s}}),
         u"/login?reset=1&email=a%2Bb%40x.test&code=1%202"_s},
        {RouteKey::appLocation(u"/alerts?show=critical"_s), u"/alerts?show=critical"_s},
    };
    for (const auto &row : rows)
        EXPECT_EQ(routeLocation(row.key), row.location) << row.location.toStdString();
}

// Where the router lands for each kind: the location routing gives a key is
// one the route table reads back with the key's own arguments.
TEST(RouteLocation, TheRouteTableReadsEachKeysArgumentsBack)
{
    // Holds the one settings section that the notification key's location names; the other keys
    // need none.
    const RouteTable table({{u"notifications"_s, {}, {}}});
    // Goes from key to text, parses the text and matches it with no redirect step between, so the
    // table alone decides the landing.
    const auto landing = [&](const RouteKey &key) {
        const ParsedLocation location = parseLocation(routeLocation(key));
        const QList<RouteMatch> chain = table.match(location);
        EXPECT_FALSE(chain.isEmpty()) << location.text.toStdString();
        // Calling last() on an empty list is not allowed, so a failed match yields the error kind
        // and the checks below report it.
        return chain.isEmpty() ? std::pair(RouteKind::routeError, RouteArguments{})
                               : std::pair(chain.last().kind, routeArguments(chain.last(), location));
    };

    // The two names are bound to one copied pair, which the std::tie() calls below assign anew for
    // each key.
    auto [kind, arguments] = landing(RouteKey::commandCenter(u"r/1 +"_s));
    EXPECT_EQ(kind, RouteKind::commandCenter);
    EXPECT_EQ(arguments.commandRun, u"r/1 +"_s);

    std::tie(kind, arguments) = landing(RouteKey::approval(u"x?y#z é!"_s));
    EXPECT_EQ(kind, RouteKind::approval);
    EXPECT_EQ(arguments.challengeId, u"x?y#z é!"_s);

    std::tie(kind, arguments) = landing(RouteKey::dashboard(u"a b?c#d"_s, 4));
    EXPECT_EQ(kind, RouteKind::dashboardViewer);
    EXPECT_EQ(arguments.uid, u"a b?c#d"_s);
    EXPECT_EQ(arguments.focusPanel, 4);

    EXPECT_EQ(landing(RouteKey::dashboardList()).first, RouteKind::dashboardList);
    // Only the kind is compared here; the escaped value itself is covered by the rows of the test
    // above.
    EXPECT_EQ(landing(RouteKey::alertList(u"7&show=all"_s)).first, RouteKind::alertList);
    EXPECT_EQ(landing(RouteKey::notificationSettings()).first, RouteKind::settings);

    std::tie(kind, arguments) =
        landing(RouteKey::login({{u"reset"_s, u"1"_s}, {u"email"_s, u"a+b@x.test"_s}, {u"code"_s, u"42"_s}}));
    EXPECT_EQ(kind, RouteKind::login);
    // The plus in the address has to survive the round trip: left unescaped, it would be read back
    // as a space.
    EXPECT_EQ(arguments.resetEmail, u"a+b@x.test"_s);
    EXPECT_EQ(arguments.resetCode, u"42"_s);
}

} // namespace

// Launch arguments, app-link payloads and push routes: pure functions. The
// routes read as the locations routing gives their keys.
#include "core/push/pushrouting.h"

#include "router/locatedtarget.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Gives the braced lists in the tables a type to convert to; the entries are copied into the
// LaunchPairs, so a row does not depend on the list.
LaunchPairs pairs(std::initializer_list<std::pair<QString, QString>> list)
{
    return LaunchPairs(list.begin(), list.end());
}

// Turns a target into text for comparison and failure messages. A missing client prints as "-",
// while an empty one would print as nothing before the comma, so the two stay apart.
std::string show(const std::optional<LocatedTarget> &target)
{
    if (!target)
        return "none";
    return "(" + target->clientId.value_or(u"-"_s).toStdString() + ", " + target->location.toStdString() + ")";
}

// Parser results carry a route and table rows carry a location. Going through located() brings
// both to the same text, so a test does not depend on how the route is built.
std::string show(const std::optional<NavigationTarget> &target)
{
    return show(located(target));
}

} // namespace

// Pieces are split at ";" and judged one by one: "junk" has no "=" and "=x" has no key, so both
// drop out while their neighbours stay. Space around a key is trimmed, and "a%2F1" decodes to
// "a/1".
TEST(LaunchArgument, ParsesPairsAndSkipsMalformedPieces)
{
    // The first "=" ends the key, so "k=a=b" gives "a=b". A broken escape or bytes that are not
    // UTF-8 (%FF) drop the whole pair, "+" stays a plus, and the last of two equal keys wins.
    const struct {
        QString argument;
        LaunchPairs parsed;
    } table[] = {
        {u"type=alert; clientId =acme;alertId=a%2F1;junk;=x"_s,
         pairs({{u"type"_s, u"alert"_s}, {u"clientId"_s, u"acme"_s}, {u"alertId"_s, u"a/1"_s}})},
        {u""_s, {}},
        {u";;"_s, {}},
        {u"=v"_s, {}},
        {u"k="_s, pairs({{u"k"_s, u""_s}})},
        {u"k=a=b"_s, pairs({{u"k"_s, u"a=b"_s}})},
        {u"k=50%"_s, {}},
        {u"k=%zz"_s, {}},
        {u"k=%FF"_s, {}},
        {u"k=a+b"_s, pairs({{u"k"_s, u"a+b"_s}})},
        {u"a=1;b=2;a=3"_s, pairs({{u"a"_s, u"3"_s}, {u"b"_s, u"2"_s}})},
        {u"k=%C3%A9;raw=é"_s, pairs({{u"k"_s, u"é"_s}})},
    };
    for (const auto &row : table)
        EXPECT_EQ(parseLaunchArgument(row.argument), row.parsed) << row.argument.toStdString();
}

// The client is optional and lenient: null, empty, missing or a number all mean no client. The
// location is strict: without a usable one the whole payload gives no target, even when the client
// is good.
TEST(AppLinkTarget, DecodesOnlyAnObjectWithALocation)
{
    // After JSON unescaping, the row with two backslashes holds a slash followed by one backslash;
    // it is refused like the "//" row.
    const struct {
        QString payload;
        std::optional<LocatedTarget> target;
    } table[] = {
        {uR"({"c":"acme","l":"/alerts"})"_s, LocatedTarget{u"acme"_s, u"/alerts"_s}},
        {uR"({"c":null,"l":"/x"})"_s, LocatedTarget{std::nullopt, u"/x"_s}},
        {uR"({"c":"","l":"/x"})"_s, LocatedTarget{std::nullopt, u"/x"_s}},
        {uR"({"c":7,"l":"/x"})"_s, LocatedTarget{std::nullopt, u"/x"_s}},
        {uR"({"l":"/x"})"_s, LocatedTarget{std::nullopt, u"/x"_s}},
        {uR"({"c":"acme","l":""})"_s, std::nullopt},
        // Only a path of the app: not relative, not another host.
        {uR"({"l":"7"})"_s, std::nullopt},
        {uR"({"l":"//team?tab=oncall"})"_s, std::nullopt},
        {uR"({"l":"/\\evil.example"})"_s, std::nullopt},
        {uR"({"l":"https://evil.example/alerts"})"_s, std::nullopt},
        {uR"({"c":"acme","l":5})"_s, std::nullopt},
        {uR"({"c":"acme"})"_s, std::nullopt},
        {uR"([{"l":"/x"}])"_s, std::nullopt},
        {u"not json"_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    for (const auto &row : table)
        EXPECT_EQ(show(decodeAppLinkTarget(row.payload)), show(row.target)) << row.payload.toStdString();
}

// The order of the rules matters. A client with a dashboard uid wins over any type, so the first
// row opens D1 although its type is "test", and dashboardUID goes before uid.
TEST(PushRoute, EachRuleOfThePushData)
{
    // A dashboard uid that breaks the alphabet ends the search: "d 1" with type "alert" gives no
    // route instead of falling through to the alerts. Approvals and test pushes drop the client
    // even when one is sent.
    const struct {
        LaunchPairs data;
        std::optional<LocatedTarget> target;
    } table[] = {
        {pairs({{u"clientId"_s, u"acme"_s}, {u"uid"_s, u"D1"_s}, {u"type"_s, u"test"_s}}),
         LocatedTarget{u"acme"_s, u"/dashboards/d/D1"_s}},
        {pairs({{u"clientId"_s, u"acme"_s}, {u"dashboardUID"_s, u" D2 "_s}, {u"uid"_s, u"D1"_s}}),
         LocatedTarget{u"acme"_s, u"/dashboards/d/D2"_s}},
        {pairs({{u"uid"_s, u"D1"_s}}), std::nullopt},
        {pairs({{u"type"_s, u"alert"_s}}), LocatedTarget{std::nullopt, u"/alerts"_s}},
        {pairs({{u"type"_s, u"alert_status"_s}, {u"clientId"_s, u" acme "_s}}),
         LocatedTarget{u"acme"_s, u"/alerts"_s}},
        {pairs({{u"alertId"_s, u"a b"_s}}), LocatedTarget{std::nullopt, u"/alerts?alertId=a+b"_s}},
        {pairs({{u"type"_s, u"command_result"_s}, {u"runId"_s, u"r/1"_s}}),
         LocatedTarget{std::nullopt, u"/?commandRun=r%2F1"_s}},
        {pairs({{u"type"_s, u"command_result"_s}, {u"clientId"_s, u"acme"_s}}), LocatedTarget{u"acme"_s, u"/"_s}},
        {pairs({{u"type"_s, u"stepup_approval"_s}, {u"challengeId"_s, u"c 1"_s}, {u"clientId"_s, u"acme"_s}}),
         LocatedTarget{std::nullopt, u"/approve/c%201"_s}},
        {pairs({{u"type"_s, u"stepup_approval"_s}}), std::nullopt},
        {pairs({{u"type"_s, u"test"_s}, {u"clientId"_s, u"acme"_s}}),
         LocatedTarget{std::nullopt, u"/settings/notifications"_s}},
        {pairs({{u"type"_s, u"Alert"_s}}), std::nullopt},
        {pairs({{u"clientId"_s, u"acme"_s}}), std::nullopt},
        // A dashboard uid becomes a route segment as it is: only its own alphabet.
        {pairs({{u"clientId"_s, u"acme"_s}, {u"uid"_s, u"Ab_9-z"_s}}), LocatedTarget{u"acme"_s, u"/dashboards/d/Ab_9-z"_s}},
        {pairs({{u"clientId"_s, u"acme"_s}, {u"uid"_s, u"../../settings"_s}}), std::nullopt},
        {pairs({{u"clientId"_s, u"acme"_s}, {u"uid"_s, u"d1?focusPanel=3"_s}}), std::nullopt},
        {pairs({{u"clientId"_s, u"acme"_s}, {u"dashboardUID"_s, u"d 1"_s}, {u"type"_s, u"alert"_s}}), std::nullopt},
        {pairs({{u"clientId"_s, u"acme"_s}, {u"uid"_s, u"d%2F1"_s}}), std::nullopt},
        {pairs({{u"clientId"_s, u"acme"_s}, {u"uid"_s, u"été"_s}}), std::nullopt},
        // Other data lands in one encoded segment or query value.
        {pairs({{u"type"_s, u"stepup_approval"_s}, {u"challengeId"_s, u"../x?y#z"_s}}),
         LocatedTarget{std::nullopt, u"/approve/..%2Fx%3Fy%23z"_s}},
        {pairs({{u"type"_s, u"stepup_approval"_s}, {u"challengeId"_s, u".."_s}}), std::nullopt},
        {pairs({{u"clientId"_s, u"acme"_s}, {u"alertId"_s, u"7&show=all#x"_s}}),
         LocatedTarget{u"acme"_s, u"/alerts?alertId=7%26show%3Dall%23x"_s}},
    };
    for (const auto &row : table)
        EXPECT_EQ(show(pushRouteFromData(row.data)), show(row.target)) << show(row.target);
    // Segment encoding escapes the slash and the UTF-8 bytes of "é" but leaves !*'()~ as they are.
    // A space is %20 in a segment and "+" in a query value, as the rows above show.
    EXPECT_EQ(routing::routeLocation(RouteKey::approval(u"a/b!*'()~é"_s)), u"/approve/a%2Fb!*'()~%C3%A9"_s);
}

TEST(LaunchTarget, ThePayloadDecidesForTheAppsOwnToasts)
{
    // The JSON is percent-encoded as one value, so it passes the split into pairs whole and comes
    // back as the text expected from localToastPayload.
    const QString own = u"payload=%7B%22c%22%3A%22acme%22%2C%22l%22%3A%22%2Falerts%22%7D"_s;
    EXPECT_EQ(show(launchTarget(own)), "(acme, /alerts)");
    EXPECT_TRUE(isLocalToastLaunch(own));
    EXPECT_EQ(localToastPayload(own), uR"({"c":"acme","l":"/alerts"})"_s);
    // The presence of the payload key decides, not its quality: an unreadable payload gives no
    // target, and type=test beside it is not tried.
    EXPECT_EQ(show(launchTarget(u"payload=not-json;type=test"_s)), "none");
    EXPECT_EQ(show(launchTarget(u"type=test"_s)), "(-, /settings/notifications)");
    EXPECT_FALSE(isLocalToastLaunch(u"type=test"_s));
    // No payload key gives nullopt, which callers can tell from an empty payload.
    EXPECT_EQ(localToastPayload(u"type=test"_s), std::nullopt);
    EXPECT_EQ(show(launchTarget(u""_s)), "none");
}

TEST(LaunchArgument, EncodesValuesAndAppLinksRoundTrip)
{
    EXPECT_EQ(encodeLaunchArgument({}), QString());
    // A space must be written as %20, because the parser keeps "+" as a plus.
    EXPECT_EQ(encodeLaunchArgument(pairs({{u"a"_s, u"x y"_s}, {u"b"_s, u"\u00e9"_s}})), u"a=x%20y;b=%C3%A9"_s);
    // The second location holds ";" and "=", the separators of the launch argument, so it survives
    // only if the value is encoded.
    for (const LocatedTarget &target : {LocatedTarget{u"acme"_s, u"/alerts"_s},
                                        LocatedTarget{std::nullopt, u"/alerts?alertId=a;b=c"_s}}) {
        const QString payload = encodeAppLinkTarget(target.clientId, target.location);
        EXPECT_EQ(located(decodeAppLinkTarget(payload)), std::optional(target)) << payload.toStdString();
        // Two layers are undone here: the percent-encoding of the argument, then the JSON of the
        // payload.
        EXPECT_EQ(located(launchTarget(encodeLaunchArgument(pairs({{u"payload"_s, payload}})))), std::optional(target));
    }
    EXPECT_EQ(encodeAppLinkTarget(std::nullopt, u"/"_s), uR"({"c":null,"l":"/"})"_s);
}

// A tag needs both client and alert id, each trimmed, joined as "acme:7". The type "test" is
// checked first, so it wins even when both ids are present.
TEST(PushTag, AlertsOfASiteAndTestPushes)
{
    const struct {
        LaunchPairs data;
        std::optional<QString> tag;
    } table[] = {
        {pairs({{u"type"_s, u"test"_s}, {u"clientId"_s, u"acme"_s}, {u"alertId"_s, u"7"_s}}), u"test"_s},
        {pairs({{u"clientId"_s, u" acme"_s}, {u"alertId"_s, u"7 "_s}}), u"acme:7"_s},
        {pairs({{u"clientId"_s, u"acme"_s}}), std::nullopt},
        {pairs({{u"alertId"_s, u"7"_s}}), std::nullopt},
    };
    for (const auto &row : table)
        EXPECT_EQ(pushNotificationTag(row.data), row.tag);
    // A number is an error and is not converted to text, while a null value is skipped, so "x"
    // leaves no pair.
    EXPECT_THROW((void)pushDataPairs(QVariantMap{{u"alertId"_s, 7}}), std::invalid_argument);
    EXPECT_EQ(pushDataPairs(QVariantMap{{u"alertId"_s, u"7"_s}, {u"x"_s, QVariant()}}), pairs({{u"alertId"_s, u"7"_s}}));
}

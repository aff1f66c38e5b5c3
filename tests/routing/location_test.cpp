/*
 * Checks the text side of routing: splitting a location into its path, raw query and decoded
 * pairs, encoding a query value, and decoding one path segment. The functions are called directly,
 * with no router behind them.
 */
#include "routing/location.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo::routing;

namespace {

TEST(Location, SplitsPathAndDecodesTheQueryOnce)
{
    const ParsedLocation l = parseLocation(u"/dashboards/d/abc/?focusPanel=3&q=a+b%2Bc&q=%252F&flag#frag"_s);
    EXPECT_EQ(l.path, u"/dashboards/d/abc"_s);
    // The raw query keeps its escapes and its order, while the path has lost its trailing slash
    // and the text its fragment.
    EXPECT_EQ(l.rawQuery, u"focusPanel=3&q=a+b%2Bc&q=%252F&flag"_s);
    EXPECT_EQ(l.text, u"/dashboards/d/abc?focusPanel=3&q=a+b%2Bc&q=%252F&flag"_s);
    EXPECT_EQ(l.segments(), (QStringList{u"dashboards"_s, u"d"_s, u"abc"_s}));
    ASSERT_EQ(l.query.size(), 4);
    EXPECT_EQ(l.query[1].second, u"a b+c"_s);
    // "%252F" decodes to "%2F"; a second pass would turn that into "/". The earlier value "a b+c"
    // is passed over.
    EXPECT_EQ(l.value(u"q"), u"%2F"_s) << "the last value wins, decoded once";
    EXPECT_EQ(l.value(u"flag"), u""_s);
    EXPECT_FALSE(l.value(u"missing").has_value());

    EXPECT_EQ(parseLocation(u""_s).text, u"/"_s);
    EXPECT_EQ(parseLocation(u"/alerts?"_s).text, u"/alerts"_s);
}

TEST(Location, QueryComponentEncodingKeepsOnlyTheUnreservedSet)
{
    EXPECT_EQ(encodeQueryComponent(u"/alerts?show=critical"_s), u"%2Falerts%3Fshow%3Dcritical"_s);
    EXPECT_EQ(encodeQueryComponent(u"a b+c&d"_s), u"a+b%2Bc%26d"_s);
    EXPECT_EQ(encodeQueryComponent(u"Az09-_.!~*'()"_s), u"Az09-_.!~*'()"_s);
    EXPECT_EQ(encodeQueryComponent(u"é#%"_s), u"%C3%A9%23%25"_s);
}

TEST(Location, PathParametersAreOneCleanSegment)
{
    // Refusals are judged on the decoded text, so "%2E%2E" is refused as "..".
    const struct {
        QString segment;
        std::optional<QString> decoded;
    } cases[] = {
        {u"abc"_s, u"abc"_s},
        {u"boiler%20room"_s, u"boiler room"_s},
        {u"a%252Fb"_s, u"a%2Fb"_s}, // decoded once only
        {u"a%2Fb"_s, std::nullopt},
        {u"a%5Cb"_s, std::nullopt},
        {u"a%0Ab"_s, std::nullopt},
        {u"a%7F"_s, std::nullopt},
        {u"."_s, std::nullopt},
        {u"%2E%2E"_s, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.segment.toStdString());
        EXPECT_EQ(decodePathParameter(c.segment), c.decoded);
    }
}

} // namespace

/*
 * Checks how template variables are substituted into query text and into text for people, and how
 * a data source is picked for a panel. The first two tests are tables: a row holds a text, the
 * selected values, the variable definitions and the expected result, and one loop runs the
 * function under test over the rows. Variables come from a shared helper and are then adjusted, so
 * the definitions at the top of a test explain the rows below them. The last test calls the
 * resolvers directly, where the order of variables and targets decides the answer.
 */
#include "data/sitedata/interpolation/interpolation.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Sets the name, the type custom and the two flags, and leaves options, allValue, query and
// current at their defaults. A test that needs one of those assigns it on the returned copy.
TemplateVariable interpolationVariable(const QString &name, bool multi, bool includeAll)
{
    TemplateVariable v;
    v.name = name;
    v.type = u"custom"_s;
    v.multi = multi;
    v.includeAll = includeAll;
    return v;
}

// The rows are initialised by position, so a new or moved field changes the meaning of existing
// rows. The label is printed when a row fails, since the loop gives the same source line for all
// of them.
struct InterpolationCase {
    const char *label;
    QString text;
    TemplateValues values;
    QList<TemplateVariable> variables;
    QString expected;
};

} // namespace

TEST(Interpolation, SubstitutesSelectedValues)
{
    // Both definitions share one name, so the same text can be run against either. The multi flag
    // decides how a value such as a,b is written: as 'a', 'b' when set, unchanged when not.
    const TemplateVariable multiHost = interpolationVariable(u"host"_s, true, false);
    const TemplateVariable singleHost = interpolationVariable(u"host"_s, false, false);

    // Has an allValue and options at once, so the expected % shows that allValue takes precedence
    // over the option list. It goes in without quotes.
    TemplateVariable allWithAllValue = interpolationVariable(u"host"_s, false, true);
    allWithAllValue.allValue = u"%"_s;
    allWithAllValue.options = {u"x"_s, u"y"_s};

    TemplateVariable allWithOptions = interpolationVariable(u"host"_s, false, true);
    allWithOptions.allValue = u""_s;
    // The list contains the $__all marker itself, which must not end up in the SQL: x, $__all, y
    // expands to 'x', 'y'.
    allWithOptions.options = {u"x"_s, u"$__all"_s, u"y"_s};

    // With neither options nor allValue set, All expands to the variable's own query, trimmed so
    // that it fits inside IN (...) as a subquery.
    TemplateVariable allFromQuery = interpolationVariable(u"host"_s, false, true);
    allFromQuery.type = u"query"_s;
    allFromQuery.query = u"  SELECT h FROM t \n"_s;

    // Nothing is left of this query after trimming, so there is no expansion and the $__all marker
    // itself is written into the text.
    TemplateVariable blankQuery = allFromQuery;
    blankQuery.query = u"   "_s;

    // The pair for a variable with no entry in the values: a multi variable uses its current,
    // while a single one leaves $host in the text although it has a current.
    TemplateVariable multiWithCurrent = multiHost;
    multiWithCurrent.current = u"a,b"_s;
    TemplateVariable singleWithCurrent = singleHost;
    singleWithCurrent.current = u"a"_s;

    // includeAll is off here, yet with neither a value nor a current the multi variable still
    // expands to its whole option list.
    TemplateVariable multiOptionsNoCurrent = multiHost;
    multiOptionsNoCurrent.options = {u"x"_s, u"y"_s};

    // Shares the prefix host with another name. In $host_id/$host-x the first name runs through
    // the underscore and the second ends at the hyphen. Only host_id has a definition in that row,
    // hence the quotes around 7 and none around h.
    TemplateVariable hostId = interpolationVariable(u"host_id"_s, true, false);
    // Same name as multiHost but not multi. Listed after it, this definition applies, and a,b
    // stays unquoted.
    TemplateVariable replaced = multiHost;
    replaced.multi = false;

    const QString in = u"WHERE h IN ($host)"_s;
    // Multi values are split at commas, trimmed, stripped of empty pieces and quoted with inner
    // quotes doubled; single values go in as they are, so quoting them is up to the text.
    // Replacement is one pass: $a with the value $b yields $b, which is not looked up again. In
    // $$host the first dollar stays and the rest is replaced, giving $a.
    const InterpolationCase cases[] = {
        {"multi, bare", in, {{u"host"_s, u"a,b"_s}}, {multiHost}, u"WHERE h IN ('a', 'b')"_s},
        {"multi, braces", u"WHERE h IN (${host})"_s, {{u"host"_s, u"a,b"_s}}, {multiHost},
         u"WHERE h IN ('a', 'b')"_s},
        {"blanks and empty pieces", in, {{u"host"_s, u"a , ,b"_s}}, {multiHost},
         u"WHERE h IN ('a', 'b')"_s},
        {"only commas and blanks", in, {{u"host"_s, u" , ,"_s}}, {multiHost}, u"WHERE h IN ()"_s},
        {"quotes doubled", in, {{u"host"_s, u"O'Brien,b"_s}}, {multiHost},
         u"WHERE h IN ('O''Brien', 'b')"_s},
        {"all: allValue unquoted", in, {{u"host"_s, u"$__all"_s}}, {allWithAllValue},
         u"WHERE h IN (%)"_s},
        {"all: options without the all entry", in, {{u"host"_s, u"$__all"_s}}, {allWithOptions},
         u"WHERE h IN ('x', 'y')"_s},
        {"all: trimmed query", in, {{u"host"_s, u"$__all"_s}}, {allFromQuery},
         u"WHERE h IN (SELECT h FROM t)"_s},
        {"all: nothing to expand to", in, {{u"host"_s, u"$__all"_s}}, {blankQuery},
         u"WHERE h IN ($__all)"_s},
        {"empty value of a multi variable is all", in, {{u"host"_s, u""_s}}, {allWithOptions},
         u"WHERE h IN ('x', 'y')"_s},
        {"single value unquoted", u"h = '$host'"_s, {{u"host"_s, u"it's"_s}}, {singleHost},
         u"h = 'it's'"_s},
        {"value without a variable", u"h = $host"_s, {{u"host"_s, u"a,b"_s}}, {}, u"h = a,b"_s},
        {"built-ins untouched", u"$__timeFilter(t) ${__interval} $__all"_s,
         {{u"__timeFilter"_s, u"x"_s}, {u"__interval"_s, u"x"_s}, {u"__all"_s, u"x"_s}}, {multiHost},
         u"$__timeFilter(t) ${__interval} $__all"_s},
        {"unknown name untouched", u"$unknown ${unknown}"_s, {{u"host"_s, u"a"_s}}, {multiHost},
         u"$unknown ${unknown}"_s},
        {"multi variable falls back to current", in, {}, {multiWithCurrent},
         u"WHERE h IN ('a', 'b')"_s},
        {"multi variable without current is all", in, {}, {multiOptionsNoCurrent},
         u"WHERE h IN ('x', 'y')"_s},
        {"single variable without a value untouched", in, {}, {singleWithCurrent}, in},
        {"nothing to apply", u"$host ${host}"_s, {}, {}, u"$host ${host}"_s},
        {"bare name takes the longest run", u"$host_id/$host-x"_s,
         {{u"host_id"_s, u"7"_s}, {u"host"_s, u"h"_s}}, {hostId}, u"'7'/h-x"_s},
        {"later variable of a name wins", in, {{u"host"_s, u"a,b"_s}}, {multiHost, replaced},
         u"WHERE h IN (a,b)"_s},
        {"substituted text is not scanned again", u"$a $b"_s,
         {{u"a"_s, u"$b"_s}, {u"b"_s, u"${a}"_s}}, {}, u"$b ${a}"_s},
        {"unclosed brace and lone dollar", u"${host $ $$host"_s, {{u"host"_s, u"a"_s}}, {},
         u"${host $ $a"_s},
    };
    for (const InterpolationCase &c : cases)
        EXPECT_EQ(interpolateVariables(c.text, c.values, c.variables), c.expected) << c.label;
}

TEST(Interpolation, TextForPeopleIsPlainAndAllReadsAll)
{
    const TemplateVariable multiHost = interpolationVariable(u"host"_s, true, false);
    const TemplateVariable singleHost = interpolationVariable(u"host"_s, false, false);
    // Has a query but no options. The same definition serves both functions below: text for people
    // says All, while query text receives the SELECT.
    TemplateVariable allFromQuery = interpolationVariable(u"host"_s, true, true);
    allFromQuery.type = u"query"_s;
    allFromQuery.query = u"SELECT name FROM pumps"_s;
    // A copy that keeps the query and adds allValue and options. Any of the three could stand for
    // All in a query, and none of them may show up in text for people.
    TemplateVariable allWithAllValue = allFromQuery;
    allWithAllValue.allValue = u"%"_s;
    allWithAllValue.options = {u"x"_s, u"y"_s};
    TemplateVariable multiWithCurrent = multiHost;
    // The saved form has a bare comma; the text for people joins the pieces with a comma and a
    // blank.
    multiWithCurrent.current = u"Pump 1,Pump 2"_s;

    const QString in = u"Flow of $host"_s;
    const InterpolationCase cases[] = {
        {"multi joined unquoted", in, {{u"host"_s, u"Pump 1, ,Pump 2"_s}}, {multiHost},
         u"Flow of Pump 1, Pump 2"_s},
        {"quotes kept as written", in, {{u"host"_s, u"O'Brien"_s}}, {multiHost}, u"Flow of O'Brien"_s},
        {"all without options is not the query", in, {{u"host"_s, u"$__all"_s}}, {allFromQuery},
         u"Flow of All"_s},
        {"all with an allValue", in, {{u"host"_s, u"$__all"_s}}, {allWithAllValue}, u"Flow of All"_s},
        {"nothing selected is all", in, {{u"host"_s, u""_s}}, {allWithAllValue}, u"Flow of All"_s},
        {"saved selection", u"Flow of ${host}"_s, {}, {multiWithCurrent}, u"Flow of Pump 1, Pump 2"_s},
        {"single value as is", in, {{u"host"_s, u"a,b"_s}}, {singleHost}, u"Flow of a,b"_s},
        {"built-ins and unknown names untouched", u"$__interval $other"_s, {{u"host"_s, u"a"_s}},
         {multiHost}, u"$__interval $other"_s},
    };
    for (const InterpolationCase &c : cases) {
        EXPECT_EQ(interpolateVariablesAsText(c.text, c.values, c.variables), c.expected) << c.label;
    }
    // Queries keep the SQL form.
    EXPECT_EQ(interpolateVariables(in, {{u"host"_s, u"$__all"_s}}, {allFromQuery}),
              u"Flow of SELECT name FROM pumps"_s);
}

TEST(Interpolation, ChoosesDatasource)
{
    Dashboard dashboard;
    TemplateVariable plain = interpolationVariable(u"host"_s, false, false);
    TemplateVariable ds = interpolationVariable(u"ds"_s, false, false);
    ds.type = u"datasource"_s;
    TemplateVariable ds2 = interpolationVariable(u"ds2"_s, false, false);
    ds2.type = u"datasource"_s;
    // The order matters: plain comes first and has to be passed over because of its type, and ds
    // is asked before ds2.
    dashboard.templating = {plain, ds, ds2};

    // The panel says postgres, but a reference made from a variable's value is expected with
    // mysql, so the type is not taken over from the panel.
    const DataSourceRef panelSource{u"panel-src"_s, u"postgres"_s};
    const DataSourceRef targetSource{u"target-src"_s, std::nullopt};
    Target withSource{u"A"_s, u"SELECT 1"_s, targetSource, std::nullopt};
    Target withoutSource{u"A"_s, u"SELECT 1"_s, std::nullopt, std::nullopt};
    const DataSourceRef siteA{u"site-a"_s, u"mysql"_s};
    // The fallback when neither variables, targets nor panel name a source.
    const DataSourceRef unknown{u"unknown"_s, u"mysql"_s};

    // The first data-source variable with a value wins over targets and panel.
    EXPECT_EQ(resolveDatasource(panelSource, {withSource}, {{u"ds"_s, u"site-a"_s}}, dashboard), siteA);
    // An empty value counts as no choice, so the search goes on from ds to ds2.
    EXPECT_EQ(resolveDatasource(panelSource, {withSource}, {{u"ds"_s, u""_s}, {u"ds2"_s, u"site-a"_s}},
                                dashboard),
              siteA);
    // A value on a variable of another type does not count.
    EXPECT_EQ(resolveDatasource(std::nullopt, {}, {{u"host"_s, u"site-b"_s}}, dashboard), unknown);

    const TemplateValues empty{{u"ds"_s, u""_s}};
    // Only the first target is consulted. With the two swapped, the panel's source is chosen
    // although the second target names one.
    EXPECT_EQ(resolveDatasource(panelSource, {withSource, withoutSource}, empty, dashboard), targetSource);
    EXPECT_EQ(resolveDatasource(panelSource, {withoutSource, withSource}, empty, dashboard), panelSource);
    EXPECT_EQ(resolveDatasource(std::nullopt, {withoutSource}, empty, dashboard), unknown);

    EXPECT_EQ(resolveDatasourceForVariables({{u"ds2"_s, u"site-a"_s}}, dashboard), siteA);
    // This variant knows neither targets nor panel and returns nothing instead of the unknown
    // fallback, so the caller can tell that no variable decided.
    EXPECT_EQ(resolveDatasourceForVariables(empty, dashboard), std::nullopt);
}

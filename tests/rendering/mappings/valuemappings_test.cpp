/*
 * Checks how a JSON value is replaced by text, colour and index through a list of mappings: exact
 * values, numeric ranges, regular expressions and special values. getValueMappingResult takes the
 * first match in list order. Regex patterns go through stringToJsRegex, which has to keep their
 * ECMAScript meaning on top of PCRE2, and a match is then rewritten with the replacement template.
 * A pattern that is invalid or too costly counts as no match and is logged once, which MapTestLog
 * observes by installing an error reporter of its own.
 */
#include "grafana_compat/mappings/valuemappings.h"

#include "core/errors/reporterror.h"
#include "core/log/applog.h"
#include "core/log/logerrorreporter.h"
#include "core/network/httpfailure.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <limits>

namespace korvo {
namespace {

MappingResult mapTestResult(const QString &text, std::optional<QString> color = std::nullopt)
{
    return MappingResult{text, std::move(color), std::nullopt};
}

ValueMapping mapTestRange(std::optional<double> from, std::optional<double> to, const QString &text)
{
    return ValueMapping::rangeToText(RangeOptions{mapTestResult(text), from, to});
}

ValueMapping mapTestRegex(const QString &pattern, std::optional<QString> text, std::optional<QString> color = {})
{
    // The fixed index 3 lets tests see that the index reaches the result.
    return ValueMapping::regex(RegexOptions{pattern, MappingResult{std::move(text), std::move(color), 3}});
}

ValueMapping mapTestSpecial(SpecialValueMatch match, const QString &text)
{
    return ValueMapping::special(SpecialOptions{match, mapTestResult(text)});
}

std::optional<QString> mapTestText(const QList<ValueMapping> &mappings, const QJsonValue &value)
{
    // Three outcomes stay apart: no matching mapping gives the placeholder text, a match without
    // text gives nullopt, and otherwise the text itself is returned.
    const auto result = getValueMappingResult(mappings, value);
    return result ? result->text : std::optional<QString>(QStringLiteral("<none>"));
}

// Routes the error reporter to a log of the test's own for its lifetime.
class MapTestLog {
public:
    MapTestLog() : m_log(std::make_shared<AppLog>()), m_reporter(m_log) { installErrorReporter(&m_reporter); }
    // Runs before the members are destroyed, so the reporter is uninstalled while it still exists.
    // It leaves none installed instead of restoring an earlier one, so the lifetimes of two such
    // objects must not overlap.
    ~MapTestLog() { installErrorReporter(nullptr); }
    [[nodiscard]] int warningsAbout(const QString &pattern) const
    {
        int n = 0;
        for (const LogRecord &r : m_log->history()) {
            if (r.title == QStringLiteral("ValueMappings") && r.message.contains(pattern))
                ++n;
        }
        return n;
    }

private:
    // Must stand before m_reporter, which is built from it.
    std::shared_ptr<AppLog> m_log;
    LogErrorReporter m_reporter;
};

TEST(ValueMappingsTest, FirstMatchingMappingInAuthoredOrderWins)
{
    // Exact values are compared as text: the number 1 and the string 1 both give On, but the
    // string 1.0 differs from 1 and falls through to the range, which reads it as a number and
    // gives Low.
    const QList<ValueMapping> mappings{
        ValueMapping::valueToText({{QStringLiteral("1"), mapTestResult(QStringLiteral("On"))},
                                   {QStringLiteral("true"), mapTestResult(QStringLiteral("Yes"))},
                                   {QStringLiteral("1.5"), mapTestResult(QStringLiteral("Half"))}}),
        mapTestRange(0, 10, QStringLiteral("Low")),
    };
    const struct {
        QJsonValue value;
        const char *text;
    } cases[] = {
        {1.0, "On"}, {1.5, "Half"}, {5.0, "Low"}, {QStringLiteral("5"), "Low"}, {QStringLiteral("1"), "On"},
        {true, "Yes"}, {QStringLiteral("1.0"), "Low"}, {11.0, "<none>"}, {QJsonValue(), "<none>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mapTestText(mappings, c.value), QString::fromLatin1(c.text)) << c.text;
    EXPECT_FALSE(getValueMappingResult({}, 1.0).has_value());
}

TEST(ValueMappingsTest, RangesAreInclusiveAndReadTheLeadingNumber)
{
    const QList<ValueMapping> upTo10{mapTestRange(std::nullopt, 10, QStringLiteral("Low"))};
    const QList<ValueMapping> only12{mapTestRange(12, 12, QStringLiteral("Twelve"))};
    const QList<ValueMapping> reversed{mapTestRange(10, 0, QStringLiteral("Never"))};
    EXPECT_EQ(mapTestText(upTo10, -1e9), QStringLiteral("Low"));
    EXPECT_EQ(mapTestText(upTo10, 10.0), QStringLiteral("Low"));
    EXPECT_EQ(mapTestText(upTo10, 10.0001), QStringLiteral("<none>"));
    EXPECT_EQ(mapTestText(upTo10, -std::numeric_limits<double>::infinity()), QStringLiteral("Low"));
    // The leading number decides: 12abc reads as 12, 1.2e1x as 1.2 times 10, and the array as 12,
    // its first element.
    EXPECT_EQ(mapTestText(only12, QStringLiteral("  12abc")), QStringLiteral("Twelve"));
    EXPECT_EQ(mapTestText(only12, QStringLiteral("1.2e1x")), QStringLiteral("Twelve"));
    EXPECT_EQ(mapTestText(only12, QJsonArray{12, 13}), QStringLiteral("Twelve"));
    // None of these yields a number, so even a range open at the bottom does not match.
    for (const QJsonValue &v : {QJsonValue(), QJsonValue(true), QJsonValue(QStringLiteral("abc")),
                                QJsonValue(std::numeric_limits<double>::quiet_NaN())})
        EXPECT_EQ(mapTestText(upTo10, v), QStringLiteral("<none>"));
    EXPECT_EQ(mapTestText(reversed, 5.0), QStringLiteral("<none>"));
}

TEST(ValueMappingsTest, ParseFloatAsEcmaScript)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Parsing stops at the first character that cannot continue the number: 3.e drops the bare e,
    // and 0x10 is 0 because hexadecimal is not read. A no-break space in front is skipped like an
    // ordinary blank.
    const struct {
        QJsonValue value;
        double expected;
    } cases[] = {
        {QStringLiteral("  12abc"), 12}, {QStringLiteral("-.5e1x"), -5}, {QStringLiteral("3.e"), 3},
        {QStringLiteral("1e+2"), 100}, {QStringLiteral("0x10"), 0}, {QStringLiteral("-Infinityx"), -inf},
        {QStringLiteral("+Infinity"), inf}, {QStringLiteral("\u00a07"), 7}, {7.25, 7.25},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseFloat(c.value), c.expected) << jsValueToString(c.value).toStdString();
    for (const QJsonValue &v : {QJsonValue(true), QJsonValue(QStringLiteral(".")), QJsonValue(QStringLiteral("e5")),
                                QJsonValue(QStringLiteral("")), QJsonValue(QStringLiteral("+-1"))})
        EXPECT_TRUE(std::isnan(parseFloat(v))) << jsValueToString(v).toStdString();
}

TEST(ValueMappingsTest, RegexMappingsRewriteWithTemplatesAndFlags)
{
    // A pattern without slashes must match the whole value, so temp rejects temp1; in the slash
    // form a partial match is enough, and without the g flag just the first match is replaced.
    // Empty matches count: x* on abc matches before each letter and at the end. A group that took
    // no part is inserted as nothing, and a back-reference to it matches the empty string. The
    // escaped question mark in one C++ literal keeps two question marks and a slash from forming a
    // trigraph.
    const struct {
        const char *pattern;
        const char *text;
        const char *value;
        const char *expected;
    } cases[] = {
        {"/^temp(\\d+)$/i", "Sensor $1", "TEMP42", "Sensor 42"},
        {"temp", "T", "temp", "T"},
        {"temp", "T", "temp1", "<none>"},
        {"/o/g", "0", "foo", "f00"},
        {"/o/", "0", "foo", "f0o"},
        {"/x*/g", "-", "abc", "-a-b-c-"},
        {"/a?\?/g", "-", "aa", "-a-a-"},
        {"/(\\w)(\\d)?/g", "[$2$1]", "a1b", "[1a][b]"},
        {"/^b$/m", "B", "a\nb", "a\nB"},
        {"/^b$/", "B", "a\nb", "<none>"},
        {"/a.b/s", "X", "a\nb", "X"},
        {"/a.b/", "X", "a\rb", "<none>"},
        {"/^/gm", "> ", "a\r\nb", "> a\r> \n> b"},
        {"/b$/m", "B", "ab\r\nb", "aB\r\nb"},
        {"/a$/", "X", "a\n", "<none>"},
        {"/a[^]b/", "X", "a\nb", "X"},
        {"/a[]/", "X", "a", "<none>"},
        {"/^\\u0041\\x42$/", "X", "AB", "X"},
        {"/^\\u{2}$/", "X", "uu", "X"},
        {"/^(?:(a)|b)\\1$/", "X", "b", "X"},
        {"/a/y", "X", "a", "X"},
        {"", "empty", "", "empty"},
        {"/\\//", "|", "a/b", "a|b"},
    };
    for (const auto &c : cases) {
        const QList<ValueMapping> mappings{mapTestRegex(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text))};
        EXPECT_EQ(mapTestText(mappings, QString::fromUtf8(c.value)), QString::fromUtf8(c.expected))
            << c.pattern << " on " << c.value;
    }
}

TEST(ValueMappingsTest, PatternsMatchAsInEcmaScriptWherePcre2ReadsThemOtherwise)
{
    // Several escapes lose their PCRE2 meaning: \A is a plain A, \h a plain h, and \k without a
    // named group a plain k. A reference to a group that has not matched yet matches the empty
    // string, so \1(a) accepts a. With one group, \10 is the octal code of a backspace. The
    // bracketed alpha is no character class but a set of its own characters followed by a literal
    // closing bracket, so it accepts the letter a with that bracket and rejects x.
    const struct {
        const char16_t *pattern;
        const char16_t *value;
        bool matches;
    } cases[] = {
        {u"/^\\s$/", u"\u00a0", true},      {u"/^\\s$/", u"\ufeff", true},
        {u"/^\\S$/", u"\u00a0", false},     {u"/^[\\s]$/", u"\u3000", true},
        {u"/^[^\\s]$/", u"\u2028", false},  {u"/^\\v$/", u"\x0b", true},
        {u"/^\\v$/", u"\n", false},         {u"/^\\A\\Z\\z\\Q\\h$/", u"AZzQh", true},
        {u"/^a.b$/", u"a\u2028b", false},     {u"/^a.b$/s", u"a\u2028b", true},
        {u"/^[[:alpha:]]$/", u"a]", true},     {u"/^[[:alpha:]]$/", u"x", false},
        {u"/^\\1(a)$/", u"a", true},         {u"/^\\101$/", u"A", true},
        {u"/^(a)\\10$/", u"a\x08", true},  {u"/^\\8$/", u"8", true},
        {u"/^\\cJ$/", u"\n", true},         {u"/^\\c1$/", u"\\c1", true},
        {u"/^\\k$/", u"k", true},            {u"/^(?<n>a)\\k<n>$/", u"aa", true},
        {u"/^[\\B]$/", u"B", true},          {u"/^\\_\\-$/", u"_-", true},
        {u"/^[\\b]$/", u"\x08", true},
        {u"/^caf\u00e9$/i", u"CAF\u00c9", true}, {u"/^[\u00e9x]$/i", u"\u00c9", true},
        {u"/^\u00e9$/", u"\u00c9", false},      {u"/^\u0436+$/i", u"\u0416\u0436", true},
        {u"/^\u017f$/i", u"s", false},           {u"/^b$/m", u"a\u2028b", true},
        {u"/^$/m", u"a\r\nb", true},
    };
    for (const auto &c : cases) {
        const QString pattern = QString::fromUtf16(c.pattern);
        const JsRegexPattern regex = stringToJsRegex(pattern);
        EXPECT_EQ(regex.expression.exec(QStringView(c.value).toString()).has_value(), c.matches) << pattern.toStdString();
    }
    // A NUL would end the table's zero-terminated strings, so this case builds its value by
    // length.
    EXPECT_TRUE(stringToJsRegex(QStringLiteral("/^\\0$/")).expression.exec(QString(1, QChar(0))).has_value());
    // Group forms and verbs of PCRE2 that ECMAScript rejects.
    for (const char *pattern : {"/(?i)a/", "/a(?#x)/", "/(*UTF)a/", "/(?>a)/", "/(?|a)/", "/(?<>a)/", "/a\\/"})
        EXPECT_THROW((void)stringToJsRegex(QString::fromUtf8(pattern)), FormatError) << pattern;
}

TEST(ValueMappingsTest, RegexResultsKeepColourAndIndexAndTestOnlyTexts)
{
    // The mapping has a colour but no text, so a match must return no text instead of a rewritten
    // one.
    const QList<ValueMapping> colourOnly{mapTestRegex(QStringLiteral("/err/"), std::nullopt, QStringLiteral("red"))};
    const auto result = getValueMappingResult(colourOnly, QStringLiteral("an error"));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (MappingResult{std::nullopt, QStringLiteral("red"), 3}));
    EXPECT_FALSE(getValueMappingResult(colourOnly, QStringLiteral("fine")).has_value());

    const QList<ValueMapping> numbers{mapTestRegex(QStringLiteral("42"), QStringLiteral("X"))};
    // The digits would match as text, but a regex mapping tests string values, so the number is
    // left alone.
    EXPECT_FALSE(getValueMappingResult(numbers, 42.0).has_value());
    EXPECT_FALSE(getValueMappingResult(numbers, QJsonValue()).has_value());
}

TEST(ValueMappingsTest, ReplacementTemplates)
{
    // The match is built by hand with groups a, b and one that took no part, so template expansion
    // is tested without the regex engine.
    JsRegexMatch match;
    match.text = QStringLiteral("abc");
    match.groups = {QStringLiteral("a"), QStringLiteral("b"), std::nullopt};
    JsRegexMatch twoGroups = match;
    twoGroups.groups.removeLast();
    JsRegexMatch tenGroups = match;
    while (tenGroups.groups.size() < 10)
        tenGroups.groups.append(QStringLiteral("g%1").arg(tenGroups.groups.size() + 1));
    // How many digits belong to a reference depends on the group count: with three groups $12 is
    // group 1 followed by a 2, with ten groups $10 is the tenth. $5 with two groups names no group
    // and stays as written, while $3 exists but is unset and vanishes. $$ gives one dollar sign
    // that is not read again, so $$1 ends as $1.
    const struct {
        const JsRegexMatch *match;
        const char *replacement;
        const char *expected;
    } cases[] = {
        {&match, "$$", "$"},       {&match, "<$&>", "<abc>"}, {&match, "$0", "$0"},      {&twoGroups, "$5", "$5"},
        {&match, "$12", "a2"},     {&match, "$3|", "|"},       {&match, "$`$'$<n>", "$`$'$<n>"},
        {&match, "x$", "x$"},      {&match, "$$1", "$1"},      {&tenGroups, "$10", "g10"}, {&tenGroups, "$01", "a"},
        {&match, "$00", "$00"},    {&match, "$a", "$a"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(expandReplacement(QString::fromUtf8(c.replacement), *c.match), QString::fromUtf8(c.expected))
            << c.replacement;
}

TEST(ValueMappingsTest, SpecialMatches)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values are not converted to make a match: the text NaN is not NaN, and 1 is not true. The
    // texts true and false do count, in lower case, and empty means a string of length zero, not
    // null or a blank.
    const struct {
        SpecialValueMatch match;
        QJsonValue value;
        bool matches;
    } cases[] = {
        {SpecialValueMatch::nan, nan, true},
        {SpecialValueMatch::nan, QStringLiteral("NaN"), false},
        {SpecialValueMatch::nan, QJsonValue(), false},
        {SpecialValueMatch::nullValue, QJsonValue(), true},
        {SpecialValueMatch::nullValue, nan, false},
        {SpecialValueMatch::nullAndNan, QJsonValue(), true},
        {SpecialValueMatch::nullAndNan, nan, true},
        {SpecialValueMatch::nullAndNan, 0.0, false},
        {SpecialValueMatch::trueValue, true, true},
        {SpecialValueMatch::trueValue, QStringLiteral("true"), true},
        {SpecialValueMatch::trueValue, QStringLiteral("TRUE"), false},
        {SpecialValueMatch::trueValue, 1.0, false},
        {SpecialValueMatch::falseValue, false, true},
        {SpecialValueMatch::falseValue, QStringLiteral("false"), true},
        {SpecialValueMatch::falseValue, 0.0, false},
        {SpecialValueMatch::empty, QStringLiteral(""), true},
        {SpecialValueMatch::empty, QJsonValue(), false},
        {SpecialValueMatch::empty, QStringLiteral(" "), false},
    };
    for (const auto &c : cases) {
        const QList<ValueMapping> mappings{mapTestSpecial(c.match, QStringLiteral("S"))};
        EXPECT_EQ(getValueMappingResult(mappings, c.value).has_value(), c.matches)
            << specialValueMatchWireName(c.match).toStdString() << " / " << jsValueToString(c.value).toStdString();
    }
}

TEST(ValueMappingsTest, BadSlashFormsThrowFromTheParser)
{
    // Rejected are a missing closing slash, an unknown flag, flags out of order, a repeated flag,
    // a lone slash and a line break in the pattern. Further down gims passes because its flags are
    // in order.
    for (const QString &pattern : {QStringLiteral("/abc"), QStringLiteral("/a/x"), QStringLiteral("/a/ig"),
                                   QStringLiteral("/a/gg"), QStringLiteral("/"), QStringLiteral("/a\nb/")}) {
        // A plain try block is used because the message is compared too.
        try {
            (void)stringToJsRegex(pattern);
            ADD_FAILURE() << pattern.toStdString() << " was accepted";
        } catch (const FormatError &e) {
            EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("'%1' is not a valid regular expression.").arg(pattern));
        }
    }
    EXPECT_THROW((void)stringToJsRegex(QStringLiteral("/(a/")), FormatError);
    EXPECT_THROW((void)stringToJsRegex(QStringLiteral("a)")), FormatError);
    const JsRegexPattern ok = stringToJsRegex(QStringLiteral("/a/gims"));
    EXPECT_TRUE(ok.global);
    EXPECT_TRUE(ok.expression.flags().ignoreCase && ok.expression.flags().multiline && ok.expression.flags().dotAll);
}

TEST(ValueMappingsTest, InvalidPatternsDoNotMatchAndAreReportedOnce)
{
    const MapTestLog log;
    const QList<ValueMapping> mappings{
        mapTestRegex(QStringLiteral("/abc"), QStringLiteral("never")),
        mapTestRegex(QStringLiteral("/a/x"), QStringLiteral("never")),
        mapTestRegex(QStringLiteral("(unclosed"), QStringLiteral("never")),
        mapTestSpecial(SpecialValueMatch::empty, QStringLiteral("Empty")),
        mapTestRange(std::nullopt, std::nullopt, QStringLiteral("Any")),
    };
    // Six evaluations run past the broken patterns to the later mappings, yet one warning per
    // pattern is expected.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mapTestText(mappings, QStringLiteral("7")), QStringLiteral("Any"));
        EXPECT_EQ(mapTestText(mappings, QStringLiteral("")), QStringLiteral("Empty"));
    }
    EXPECT_EQ(log.warningsAbout(QStringLiteral("'/abc'")), 1);
    EXPECT_EQ(log.warningsAbout(QStringLiteral("'/a/x'")), 1);
    EXPECT_EQ(log.warningsAbout(QStringLiteral("'(unclosed'")), 1);
}

TEST(ValueMappingsTest, CatastrophicPatternStopsAndDoesNotMatch)
{
    const MapTestLog log;
    // From the first position alone the nested repeats can split the 40 letters in 2^39 ways, and
    // the final b makes each of them fail at the end anchor.
    const QString subject = QString(40, u'a') + u'b';
    const JsRegexPattern pattern = stringToJsRegex(QStringLiteral("/(a+)+$/"));
    EXPECT_THROW((void)pattern.expression.exec(subject), RegexLimitError);

    const QList<ValueMapping> mappings{mapTestRegex(QStringLiteral("/(a+)+$/"), QStringLiteral("slow")),
                                       mapTestRange(std::nullopt, std::nullopt, QStringLiteral("next"))};
    // The limit does not escape as an exception here but counts as no match. The pattern stays in
    // use, since a short value still matches it two lines on.
    EXPECT_EQ(mapTestText(mappings, subject), QStringLiteral("<none>"));
    EXPECT_EQ(mapTestText(mappings, QStringLiteral("7")), QStringLiteral("next"));
    EXPECT_EQ(mapTestText(mappings, QStringLiteral("aaa")), QStringLiteral("slow"));
    EXPECT_EQ(log.warningsAbout(QStringLiteral("'/(a+)+$/'")), 1);
}

TEST(ValueMappingsTest, OneBudgetBoundsAWholeEvaluationOverEveryStartPosition)
{
    // Each start position alone stays under the engine's match limit; all of
    // them together are what one evaluation may not spend.
    const QString source = QStringLiteral("/(?:a|a){15}$/");
    // Each a can take either branch, so one start position has 2^15 = 32768 ways to fail at the
    // end anchor, and a long run of a's has thousands of such positions.
    const JsRegexPattern pattern = stringToJsRegex(source);
    for (const qsizetype length : {qsizetype(2000), qsizetype(8192)}) {
        JsRegexBudget budget;
        EXPECT_THROW((void)pattern.expression.exec(QString(length, u'a'), 0, &budget), RegexLimitError) << length;
        EXPECT_EQ(budget.remaining, 0U) << length;
    }
    // A short value fits the budget: one start position fails, the next matches.
    JsRegexBudget budget;
    // Starting at 0, fifteen of the sixteen letters leave one before the end anchor, so that
    // attempt fails and the match starts at 1.
    const auto found = pattern.expression.exec(QString(16, u'a'), 0, &budget);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->index, 1);
    EXPECT_GT(budget.remaining, 0U);
    EXPECT_LT(budget.remaining, JsRegexBudget::evaluationSteps);

    // A global replace searches again after every match, on the same budget:
    // each search alone is cheap enough, all of them are not.
    const JsRegexPattern each = stringToJsRegex(QStringLiteral("/(?:b|b){12}c|b/g"));
    // Without a c the first branch fails after 2^12 = 4096 ways, and then the single b matches.
    // One such search passes, but a global replace on this text needs thousands of them.
    EXPECT_TRUE(each.expression.exec(QString(4000, u'b')).has_value());
    EXPECT_THROW((void)jsRegexReplace(each.expression, each.global, QString(4000, u'b'), QStringLiteral("x")),
                 RegexLimitError);

    const MapTestLog log;
    const QList<ValueMapping> mappings{mapTestRegex(source, QStringLiteral("slow")),
                                       mapTestRange(std::nullopt, std::nullopt, QStringLiteral("next"))};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mapTestText(mappings, QString(8192, u'a')), QStringLiteral("<none>"));
    // The first a lies outside the match and survives the replacement, hence aslow.
    EXPECT_EQ(mapTestText(mappings, QString(16, u'a')), QStringLiteral("aslow"));
    EXPECT_EQ(mapTestText(mappings, QStringLiteral("7")), QStringLiteral("next"));
    EXPECT_EQ(log.warningsAbout(QStringLiteral("'/(?:a|a){15}$/'")), 1);
}

TEST(ValueMappingsTest, OrdinaryPatternsWorkOnLongTexts)
{
    // The texts are long, but these patterns do not backtrack explosively, so they must finish
    // inside the limits.
    const QString filler(50000, u'x');
    const struct {
        const char *pattern;
        QString value;
        const char *text;
        QString expected;
    } cases[] = {
        {"/(\\d+)$/", filler + QStringLiteral("42"), "$1", filler + QStringLiteral("42")},
        {"/^(.*)foo(.*)$/", filler + QStringLiteral("foo") + filler, "$2", filler},
        {"/(?:ab)+/", QStringLiteral("ab").repeated(20000), "X", QStringLiteral("X")},
        {"/x/g", filler, "", QString()},
    };
    for (const auto &c : cases) {
        const QList<ValueMapping> mappings{mapTestRegex(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text))};
        const auto result = getValueMappingResult(mappings, c.value);
        ASSERT_TRUE(result.has_value()) << c.pattern;
        // Null and empty QStrings compare equal, so the fully erased text matches the default
        // QString in the table.
        EXPECT_EQ(result->text, c.expected) << c.pattern;
    }
}

} // namespace
} // namespace korvo

// The lenient readers of peer answers: trimmed texts and bounded whole
// numbers over every kind of JSON value, a missing key, values that are not
// finite and values at and past the bounds. None of them throws.
#include "core/json/lenientjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

constexpr int intMax = std::numeric_limits<int>::max();
constexpr int intMin = std::numeric_limits<int>::min();

// A missing key reads as an undefined value.
const QJsonValue missing = QJsonObject{{u"present"_s, 1}}.value(u"absent"_s);

// Names a row in the failure trace, with distinct texts for values that plain JSON would show
// alike.
std::string describe(const QJsonValue &value)
{
    // Tested first, because JSON text has no form for an undefined value and the row would look
    // like the null one.
    if (value.isUndefined())
        return "missing";
    // JSON cannot write NaN or infinity either, so numbers are printed as doubles and keep their
    // names.
    if (value.isDouble())
        return std::to_string(value.toDouble());
    // A JSON document holds an array or an object at its top, so the value is wrapped: the text
    // Pump 4 shows as ["Pump 4"].
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

TEST(LenientJson, TextsAreTrimmedAndAnythingElseReadsAsAbsent)
{
    struct Row {
        QJsonValue value;
        // An empty and a null QString compare equal, so QString() in a row accepts either.
        QString trimmed;
        // Differs from the trimmed column only where nothing is left: there it is nullopt instead
        // of an empty text.
        std::optional<QString> nonBlank;
    };
    // The no-break space and the em space are trimmed like ASCII blanks. Numbers and booleans are
    // not turned into text, and a text inside an array or object is not looked for.
    const QList<Row> rows = {
        {u"Pump 4"_s, u"Pump 4"_s, u"Pump 4"_s},
        {u"  Pump 4 \t\n"_s, u"Pump 4"_s, u"Pump 4"_s},
        {u"\u00a0no-break\u2003"_s, u"no-break"_s, u"no-break"_s},
        {u"a  b"_s, u"a  b"_s, u"a  b"_s}, // inner white space stays
        {u""_s, QString(), std::nullopt},
        {u"   "_s, QString(), std::nullopt},
        {u"\t\r\n"_s, QString(), std::nullopt},
        {QJsonValue(0), QString(), std::nullopt},
        {QJsonValue(12.5), QString(), std::nullopt},
        {QJsonValue(true), QString(), std::nullopt},
        {QJsonValue(QJsonValue::Null), QString(), std::nullopt},
        {missing, QString(), std::nullopt},
        {QJsonArray{u"inside"_s}, QString(), std::nullopt},
        {QJsonObject{{u"text"_s, u"inside"_s}}, QString(), std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(describe(row.value));
        EXPECT_EQ(jsonTrimmedText(row.value), row.trimmed);
        EXPECT_EQ(jsonNonBlankText(row.value), row.nonBlank);
    }
}

TEST(LenientJson, AListOfTextsKeepsItsNonBlankTextsAlone)
{
    // The first text is trimmed to sms, the two blank ones and everything that is not a text drop
    // out, and the nested array is not flattened. Order and duplicates stay, which leaves sms,
    // voice, sms.
    const QJsonArray mixed{u" sms "_s, u""_s, u"   "_s, 3, true, QJsonValue(QJsonValue::Null),
                           QJsonArray{u"nested"_s}, QJsonObject{{u"a"_s, u"b"_s}}, u"voice"_s, u"sms"_s};
    EXPECT_EQ(jsonNonBlankTexts(mixed), (QStringList{u"sms"_s, u"voice"_s, u"sms"_s}));
    // A single text is not taken for a list of one, nor an object with the key "0" for an array.
    for (const QJsonValue &notAList : {QJsonValue(u"sms"_s), QJsonValue(QJsonObject{{u"0"_s, u"sms"_s}}),
                                       QJsonValue(4), QJsonValue(QJsonValue::Null), missing}) {
        EXPECT_TRUE(jsonNonBlankTexts(notAList).isEmpty()) << describe(notAList);
    }
}

TEST(LenientJson, WholeNumbersAreTruncatedAndHeldToTheirBounds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Infinity is not clamped to a bound: like NaN it gives no number from either reader, while
    // the finite 1e300 clamps to intMax.
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        QJsonValue value;
        std::optional<int> whole;   // jsonInt: refused outside int's range
        std::optional<int> clamped; // jsonClampedInt: held to int's range
    };
    // The fraction is cut off towards zero before the range is checked. 2147483647.5 therefore
    // becomes intMax and jsonInt accepts it, while 2147483648 is refused there and clamped by
    // jsonClampedInt. A double holds all these values exactly. The text "42" is not parsed.
    const QList<Row> rows = {
        {QJsonValue(0), 0, 0},
        {QJsonValue(42), 42, 42},
        {QJsonValue(42.9), 42, 42},
        {QJsonValue(-42.9), -42, -42},
        {QJsonValue(-0.5), 0, 0},
        {QJsonValue(double(intMax)), intMax, intMax},
        {QJsonValue(double(intMax) + 0.5), intMax, intMax},
        {QJsonValue(double(intMax) + 1), std::nullopt, intMax},
        {QJsonValue(double(intMin)), intMin, intMin},
        {QJsonValue(double(intMin) - 0.5), intMin, intMin},
        {QJsonValue(double(intMin) - 1), std::nullopt, intMin},
        {QJsonValue(1e300), std::nullopt, intMax},
        {QJsonValue(-1e300), std::nullopt, intMin},
        {QJsonValue(nan), std::nullopt, std::nullopt},
        {QJsonValue(inf), std::nullopt, std::nullopt},
        {QJsonValue(-inf), std::nullopt, std::nullopt},
        {QJsonValue(u"42"_s), std::nullopt, std::nullopt},
        {QJsonValue(true), std::nullopt, std::nullopt},
        {QJsonValue(QJsonValue::Null), std::nullopt, std::nullopt},
        {missing, std::nullopt, std::nullopt},
        {QJsonArray{42}, std::nullopt, std::nullopt},
        {QJsonObject{{u"n"_s, 42}}, std::nullopt, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(describe(row.value));
        EXPECT_EQ(jsonInt(row.value), row.whole);
        EXPECT_EQ(jsonClampedInt(row.value), row.clamped);
    }
}

TEST(LenientJson, AnIntegerOutsideTheCallersBoundsIsRefused)
{
    const qint64 day = 86'400;
    // Doubles of this size lie 1 apart, so limit + 2 is a number of its own and really tests the
    // bound. A fraction would be lost here, which is why the rows with fractions use the day.
    const qint64 limit = 9'000'000'000'000'000; // within 2^53
    struct Row {
        QJsonValue value;
        // Both bounds belong to the range: with 0 and 86400, each of the two is itself accepted.
        qint64 lo;
        qint64 hi;
        std::optional<qint64> expected;
    };
    // Truncation comes first here too: 86400.9 becomes 86400 and passes, 86401 is refused, -0.9
    // becomes 0 and passes, -1 is refused. The plain day row goes in as a qint64, the cast ones as
    // doubles, so both ways of building a number are read.
    const QList<Row> rows = {
        {QJsonValue(0), 0, day, 0},
        {QJsonValue(day), 0, day, day},
        {QJsonValue(double(day) + 0.9), 0, day, day},
        {QJsonValue(double(day) + 1), 0, day, std::nullopt},
        {QJsonValue(-0.9), 0, day, 0},
        {QJsonValue(-1), 0, day, std::nullopt},
        {QJsonValue(double(limit)), -limit, limit, limit},
        {QJsonValue(-double(limit)), -limit, limit, -limit},
        {QJsonValue(double(limit) + 2), -limit, limit, std::nullopt},
        {QJsonValue(1e300), -limit, limit, std::nullopt},
        {QJsonValue(std::numeric_limits<double>::quiet_NaN()), -limit, limit, std::nullopt},
        {QJsonValue(std::numeric_limits<double>::infinity()), -limit, limit, std::nullopt},
        {QJsonValue(u"5"_s), 0, day, std::nullopt},
        {missing, 0, day, std::nullopt},
    };
    for (const Row &row : rows) {
        // The bounds are part of the trace because the value alone does not tell why a row was
        // accepted or refused.
        SCOPED_TRACE(describe(row.value) + " in [" + std::to_string(row.lo) + ", " + std::to_string(row.hi) + "]");
        // Past a bound the result is nullopt, never the nearest bound as with jsonClampedInt.
        EXPECT_EQ(jsonInteger(row.value, row.lo, row.hi), row.expected);
    }
}

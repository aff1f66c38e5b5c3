/*
 * Checks six reducers over columns of mixed cells: against hand-worked results, against a simple
 * walk over random columns, and one reducer at a time where the result may be a cell instead of a
 * number. reduceTestField builds the columns and keeps null, NaN, text and boolean apart, because
 * the reducers treat them differently. expectReduced compares the result maps and lets NaN match
 * NaN. The two end reducers also read numbers in a string field, while mean, max, min and sum do
 * not.
 */
#include "grafana_compat/reducers/reducers.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <cmath>
#include <limits>
#include <variant>

namespace korvo {
namespace {

using namespace Qt::StringLiterals;

// Serves both as a cell value and as the expected result where a reducer has no number to give.
constexpr double kReduceNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kReduceInf = std::numeric_limits<double>::infinity();

// NamesAndTextForm pairs this list with its names by index, so a change of order or length must be
// made there too.
const QList<ReducerID> kAllReducers{ReducerID::lastNotNull, ReducerID::last, ReducerID::mean,
                                    ReducerID::max,         ReducerID::min,  ReducerID::sum};

// One cell of a test column: null (monostate), number, text or boolean.
using ReduceCell = std::variant<std::monostate, double, const char *, bool>;

Field reduceTestField(FieldType type, std::initializer_list<ReduceCell> cells)
{
    // The storage is told at construction whether it holds times, and this must agree with the
    // type given to the Field below.
    FieldValues values(type == FieldType::time);
    for (const ReduceCell &cell : cells) {
        // get_if returns null unless the variant holds that type, so a cell matching none of the
        // three is a null. An empty {} in a cell list makes such a cell, as monostate is the first
        // alternative.
        if (const auto *n = std::get_if<double>(&cell))
            values.appendNumber(*n);
        else if (const auto *s = std::get_if<const char *>(&cell))
            values.appendString(QString::fromUtf8(*s));
        else if (const auto *b = std::get_if<bool>(&cell))
            values.appendBoolean(*b);
        else
            values.appendNull();
    }
    return Field(u"value"_s, type, std::move(values));
}

// NaN-aware equality for the result maps.
void expectReduced(const QMap<QString, double> &actual, const QMap<QString, double> &expected, const char *label)
{
    // The keys are compared first because value() returns 0 for a missing key, which would pass
    // where 0 is expected.
    EXPECT_EQ(actual.keys(), expected.keys()) << label;
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        const double got = actual.value(it.key());
        if (std::isnan(it.value()))
            EXPECT_TRUE(std::isnan(got)) << label << " " << it.key().toStdString() << " = " << got;
        else
            EXPECT_EQ(got, it.value()) << label << " " << it.key().toStdString();
    }
}

TEST(ReducersTest, ReducesEveryKindOfFieldWithAllSix)
{
    const double nan = kReduceNan;
    // In the first row the null and the NaN are left out, so the sum is 1 + 3 = 4 and the mean 4 /
    // 2 = 2, while last is the NaN cell itself. In the fractional time row the four numbers add up
    // to 6000, giving a mean of 1500, and last is NaN because the final cell is null. For a column
    // of minus infinity, max is expected to be NaN.
    const struct {
        const char *label;
        Field field;
        double lastNotNull, last, mean, max, min, sum;
    } cases[] = {
        {"numbers with null and NaN", reduceTestField(FieldType::number, {1.0, {}, 3.0, nan}), 3, nan, 2, 3, 1, 4},
        {"empty field", reduceTestField(FieldType::number, {}), nan, nan, nan, nan, nan, 0},
        {"texts are not numbers", reduceTestField(FieldType::string, {"1", "2"}), nan, nan, nan, nan, nan, 0},
        {"number cells of a string field give only the ends", reduceTestField(FieldType::string, {"a", 5.0, 6.0}), 6,
         6, nan, nan, nan, 0},
        {"boolean last cell", reduceTestField(FieldType::number, {2.0, true}), 2, nan, 2, 2, 2, 2},
        {"time field in whole milliseconds", reduceTestField(FieldType::time, {1000.0, {}, 3000.0, 2000.0}), 2000,
         2000, 2000, 3000, 1000, 6000},
        {"time field with fractional cells", reduceTestField(FieldType::time, {1000.0, 1500.5, 2000.0, 1499.5, {}}),
         1499.5, nan, 1500, 2000, 1000, 6000},
        {"all minus infinity", reduceTestField(FieldType::number, {-kReduceInf, -kReduceInf}), -kReduceInf,
         -kReduceInf, -kReduceInf, nan, -kReduceInf, -kReduceInf},
        {"plus infinity is a maximum", reduceTestField(FieldType::number, {1.0, kReduceInf}), kReduceInf, kReduceInf,
         kReduceInf, kReduceInf, 1, kReduceInf},
    };
    for (const auto &c : cases) {
        expectReduced(reduceField(kAllReducers, c.field),
                      {{u"lastNotNull"_s, c.lastNotNull}, {u"last"_s, c.last}, {u"mean"_s, c.mean},
                       {u"max"_s, c.max}, {u"min"_s, c.min}, {u"sum"_s, c.sum}},
                      c.label);
        // The struct form must agree with the map form for each reducer.
        const StandardCalcs calcs = doStandardCalcs(c.field);
        for (const ReducerID id : kAllReducers) {
            const double mapped = reduceField(kAllReducers, c.field).value(reducerName(id));
            // Two NaN results are unequal under ==, so that case needs its own test.
            EXPECT_TRUE(calcs.get(id) == mapped || (std::isnan(calcs.get(id)) && std::isnan(mapped))) << c.label;
        }
    }
}

TEST(ReducersTest, GivesOneEntryPerRequestedReducer)
{
    const Field field = reduceTestField(FieldType::number, {5.0, 7.0, {}});
    // An empty request gives an empty map, not a default set.
    expectReduced(reduceField({}, field), {}, "no reducers");
    // A null last cell still gets an entry, holding NaN.
    expectReduced(reduceField({ReducerID::last, ReducerID::lastNotNull}, field),
                  {{u"last"_s, kReduceNan}, {u"lastNotNull"_s, 7}}, "ends only");
    // The sum of nothing is 0, but a mean has no count to divide by.
    expectReduced(reduceField({ReducerID::sum, ReducerID::mean}, reduceTestField(FieldType::number, {})),
                  {{u"sum"_s, 0}, {u"mean"_s, kReduceNan}}, "empty field");
    expectReduced(reduceField({ReducerID::lastNotNull}, reduceTestField(FieldType::number, {4.0, kReduceNan, {}})),
                  {{u"lastNotNull"_s, 4}}, "lastNotNull skips NaN and null from the end");
}

// The columnar pass against a plain walk over the cells as JSON values, on
// random columns of every layout.
TEST(ReducersTest, ColumnarPassAgreesWithACellByCellWalk)
{
    // The fixed seed yields the same columns on each run, so a failure can be repeated.
    QRandomGenerator random(18);
    for (int round = 0; round < 60; ++round) {
        // The three types take turns, 20 rounds each.
        const FieldType type = round % 3 == 0 ? FieldType::time : round % 3 == 1 ? FieldType::number : FieldType::string;
        FieldValues values(type == FieldType::time);
        // The upper bound is excluded: 0 to 39 rows, so empty columns can occur.
        const int rows = random.bounded(0, 40);
        for (int row = 0; row < rows; ++row) {
            // Picks run from 0 to 9. In a time column, pick 2 falls through to the last branch and
            // adds a whole number instead of NaN.
            const int pick = random.bounded(10);
            if (pick == 0)
                values.appendNull();
            else if (pick == 1)
                values.appendString(u"x"_s);
            else if (pick == 2 && type != FieldType::time)
                values.appendNumber(kReduceNan);
            else if (pick == 3)
                values.appendNumber(random.bounded(-1000, 1000) + 0.25);
            else
                values.appendNumber(random.bounded(-1000, 1000));
        }
        const Field field(u"f"_s, type, values);

        // NaN in max and min means that no number has been seen yet.
        double sum = 0, count = 0, max = kReduceNan, min = kReduceNan, last = kReduceNan, lastNotNull = kReduceNan;
        for (qsizetype row = 0; row < values.size(); ++row) {
            const QJsonValue cell = values.at(row);
            // Overwritten on each row, also by null or text, which count as NaN; what remains
            // describes the final cell alone.
            last = cell.isDouble() ? cell.toDouble() : kReduceNan;
            if (!cell.isDouble() || std::isnan(cell.toDouble()))
                continue;
            const double x = cell.toDouble();
            lastNotNull = x;
            // This must come after lastNotNull is set: a string field still reports its last
            // number but takes no part in the other totals.
            if (type == FieldType::string)
                continue;
            // The values are multiples of 0.25 and small, so the additions are exact and the sums
            // can be compared without a tolerance.
            sum += x;
            ++count;
            // The first number must be taken explicitly, since a comparison with NaN is false and
            // max would otherwise stay NaN.
            max = std::isnan(max) || x > max ? x : max;
            min = std::isnan(min) || x < min ? x : min;
        }
        expectReduced(reduceField(kAllReducers, field),
                      {{u"lastNotNull"_s, lastNotNull}, {u"last"_s, last},
                       {u"mean"_s, count > 0 ? sum / count : kReduceNan}, {u"max"_s, max}, {u"min"_s, min},
                       {u"sum"_s, sum}},
                      qPrintable(field.toString()));
    }
}

TEST(ReducersTest, ReduceFieldValueGivesTheCellOrTheNumber)
{
    // Unlike the map of doubles, this call can return a text or a boolean: lastNotNull over true,
    // NaN and null gives true. Where the map would hold NaN for want of a number, as for the mean
    // of an empty field, it returns nullopt.
    const struct {
        const char *label;
        ReducerID reducer;
        Field field;
        std::optional<QJsonValue> expected;
    } cases[] = {
        {"lastNotNull of texts", ReducerID::lastNotNull, reduceTestField(FieldType::string, {"a", {}}), QJsonValue(u"a"_s)},
        {"lastNotNull skips NaN", ReducerID::lastNotNull, reduceTestField(FieldType::other, {true, kReduceNan, {}}),
         QJsonValue(true)},
        {"lastNotNull of nothing", ReducerID::lastNotNull, reduceTestField(FieldType::number, {{}, kReduceNan}),
         std::nullopt},
        {"lastNotNull of a time column", ReducerID::lastNotNull, reduceTestField(FieldType::time, {1700000000000.0, {}}),
         QJsonValue(qint64(1700000000000))},
        {"last null", ReducerID::last, reduceTestField(FieldType::number, {1.0, {}}), std::nullopt},
        {"last text", ReducerID::last, reduceTestField(FieldType::string, {1.0, "b"}), QJsonValue(u"b"_s)},
        {"last of an empty field", ReducerID::last, reduceTestField(FieldType::number, {}), std::nullopt},
        {"sum of an empty field", ReducerID::sum, reduceTestField(FieldType::number, {}), QJsonValue(0.0)},
        {"mean of an empty field", ReducerID::mean, reduceTestField(FieldType::number, {}), std::nullopt},
        {"max", ReducerID::max, reduceTestField(FieldType::number, {1.0, 9.0, {}}), QJsonValue(9.0)},
        {"min of texts", ReducerID::min, reduceTestField(FieldType::string, {"1"}), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(reduceFieldValue(c.reducer, c.field), c.expected) << c.label;

    // last keeps a NaN cell as the number it is.
    const std::optional<QJsonValue> lastNan = reduceFieldValue(ReducerID::last, reduceTestField(FieldType::number, {1.0, kReduceNan}));
    // Kept out of the table because a NaN never equals an expected NaN. The assertion also guards
    // the dereference that follows.
    ASSERT_TRUE(lastNan && lastNan->isDouble());
    EXPECT_TRUE(std::isnan(lastNan->toDouble()));
}

TEST(ReducersTest, NamesAndTextForm)
{
    // In the order of kAllReducers. These names are also the keys of the maps that reduceField
    // returns.
    const QStringList names{u"lastNotNull"_s, u"last"_s, u"mean"_s, u"max"_s, u"min"_s, u"sum"_s};
    for (qsizetype i = 0; i < kAllReducers.size(); ++i) {
        EXPECT_EQ(reducerName(kAllReducers[i]), names[i]);
        EXPECT_EQ(toString(kAllReducers[i]), u"ReducerID."_s + names[i]);
    }
}

} // namespace
} // namespace korvo

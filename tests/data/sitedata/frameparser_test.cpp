// Reading data-query answers into frames: the shapes the service sends, its
// query errors, malformed answers, and the columnar layout of the cells.
#include "data/sitedata/frames/frameparser.h"

#include "core/network/appexception.h"
#include "data/sitedata/frames/ondemandframes.h"
#include "data/sitedata/frames/ondemandkernel.h"
#include "data/sitedata/frames/reusedparser.h"

#include <QJsonDocument>
#include <QStringList>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// One line per frame: refId, then each field as name:type=[cells as JSON].
QString describe(const QList<DataFrame> &frames)
{
    QStringList lines;
    for (const DataFrame &frame : frames) {
        QStringList fields;
        for (const Field &field : frame.fields()) {
            QStringList cells;
            for (qsizetype row = 0; row < field.values().size(); ++row) {
                // This kind has to be taken first. at() returns such a cell as a string holding
                // its JSON text, so it would be printed in quotes below and look the same as a
                // string cell.
                if (field.values().kind(row) == CellKind::other) {
                    cells.append(field.values().otherJson(row));
                    continue;
                }
                // Strings are quoted but not escaped, so a line break in a cell is a real line
                // break in the expected text. With 17 significant digits a time such as
                // 1717243200000 is printed in full, without an exponent.
                const QJsonValue cell = field.values().at(row);
                cells.append(cell.isString() ? u'"' + cell.toString() + u'"'
                             : cell.isBool() ? (cell.toBool() ? u"true"_s : u"false"_s)
                             : cell.isNull() ? u"null"_s
                                             : QString::number(cell.toDouble(), 'g', 17));
            }
            fields.append(field.name() + u':' + fieldTypeName(field.type()) + u"=["_s + cells.join(u',') + u']');
        }
        // Checked in the helper so that it holds for each answer in the table of the first test.
        EXPECT_FALSE(frame.name().has_value());
        // The space after the refId is written even when there are no fields, so an empty frame of
        // entry A reads as A and a space.
        lines.append(frame.refId().value_or(u"-"_s) + u' ' + fields.join(u' '));
    }
    return lines.join(u'\n');
}

QList<DataFrame> parseAnswer(const char *json)
{
    return parseGrafanaFrames(QByteArray(json));
}

} // namespace

TEST(FrameParser, ReadsAnswersIntoFramesInOrder)
{
    // The expected text is what describe prints, with one line per frame and nothing at all for no
    // frames.
    struct Case {
        const char *what;
        const char *json;
        const char *frames;
    };
    // Descriptions and columns are paired by position. With descriptions a, b, c and columns [1],
    // [2], field c gets no cells; with descriptions a, b and three columns, the third column is
    // dropped. An absent type or an unknown one such as enum becomes other, and a null name
    // becomes an empty one. The declared type does not convert cells: a number column keeps "n/a"
    // as a string and true as a boolean.
    const Case cases[] = {
        {"empty answer", "{}", ""},
        {"null results", R"({"results": null, "other": [1]})", ""},
        {"entries without frames", R"({"results": {"A": {"frames": []}, "B": {}, "C": {"frames": null}}})", ""},
        {"every field type with nulls",
         R"({"results": {"A": {"frames": [{"schema": {"refId": "A", "fields": [
              {"name": "Time", "type": "time"}, {"name": "Value", "type": "number"},
              {"name": "Tag", "type": "string"}, {"name": "On", "type": "boolean"}]},
            "data": {"values": [[1717243200000, null, 1717243260000], [1.5, null, -2],
                                ["a", null, "é\n"], [true, false, null]]}}]}}})",
         "A Time:time=[1717243200000,null,1717243260000] Value:number=[1.5,null,-2] "
         "Tag:string=[\"a\",null,\"é\n\"] On:boolean=[true,false,null]"},
        {"several entries and frames keep JSON order; refId falls back to the key",
         R"({"results": {"B": {"frames": [{"schema": {"fields": [{"name": "x", "type": "number"}]},
                                           "data": {"values": [[1]]}},
                                          {"schema": {"refId": "A", "fields": [{"name": "y"}]},
                                           "data": {"values": [[2]]}}]},
                         "A": {"frames": [{"schema": {"refId": null, "fields": [{"name": null, "type": "enum"}]},
                                           "data": {"values": [["on"]]}}]}}})",
         "B x:number=[1]\nA y:other=[2]\nA :other=[\"on\"]"},
        {"more descriptions than columns",
         R"({"results": {"A": {"frames": [{"schema": {"fields": [{"name": "a"}, {"name": "b"}, {"name": "c"}]},
                                           "data": {"values": [[1], [2]]}}]}}})",
         "A a:other=[1] b:other=[2] c:other=[]"},
        {"more columns than descriptions",
         R"({"results": {"A": {"frames": [{"data": {"values": [[1], [2], [3]]},
                                           "schema": {"fields": [{"name": "a"}, {"name": "b"}]}}]}}})",
         "A a:other=[1] b:other=[2]"},
        {"cells stay as decoded",
         R"({"results": {"A": {"frames": [{"schema": {"fields": [{"name": "v", "type": "number"},
                                                                  {"name": "t", "type": "time"}]},
                                           "data": {"values": [[1, "n/a", true], [1.25, 5]]}}]}}})",
         "A v:number=[1,\"n/a\",true] t:time=[1.25,5]"},
        {"a list or an object cell is kept as its JSON text, members in the order sent",
         R"({"results": {"A": {"frames": [{"schema": {"fields": [{"name": "tags", "type": "other"}]},
            "data": {"values": [[[1, "a", 2.50], {"b": 1, "a": [true, null], "b": {}}, null, "[1]"]]}}]}}})",
         "A tags:other=[[1,\"a\",2.5],{\"b\":1,\"a\":[true,null],\"b\":{}},null,\"[1]\"]"},
        {"empty frames",
         R"({"results": {"A": {"frames": [{}, {"schema": null, "data": null},
                                          {"schema": {"fields": null}, "data": {"values": null}}]}}})",
         "A \nA \nA "},
    };
    for (const Case &c : cases) {
        QList<DataFrame> frames;
        // A case that throws ends the test here and is named. The list is declared outside the
        // macro so that the comparison below can still use it.
        ASSERT_NO_THROW(frames = parseAnswer(c.json)) << c.what;
        EXPECT_EQ(describe(frames).toStdString(), c.frames) << c.what;
    }
}

TEST(FrameParser, QueryErrorFailsTheWholeAnswer)
{
    struct Case {
        const char *json;
        const char *message;
    };
    // A string error is used as the message without quotes, and other values as their compact JSON
    // text. A member that is present but null still counts as an error, with the message null. In
    // the second case entry A holds a good frame, which is lost because entry B failed.
    const Case cases[] = {
        {R"({"results": {"A": {"error": null}}})", "null"},
        {R"({"results": {"A": {"frames": [{"schema": {"fields": [{"name": "a"}]}, "data": {"values": [[1]]}}]},
                         "B": {"frames": [], "error": "query timed out"}}})",
         "query timed out"},
        {R"({"results": {"A": {"error": {"code": 7, "why": ["x"]}}}})", R"({"code":7,"why":["x"]})"},
        {R"({"results": {"A": {"error": 42}}})", "42"},
    };
    for (const Case &c : cases) {
        // A FrameTypeError is not an ApiException, so it would pass the handler below and fail the
        // test. That keeps a query error apart from a malformed answer.
        try {
            (void)parseAnswer(c.json);
            ADD_FAILURE() << c.json;
        } catch (const ApiException &e) {
            EXPECT_EQ(e.message().toStdString(), c.message);
            EXPECT_EQ(e.path(), u"/api/ds/query"_s);
        }
    }
}

TEST(FrameParser, WrongShapesFailWithATypeError)
{
    // Text that is not JSON and JSON of the wrong shape end in the same exception type here. A
    // null in place of frames, schema, fields, data or values is accepted by the first test, but
    // another kind of value in these places is not. The column 7 fails both with a matching
    // description and without a schema, so columns are checked even when no field would use them.
    const char *cases[] = {
        "",
        "not json",
        R"({"results": {"A": {"frames": []}})",
        R"({"results": {}} trailing)",
        R"([])",
        R"({"results": []})",
        R"({"results": {"A": []}})",
        R"({"results": {"A": {"frames": {}}}})",
        R"({"results": {"A": {"frames": [1]}}})",
        R"({"results": {"A": {"frames": [{"schema": "s"}]}}})",
        R"({"results": {"A": {"frames": [{"schema": {"fields": {}}}]}}})",
        R"({"results": {"A": {"frames": [{"schema": {"fields": ["a"]}}]}}})",
        R"({"results": {"A": {"frames": [{"schema": {"fields": [{"name": 1}]}}]}}})",
        R"({"results": {"A": {"frames": [{"schema": {"fields": [{"type": true}]}}]}}})",
        R"({"results": {"A": {"frames": [{"schema": {"refId": 5}}]}}})",
        R"({"results": {"A": {"frames": [{"data": []}]}}})",
        R"({"results": {"A": {"frames": [{"data": {"values": {}}}]}}})",
        R"({"results": {"A": {"frames": [{"schema": {"fields": [{}]}, "data": {"values": [7]}}]}}})",
        R"({"results": {"A": {"frames": [{"data": {"values": [7]}}]}}})",
        // a good first entry is not returned on its own
        R"({"results": {"A": {"frames": [{"schema": {"fields": [{}]}, "data": {"values": [[1]]}}]},
                        "B": {"frames": [{"schema": 1}]}}})",
    };
    for (const char *json : cases)
        EXPECT_THROW((void)parseAnswer(json), FrameTypeError) << json;
}

TEST(FrameParser, CellsAreStoredOneArrayPerKind)
{
    // The last column is declared as time but holds 10.5, which does not fit into whole
    // milliseconds.
    const QList<DataFrame> frames = parseAnswer(R"({"results": {"A": {"frames": [{"schema": {"fields": [
        {"name": "t", "type": "time"}, {"name": "v", "type": "number"}, {"name": "s", "type": "string"},
        {"name": "mixed", "type": "time"}]},
      "data": {"values": [[1000, null, 3000], [0.5, null, 2], [null, "x", null], [10, 10.5, null]]}}]}}})");
    ASSERT_EQ(frames.size(), 1);
    const QList<Field> &fields = frames[0].fields();
    ASSERT_EQ(fields.size(), 4);

    // A null row takes a slot in the array as well, so a row number is also an array index. The
    // cells 1000, null, 3000 are stored as 1000, 0, 3000, and only the kinds tell the filler 0
    // from a real time of 0.
    const FieldValues &time = fields[0].values();
    EXPECT_EQ(std::vector<std::int64_t>(time.times().begin(), time.times().end()),
              (std::vector<std::int64_t>{1000, 0, 3000}));
    // A time column of whole milliseconds and nulls makes no use of the array of doubles.
    EXPECT_TRUE(time.numbers().empty());
    EXPECT_EQ(std::vector<CellKind>(time.kinds().begin(), time.kinds().end()),
              (std::vector<CellKind>{CellKind::number, CellKind::null, CellKind::number}));
    EXPECT_EQ(time.time(2), 3000);
    EXPECT_FALSE(time.time(1).has_value());

    const FieldValues &number = fields[1].values();
    ASSERT_EQ(number.numbers().size(), 3u);
    EXPECT_EQ(number.numbers()[0], 0.5);
    // In a number column the filler for a null row is NaN, not 0.
    EXPECT_TRUE(std::isnan(number.numbers()[1]));
    EXPECT_EQ(number.numbers()[2], 2.0);
    EXPECT_TRUE(number.strings().empty());
    EXPECT_TRUE(number.booleans().empty());

    const FieldValues &text = fields[2].values();
    // The column starts with a null, yet the string array has three entries: rows before and after
    // the one string are filled so that x sits at index 1.
    ASSERT_EQ(text.strings().size(), 3u);
    EXPECT_EQ(text.strings()[1], u"x"_s);
    EXPECT_TRUE(text.isNull(0));
    // Asking a string cell for its number gives NaN and does not throw, so callers that need the
    // reason must look at the kind.
    EXPECT_TRUE(std::isnan(text.number(1)));

    // A fractional millisecond keeps its exact value next to the whole ones.
    const FieldValues &mixed = fields[3].values();
    EXPECT_EQ(mixed.number(0), 10.0);
    EXPECT_EQ(mixed.number(1), 10.5);
    // time() answers for whole milliseconds only. Row 1 holds 10.5, so it has a number but no
    // time.
    EXPECT_EQ(mixed.time(0), 10);
    EXPECT_FALSE(mixed.time(1).has_value());
    EXPECT_TRUE(mixed.isNull(2));

    // A list cell is neither a number nor a string; readers of text get its JSON.
    const QList<DataFrame> listed = parseAnswer(R"({"results": {"A": {"frames": [{"schema": {"fields": [
        {"name": "v", "type": "number"}]}, "data": {"values": [[[1, 2], 3]]}}]}}})");
    const FieldValues &list = listed[0].fields()[0].values();
    EXPECT_EQ(list.kind(0), CellKind::other);
    EXPECT_TRUE(std::isnan(list.number(0)));
    // The list cell also occupies a slot in the array of numbers, which keeps the 3 after it at
    // index 1.
    EXPECT_TRUE(std::isnan(list.numbers()[0]));
    // Three ways to read one cell give three answers: string() is empty because the kind is not
    // string, otherJson() gives the JSON text, and at() wraps that text in a string value. Code
    // that has to tell a list from a string must therefore check the kind before using at().
    EXPECT_EQ(list.string(0), QString());
    EXPECT_EQ(list.otherJson(0), u"[1,2]"_s);
    EXPECT_EQ(list.at(0), QJsonValue(u"[1,2]"_s));
    EXPECT_EQ(list.otherJson(1), QString());
    EXPECT_EQ(listed[0].fields()[0].toString(), u"Field(v, number, [[1,2], 3])"_s);
    EXPECT_NE(listed, parseAnswer(R"({"results": {"A": {"frames": [{"schema": {"fields": [
        {"name": "v", "type": "number"}]}, "data": {"values": [["[1,2]", 3]]}}]}}})"))
        << "a list is not the string of its text";
}

TEST(FrameParser, FramesCompareAndHashByValue)
{
    const char *json = R"({"results": {"A": {"frames": [{"schema": {"refId": "A", "fields": [
        {"name": "t", "type": "time"}, {"name": "v", "type": "number"}]},
      "data": {"values": [[1, 2], [null, "x"]]}}]}}})";
    const QList<DataFrame> a = parseAnswer(json);
    const QList<DataFrame> b = parseAnswer(json);
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a, b);
    // The two lists were parsed separately and share no cells, so the hash has to come from the
    // contents and not from an address.
    EXPECT_EQ(qHash(a[0]), qHash(b[0]));

    const char *otherCell = R"({"results": {"A": {"frames": [{"schema": {"refId": "A", "fields": [
        {"name": "t", "type": "time"}, {"name": "v", "type": "number"}]},
      "data": {"values": [[1, 2], [null, "y"]]}}]}}})";
    EXPECT_NE(a, parseAnswer(otherCell));
    // Row 0 of the second column is 0 here and null in the first answer. Equality has to respect
    // the kind, or a missing reading would equal a measured zero.
    const char *nullForZero = R"({"results": {"A": {"frames": [{"schema": {"refId": "A", "fields": [
        {"name": "t", "type": "time"}, {"name": "v", "type": "number"}]},
      "data": {"values": [[1, 2], [0, "x"]]}}]}}})";
    EXPECT_NE(a, parseAnswer(nullForZero));

    // copyWith replaces the parts it is given and keeps the others. Called without arguments it
    // gives an equal field.
    const Field renamed = a[0].fields()[1].copyWith(u"w"_s);
    EXPECT_EQ(renamed.name(), u"w"_s);
    EXPECT_EQ(renamed.values(), a[0].fields()[1].values());
    EXPECT_NE(renamed, a[0].fields()[1]);
    EXPECT_EQ(a[0].fields()[1].copyWith(), a[0].fields()[1]);

    // Frames from the service carry no display settings; settings set later count in equality.
    EXPECT_FALSE(a[0].fields()[1].config().has_value());
    FieldConfigDefaults unit;
    unit.unit = u"degC"_s;
    // An empty optional leaves its part as it is, so the settings are the only difference from the
    // original. Renaming the result afterwards must not drop them.
    const Field withUnit = a[0].fields()[1].copyWith(std::nullopt, std::nullopt, std::nullopt, unit);
    EXPECT_EQ(withUnit.config(), unit);
    EXPECT_NE(withUnit, a[0].fields()[1]);
    EXPECT_EQ(withUnit.copyWith(u"w"_s).config(), unit);
}

namespace {

// A default FieldValues is not a time column, so the cells land in the array of doubles that the
// tests below inspect.
FieldValues numberColumn(std::initializer_list<double> cells)
{
    FieldValues values;
    for (const double cell : cells)
        values.appendNumber(cell);
    return values;
}

std::vector<double> numbersOf(const FieldValues &values)
{
    return {values.numbers().begin(), values.numbers().end()};
}

} // namespace

TEST(FieldValues, CopiesShareTheCellsUntilOneAppends)
{
    const DataFrame frame({Field(u"v"_s, FieldType::number, numberColumn({1, 2, 3}))}, std::nullopt, u"A"_s);
    const Field &field = frame.fields()[0];
    // The address of the array serves as the witness for sharing: a copy that reports the same
    // address has not duplicated the cells.
    const double *cells = field.values().numbers().data();

    // Copying a frame or field, renaming it or giving it settings reads the same cells.
    FieldConfigDefaults unit;
    unit.unit = u"degC"_s;
    const DataFrame frameCopy = frame;
    const Field renamed = field.copyWith(u"w"_s);
    const Field configured = field.copyWith(std::nullopt, std::nullopt, std::nullopt, unit);
    for (const FieldValues *copy : {&frameCopy.fields()[0].values(), &renamed.values(), &configured.values()}) {
        EXPECT_EQ(copy->numbers().data(), cells);
        EXPECT_TRUE(copy->sharesCellsWith(field.values()));
    }

    // An append to a copy leaves the original and every other copy as they were.
    FieldValues grown = configured.values();
    // The first append has to move this copy to cells of its own. The string then needs a string
    // array, which must appear in the new cells alone; the original is checked for having none.
    grown.appendNumber(4);
    grown.appendString(u"x"_s);
    ASSERT_EQ(grown.size(), 5);
    EXPECT_EQ(grown.number(3), 4.0);
    EXPECT_EQ(grown.string(4), u"x"_s);
    EXPECT_FALSE(grown.sharesCellsWith(field.values()));
    EXPECT_EQ(numbersOf(field.values()), (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(field.values().strings().empty());
    EXPECT_EQ(renamed.values().size(), 3);
    // The original keeps its address too, so it is the appending copy that moves and not the one
    // left behind.
    EXPECT_EQ(field.values().numbers().data(), cells);

    // A time column growing fractions or booleans in a copy keeps the original's arrays.
    FieldValues time(true);
    time.appendNumber(1000);
    FieldValues timeCopy = time;
    // The value 1000.5 does not fit the whole milliseconds stored so far, so the copy has to start
    // an array of doubles, and true starts one of booleans. Both stay empty in the original,
    // although the two shared their cells a moment ago.
    timeCopy.appendNumber(1000.5);
    timeCopy.appendBoolean(true);
    EXPECT_TRUE(time.numbers().empty());
    EXPECT_TRUE(time.booleans().empty());
    EXPECT_EQ(time.time(0), 1000);
    EXPECT_EQ(timeCopy.number(1), 1000.5);
    EXPECT_TRUE(timeCopy.boolean(2));

    // The sole owner appends in place.
    FieldValues own = numberColumn({1});
    // The room has to be reserved before the address is taken. Without it the second append might
    // need a larger array, and the address would change even though nobody shares the cells.
    own.reserve(8);
    const double *ownCells = own.numbers().data();
    own.appendNumber(2);
    EXPECT_EQ(own.numbers().data(), ownCells);
}

TEST(FieldValues, EqualityAndHashAgreeForSharedAndSeparateCells)
{
    // The negative zero is compared with a plain 0.0 below. The two are equal as doubles but
    // differ in their bits, so a hash taken from the raw bits would break the rule that equal
    // values hash alike.
    const FieldValues original = numberColumn({1, 2.5, -0.0});
    FieldValues reserved;
    reserved.reserve(4);
    FieldValues longer = original;
    // Appending to the copy leaves original with three rows, so the two differ by one null row at
    // the end.
    longer.appendNull();

    struct Case {
        const char *what;
        FieldValues other;
        bool equal;
    };
    const Case cases[] = {
        {"a copy sharing the cells", original, true},
        {"the same cells built apart", numberColumn({1, 2.5, 0.0}), true},
        {"one cell differs", numberColumn({1, 2.5, 1}), false},
        {"a copy that grew", longer, false},
        {"empty", FieldValues(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Equality is tried from both sides, since a comparison that looked only at the rows of
        // its left operand would miss the longer copy one way round.
        EXPECT_EQ(original == c.other, c.equal);
        EXPECT_EQ(c.other == original, c.equal);
        // Unequal values may share a hash, so hashes are compared for equal pairs only.
        if (c.equal) {
            EXPECT_EQ(qHash(original), qHash(c.other));
        }
    }
    EXPECT_EQ(FieldValues(), reserved) << "reserving adds no rows";
    // Without rows the time column mark plays no part in equality.
    EXPECT_EQ(FieldValues(), FieldValues(true));
}

TEST(FieldValues, ACopyReadOnAnotherThreadWhileTheOriginalGrows)
{
    // Each round hands a copy to a reader thread and appends to the original
    // meanwhile; the reader drops its copy at the end, so the next append may
    // write in place again.
    FieldValues values = numberColumn({0});
    // The value in each row is its own row number. The column starts with one row and gains 500
    // per round, so round 2 begins with 501 rows.
    for (int round = 1; round <= 20; ++round) {
        const qsizetype rows = values.size();
        double readSum = 0;
        // The capture copies values on this thread before the reader starts, so the reader sees
        // exactly the rows counted above, whatever is appended later. The lambda is mutable
        // because it replaces its copy at the end.
        std::thread reader([copy = values, &readSum]() mutable {
            for (qsizetype row = 0; row < copy.size(); ++row)
                readSum += copy.number(row);
            copy = FieldValues();
        });
        for (int i = 0; i < 500; ++i)
            values.appendNumber(rows + i);
        // The reader writes readSum through a reference without a lock, so the sum may be read
        // only after the join. The join also has to come before readSum goes out of scope.
        reader.join();
        const double n = static_cast<double>(rows);
        // The copy holds 0 to n - 1, which add up to n * (n - 1) / 2: 0 for the single row of
        // round 1, and 125250 for the 501 rows of round 2. Sums of this size are exact in a
        // double, so plain equality works.
        EXPECT_EQ(readSum, n * (n - 1) / 2) << "round " << round;
    }
    EXPECT_EQ(values.size(), 1 + 20 * 500);
    // After the rounds each of the 10001 rows must still hold its own number, which shows that no
    // append was lost or written twice.
    for (qsizetype row = 0; row < values.size(); ++row)
        ASSERT_EQ(values.number(row), static_cast<double>(row));
}

// The one-pass reader against the validating reader it stands in for: the
// same frames, bit for bit, for every answer it takes; every other answer
// goes to the validating reader, so its failure reads as before.
namespace {

QString exactCells(const FieldValues &values)
{
    QStringList cells;
    for (qsizetype row = 0; row < values.size(); ++row) {
        // Each kind gets a form of its own: n and digits, s and quotes, o and JSON text, or a bare
        // word. The string [1] and the list [1] therefore give different text.
        switch (values.kind(row)) {
        case CellKind::number:
            // The bits of the double are printed as 16 hexadecimal digits, so 1 becomes
            // n3ff0000000000000 and -0.0 becomes n8000000000000000. Comparing by value would let a
            // reader lose the sign of a zero.
            cells.append(u"n%1"_s.arg(std::bit_cast<quint64>(values.number(row)), 16, 16, QChar(u'0')));
            break;
        case CellKind::string:
            cells.append(u"s\""_s + values.string(row) + u'"');
            break;
        case CellKind::boolean:
            cells.append(values.boolean(row) ? u"true"_s : u"false"_s);
            break;
        case CellKind::other:
            cells.append(u"o"_s + values.otherJson(row));
            break;
        case CellKind::null:
            cells.append(u"null"_s);
            break;
        }
    }
    // The array sizes are part of the text, so two readers must agree on which arrays they filled
    // as well as on the cells.
    return u"%1 n%2 t%3 s%4 b%5 ["_s.arg(values.isTimeColumn())
               .arg(values.numbers().size())
               .arg(values.times().size())
               .arg(values.strings().size())
               .arg(values.booleans().size())
        + cells.join(u',') + u']';
}

QString exactFrames(const QList<DataFrame> &frames)
{
    // The fixed first line gives an answer without frames a text of its own, which cannot be
    // confused with that of a failure.
    QStringList lines{u"frames"_s};
    for (const DataFrame &frame : frames) {
        // An absent refId or name is printed as a marker, so it differs from one that is present
        // but empty.
        lines.append(u"frame "_s + frame.refId().value_or(u"<none>"_s) + u' ' + frame.name().value_or(u"<none>"_s));
        for (const Field &field : frame.fields())
            lines.append(u"  "_s + field.name() + u':' + fieldTypeName(field.type()) + u' ' + exactCells(field.values()));
    }
    return lines.join(u'\n');
}

// Turns a result or a failure into text, so one comparison covers the frames as well as the
// exception type, path and message. Other exception types pass through and fail the test.
template<typename Read>
QString outcomeOf(Read read)
{
    try {
        return exactFrames(read());
    } catch (const ApiException &e) {
        return u"ApiException "_s + e.path().value_or(QString()) + u' ' + e.message();
    } catch (const FrameTypeError &e) {
        return u"FrameTypeError "_s + QString::fromUtf8(e.what());
    }
}

std::string oneColumn(const std::string &type, const std::string &cells)
{
    // cells is the list of one column with its own brackets, pasted in unchecked so that it can be
    // broken on purpose. For the cells [1] the answer holds "values": [[1]].
    return R"({"results": {"A": {"frames": [{"schema": {"fields": [{"name": "v", "type": ")" + type
        + R"("}]}, "data": {"values": [)" + cells + "]}}]}}}";
}

std::string nested(int depth, const std::string &inner)
{
    // Wraps the inner text in as many lists as asked: depth 3 around 1 gives [[[1]]].
    return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

const char frameA[] = R"({"schema": {"refId": "A", "fields": [{"name": "x", "type": "number"}]}, "data": {"values": [[1, 2]]}})";

} // namespace

TEST(FrameParser, OnePassReaderAgreesWithTheValidatingReader)
{
    struct Case {
        std::string what;
        std::string json;
        // False does not mean that the answer fails. The integer 18446744073709551616 is declined
        // here, and the validating reader still reads it as a double. Answers with an error member
        // are declined too, so that the message comes from the validating reader.
        bool onePass; // whether the one-pass reader takes it
    };
    // A std::string, so that the table can join it to raw literals with +. It supplies a good
    // frame where the point of a case lies in the text around it.
    const std::string a = frameA;
    // Several of the cases with a repeated member give the second copy a wrong shape, such as 7
    // for frames or 1 for schema, so a reader that took the later copy would fail instead of
    // returning frames. The depth cases bracket two limits without fixing them: a cell is taken at
    // 500 levels and declined at 1010, a skipped member is taken at 100 and declined at 300.
    const std::vector<Case> cases = {
        // numbers
        {"integers at and beyond the int64 range", oneColumn("number", "[9223372036854775807, 9223372036854775808, 18446744073709551615, -9223372036854775808]"), true},
        // integers beyond 64 bits are left to the validating reader, which reads them as doubles
        {"an integer beyond uint64", oneColumn("number", "[18446744073709551616]"), false},
        {"a very long integer", oneColumn("number", "[123456789012345678901234567890, -9223372036854775809]"), false},
        {"negative zeros", oneColumn("number", "[-0, -0.0, -0e5, 0, 0.0]"), true},
        {"exponents", oneColumn("number", "[1e3, 1E+2, 2.5e-3, -1.5E-7, 1e308, 5e-324, 1e-400, 1.7976931348623157e308]"), true},
        {"a double out of range", oneColumn("number", "[1e309]"), false},
        {"numbers in a time column", oneColumn("time", "[-0, 1e3, 1717243200000.5, 9007199254740993, 18446744073709551615, -9223372036854775808]"), true},
        {"a leading zero", oneColumn("number", "[01]"), false},
        {"a bare point", oneColumn("number", "[1.]"), false},
        {"a lone minus", oneColumn("number", "[-]"), false},
        {"a leading point", oneColumn("number", "[.5]"), false},
        {"an empty exponent", oneColumn("number", "[1e]"), false},
        {"a plus sign", oneColumn("number", "[+1]"), false},
        {"hexadecimal", oneColumn("number", "[0x10]"), false},
        {"NaN", oneColumn("number", "[NaN]"), false},
        // strings
        {"escapes in strings", oneColumn("string", R"(["\u00e9", "\ud83d\ude00", "\n\t\"\\\/\b\f\r", "", "plain"])"), true},
        {"an unknown escape", oneColumn("string", R"(["\x"])"), false},
        {"a lone surrogate", oneColumn("string", R"(["\ud800"])"), false},
        {"a surrogate then a letter", oneColumn("string", R"(["\ud800\u0041"])"), false},
        {"a raw control character", oneColumn("string", "[\"a\x01b\"]"), false},
        {"invalid UTF-8", oneColumn("string", "[\"a\xff\"]"), false},
        {"an unterminated string", oneColumn("string", "[\"a]"), false},
        // lists and objects in cells
        {"lists and objects as their compact text, members in the order sent",
         oneColumn("other", R"([[1, "a", 2.50], {"b": 1, "a": [true, null], "b": {}}, [], {}, [[[]]], {"k\u00e9": "\u00e9\n"}, [1e2, -0, 18446744073709551615]])"), true},
        {"a cell nested 500 deep", oneColumn("other", "[" + nested(500, "1") + "]"), true},
        {"a cell nested 1010 deep", oneColumn("other", "[" + nested(1010, "1") + "]"), false},
        {"a cell nested beyond the parser's depth", oneColumn("other", "[" + nested(1100, "1") + "]"), false},
        {"a missing element in a list cell", oneColumn("other", "[[1,,2]]"), false},
        {"a missing colon in an object cell", oneColumn("other", R"([{"a" 1}])"), false},
        {"a broken literal in a list cell", oneColumn("other", "[[tru]]"), false},
        {"a trailing comma in an object cell", oneColumn("other", R"([{"a": 1,}])"), false},
        // literals
        {"literals", oneColumn("boolean", "[true, false, null]"), true},
        {"a broken true", oneColumn("boolean", "[tru]"), false},
        {"a broken null", oneColumn("boolean", "[nul]"), false},
        {"a literal run on", oneColumn("boolean", "[truex]"), false},
        // repeated and escaped names: the first one counts
        {"results twice", R"({"results": {"A": {"frames": [)" + a + R"(]}}, "results": {"B": {"frames": 1}}})", true},
        {"an entry twice", R"({"results": {"A": {"frames": [)" + a + R"(]}, "A": {"frames": [)" + a + R"(]}}})", true},
        {"frames twice", R"({"results": {"A": {"frames": [)" + a + R"(], "frames": 7}}})", true},
        {"schema twice",
         R"({"results": {"A": {"frames": [{"schema": {"fields": [{"name": "a"}]}, "schema": 1, "data": {"values": [[1]]}}]}}})", true},
        {"data before the schema",
         R"({"results": {"A": {"frames": [{"data": {"values": [[1, 2.5], ["x"]]}, "schema": {"fields": [{"type": "time"}, {"name": "b"}]}}]}}})", true},
        {"data twice before the schema",
         R"({"results": {"A": {"frames": [{"data": {"values": [[1]]}, "data": {"values": [[2]]}, "schema": {"fields": [{"name": "a"}]}}]}}})", true},
        {"data first null, then data",
         R"({"results": {"A": {"frames": [{"schema": {"fields": [{"name": "a"}]}, "data": null, "data": {"values": [[2]]}}]}}})", true},
        {"data without a schema", R"({"results": {"A": {"frames": [{"data": {"values": [[1], [{"a": [2]}]]}}]}}})", true},
        {"data without a schema holding a broken cell", R"({"results": {"A": {"frames": [{"data": {"values": [[1], [[1,,2]]]}}]}}})", false},
        {"values, refId, name and type twice",
         R"({"results": {"A": {"frames": [{"schema": {"refId": "R", "refId": 5, "fields": [{"name": "a", "name": 1, "type": "time", "type": false}]},
                                           "data": {"values": [[3]], "values": {}}}]}}})", true},
        {"an escaped member name", R"({"res\u0075lts": {"A": {"frames": [)" + a + R"(]}}})", true},
        {"escaped entry names", R"({"results": {"\u00e9\n": {"frames": [{"data": {"values": [[1]]}, "schema": {"fields": [{}]}}]}}})", true},
        // query errors, wherever they are sent
        {"an error after the frames", R"({"results": {"A": {"frames": [)" + a + R"(], "error": "late"}}})", false},
        {"an error in a later entry", R"({"results": {"A": {"frames": [)" + a + R"(]}, "B": {"error": {"code": 1}}}})", false},
        {"a null error", R"({"results": {"A": {"error": null, "frames": [)" + a + R"(]}}})", false},
        {"a broken frame before an error", R"({"results": {"A": {"frames": [1]}, "B": {"error": "x"}}})", false},
        {"an error before broken JSON", R"({"results": {"A": {"error": "x"}}, "z": [1,,]})", false},
        // members nobody reads: valid JSON is skipped, anything else is not JSON
        {"valid members skipped",
         R"({"x": {"a": [1, {"b": null}], "c": "\u00e9", "d": -0.5e-3}, "results": {"A": {"status": 200, "meta": {"k": [true, false]},
            "frames": [{"schema": {"refId": "A", "meta": {"x": 1}, "fields": [{"name": "a", "config": {"unit": "m"}}]}, "data": {"values": [[1]], "nanos": [[0]]}}]}},
            "y": [true, false, null, "s"]})", true},
        {"a skipped member nested 100 deep", R"({"results": {}, "x": )" + nested(100, "1") + "}", true},
        {"a skipped member nested 300 deep", R"({"results": {}, "x": )" + nested(300, "1") + "}", false},
        {"a skipped member nested beyond the parser's depth", R"({"results": {}, "x": )" + nested(1100, "1") + "}", false},
        {"a missing element in a skipped member", R"({"results": {}, "x": [1,,2]})", false},
        {"a broken literal in a skipped member", R"({"results": {}, "x": tru})", false},
        {"a leading zero in a skipped member", R"({"results": {}, "x": 01})", false},
        {"a missing comma in a skipped member", R"({"results": {}, "x": [1 2]})", false},
        {"a missing colon in a skipped member", R"({"results": {}, "x": {"a" 1}})", false},
        {"an unknown escape in a skipped member", R"({"results": {}, "x": "\q"})", false},
        {"an unknown escape in a skipped name", R"({"results": {}, "x": {"\q": 1}})", false},
        {"a number as a name", R"({"results": {}, "x": {1: 2}})", false},
        {"a trailing comma in a skipped list", R"({"results": {}, "x": [1,]})", false},
        {"a broken member of a result", R"({"results": {"A": {"status": [1,,], "frames": []}}})", false},
        {"a broken extra column", R"({"results": {"A": {"frames": [{"schema": {"fields": []}, "data": {"values": [[01]]}}]}}})", false},
        // the answer's end
        {"white space after the answer", "{\"results\": {}}  \n\t ", true},
        {"a word after the answer", R"({"results": {}} x)", false},
        {"a brace after the answer", R"({"results": {}}})", false},
        {"a second object", R"({"results": {}} {})", false},
        {"a bracket after the answer", R"({"results": {}}])", false},
        {"a comma after the answer", R"({"results": {}},)", false},
        {"an unclosed answer", R"({"results": {"A": {"frames": [)" + a + R"(]}})", false},
        {"an unclosed answer ending in a brace", R"({"results": {"A": {"frames": [)" + a + R"(]}, "x": {})", false},
        {"an unclosed list", R"({"results": {"A": {"frames": [)" + a + "}}}", false},
        {"empty", "", false},
        {"white space only", "  ", false},
        {"a list", "[]", false},
        {"null", "null", false},
        {"an empty answer", "{}", true},
        {"missing results", R"({"other": [1]})", true},
    };
    // One reader goes through the whole table, so good answers follow declined ones and would show
    // any state left over from them.
    OnDemandFrameReader reader;
    // Both kernels, whichever the reader picked on this CPU.
    std::vector<std::unique_ptr<OnDemandKernel>> kernels;
    kernels.push_back(makeBaselineOnDemandKernel());
    // The haswell kernel needs instructions that not every CPU has. It is created only when the
    // reader itself chose it, so on other machines the baseline kernel is tested alone.
    if (std::string_view(reader.kernelName()) == "haswell")
        kernels.push_back(makeHaswellOnDemandKernel());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray json = QByteArray::fromStdString(c.json);
        // The validating reader sets the standard, for frames and failures alike. No expected
        // frames are written in the table.
        const QString validating = outcomeOf([&] { return parseFramesValidating(json); });
        // The public entry point has to give this outcome whichever of the two readers did the
        // work.
        EXPECT_EQ(outcomeOf([&] { return parseGrafanaFrames(json); }).toStdString(), validating.toStdString());
        QList<DataFrame> frames;
        // The reader is also called directly, because the public function hides which path was
        // used. A good answer that was needlessly declined would still give the right frames
        // there.
        const bool taken = reader.read(json, frames);
        EXPECT_EQ(taken, c.onePass);
        if (taken)
            EXPECT_EQ(exactFrames(frames).toStdString(), validating.toStdString());
        else
            EXPECT_TRUE(frames.isEmpty());
        // The kernel gets a bare pointer and a length. The 64 spaces give its wide reads room past
        // the end, and the length passed below leaves them out, so they are not part of the
        // answer.
        const std::string padded = c.json + std::string(64, ' ');
        for (const auto &kernel : kernels) {
            SCOPED_TRACE(kernel->name());
            QList<DataFrame> kernelFrames;
            EXPECT_EQ(kernel->read(padded.data(), c.json.size(), kernelFrames), c.onePass);
            // A kernel that declines must leave the list empty, even if it had read some frames
            // before it met the trouble.
            EXPECT_EQ(exactFrames(kernelFrames).toStdString(),
                      taken ? validating.toStdString() : exactFrames({}).toStdString());
        }
    }
}

TEST(FrameParser, EveryCutOfAnAnswerIsNotJson)
{
    // Every kind of cell, escapes, a skipped member and two entries: no
    // prefix of it is a whole answer.
    const QByteArray answer = R"({"results": {"A": {"status": 200, "frames": [{"schema": {"refId": "A", "fields": [
        {"name": "t", "type": "time"}, {"name": "v"}, {"name": "s", "type": "string"}]},
        "data": {"values": [[1717243200000, 1717243260000.5], [[1, {"a": null}], -0.5e-3], ["\u00e9\"", null]]}}]},
      "B": {"frames": [{"data": {"values": [[true, false]]}, "schema": {"fields": [{"name": "b", "type": "boolean"}]}}]}}})";
    OnDemandFrameReader reader;
    QList<DataFrame> frames;
    // The whole answer has to be taken first. Otherwise the declined cuts below could be due to
    // something else in it and would prove nothing about the end.
    ASSERT_TRUE(reader.read(answer, frames));
    ASSERT_EQ(exactFrames(frames).toStdString(), outcomeOf([&] { return parseFramesValidating(answer); }).toStdString());
    // Runs from the empty text up to the answer without its last brace.
    for (qsizetype length = 0; length < answer.size(); ++length) {
        // left() makes a separate copy, so the bytes after the cut are not those of the answer.
        // The second half of the loop covers the opposite situation.
        const QByteArray cut = answer.left(length);
        EXPECT_FALSE(reader.read(cut, frames)) << length;
        // A cut can end after a complete frame or entry, and even then the failure must be about
        // the JSON and not about a shape.
        EXPECT_EQ(outcomeOf([&] { return parseGrafanaFrames(cut); }), u"FrameTypeError not JSON"_s) << length;
        // Read in place, with the rest of the answer still in the room after its end.
        QByteArray roomy;
        roomy.reserve(answer.size() + 128);
        roomy.append(answer);
        // Only the size shrinks. A reader that ran past it would meet the remaining bytes and
        // could take the cut for a complete answer.
        roomy.truncate(length);
        // Confirms that the spare room survived the truncation, since the read below is meant to
        // run on a buffer that has it.
        ASSERT_GE(roomy.data_ptr().freeSpaceAtEnd(), 128);
        EXPECT_FALSE(reader.read(roomy, frames)) << length;
        EXPECT_EQ(outcomeOf([&] { return parseGrafanaFrames(roomy); }), u"FrameTypeError not JSON"_s) << length;
    }
    QByteArray roomy;
    roomy.reserve(answer.size() + 128);
    roomy.append(answer);
    // The uncut answer in a buffer with spare room must be taken as well, so the refusals in the
    // loop were caused by the cut and not by the buffer.
    ASSERT_TRUE(reader.read(roomy, frames));
    EXPECT_EQ(exactFrames(frames).toStdString(), outcomeOf([&] { return parseFramesValidating(answer); }).toStdString());
    // The reader is reused after every decline.
    ASSERT_TRUE(reader.read(answer, frames));
    EXPECT_EQ(frames.size(), 2);
}

namespace {

// A reused parser keeps its buffers for small texts and lets go of them
// after a large one.
TEST(ReusedParser, KeepsTheBuffersOfSmallTextsOnly)
{
    simdjson::dom::parser parser;
    const auto read = [&](const std::string &text) {
        // The guard lives until the lambda returns, and the buffers of a large text are let go
        // when it is destroyed. The document points into the memory of the parser, so it must not
        // be used after that.
        ReusedParser lent(parser);
        simdjson::dom::element document;
        EXPECT_EQ(lent.parser().parse(text).get(document), simdjson::SUCCESS);
        // Computed before the guard is destroyed, so this is the capacity during the read. Calling
        // parser.capacity() afterwards tells what was kept.
        return lent.parser().capacity();
    };
    const std::string small = R"({"type":"data","key":"a","values":[1,2,3]})";
    EXPECT_GE(read(small), small.size());
    const std::size_t kept = parser.capacity();
    EXPECT_GT(kept, 0u);
    // A text below the limit must not leave more than the limit behind, even if the parser rounds
    // its buffers up.
    EXPECT_LE(kept, ReusedParser::keptCapacity);

    // Builds the list 0 to 39999. The digits take 188890 bytes, the commas 39999 and the brackets
    // 2, which makes 228891 bytes.
    std::string large = "[";
    for (int i = 0; i < 40000; ++i)
        large += (i ? ",": "") + std::to_string(i);
    large += "]";
    // Guards the premise: if the limit were raised above this size, the test would stop here
    // instead of failing on the capacity below.
    ASSERT_GT(large.size(), ReusedParser::keptCapacity);
    EXPECT_GE(read(large), large.size()) << "the large text is read whole";
    EXPECT_EQ(parser.capacity(), 0u) << "its buffers go with the read";
    EXPECT_GE(read(small), small.size()) << "and the parser reads again";
}

} // namespace


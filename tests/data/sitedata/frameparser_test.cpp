// Reading data-query answers into frames: the shapes the service sends, its
// query errors, malformed answers, and the columnar layout of the cells.
#include "data/sitedata/frames/frameparser.h"

#include "core/network/appexception.h"

#include <QJsonDocument>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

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
                if (field.values().kind(row) == CellKind::other) {
                    cells.append(field.values().otherJson(row));
                    continue;
                }
                const QJsonValue cell = field.values().at(row);
                cells.append(cell.isString() ? u'"' + cell.toString() + u'"'
                             : cell.isBool() ? (cell.toBool() ? u"true"_s : u"false"_s)
                             : cell.isNull() ? u"null"_s
                                             : QString::number(cell.toDouble(), 'g', 17));
            }
            fields.append(field.name() + u':' + fieldTypeName(field.type()) + u"=["_s + cells.join(u',') + u']');
        }
        EXPECT_FALSE(frame.name().has_value());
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
    struct Case {
        const char *what;
        const char *json;
        const char *frames;
    };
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
    const Case cases[] = {
        {R"({"results": {"A": {"error": null}}})", "null"},
        {R"({"results": {"A": {"frames": [{"schema": {"fields": [{"name": "a"}]}, "data": {"values": [[1]]}}]},
                         "B": {"frames": [], "error": "query timed out"}}})",
         "query timed out"},
        {R"({"results": {"A": {"error": {"code": 7, "why": ["x"]}}}})", R"({"code":7,"why":["x"]})"},
        {R"({"results": {"A": {"error": 42}}})", "42"},
    };
    for (const Case &c : cases) {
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
    const QList<DataFrame> frames = parseAnswer(R"({"results": {"A": {"frames": [{"schema": {"fields": [
        {"name": "t", "type": "time"}, {"name": "v", "type": "number"}, {"name": "s", "type": "string"},
        {"name": "mixed", "type": "time"}]},
      "data": {"values": [[1000, null, 3000], [0.5, null, 2], [null, "x", null], [10, 10.5, null]]}}]}}})");
    ASSERT_EQ(frames.size(), 1);
    const QList<Field> &fields = frames[0].fields();
    ASSERT_EQ(fields.size(), 4);

    const FieldValues &time = fields[0].values();
    EXPECT_EQ(std::vector<std::int64_t>(time.times().begin(), time.times().end()),
              (std::vector<std::int64_t>{1000, 0, 3000}));
    EXPECT_TRUE(time.numbers().empty());
    EXPECT_EQ(std::vector<CellKind>(time.kinds().begin(), time.kinds().end()),
              (std::vector<CellKind>{CellKind::number, CellKind::null, CellKind::number}));
    EXPECT_EQ(time.time(2), 3000);
    EXPECT_FALSE(time.time(1).has_value());

    const FieldValues &number = fields[1].values();
    ASSERT_EQ(number.numbers().size(), 3u);
    EXPECT_EQ(number.numbers()[0], 0.5);
    EXPECT_TRUE(std::isnan(number.numbers()[1]));
    EXPECT_EQ(number.numbers()[2], 2.0);
    EXPECT_TRUE(number.strings().empty());
    EXPECT_TRUE(number.booleans().empty());

    const FieldValues &text = fields[2].values();
    ASSERT_EQ(text.strings().size(), 3u);
    EXPECT_EQ(text.strings()[1], u"x"_s);
    EXPECT_TRUE(text.isNull(0));
    EXPECT_TRUE(std::isnan(text.number(1)));

    // A fractional millisecond keeps its exact value next to the whole ones.
    const FieldValues &mixed = fields[3].values();
    EXPECT_EQ(mixed.number(0), 10.0);
    EXPECT_EQ(mixed.number(1), 10.5);
    EXPECT_EQ(mixed.time(0), 10);
    EXPECT_FALSE(mixed.time(1).has_value());
    EXPECT_TRUE(mixed.isNull(2));

    // A list cell is neither a number nor a string; readers of text get its JSON.
    const QList<DataFrame> listed = parseAnswer(R"({"results": {"A": {"frames": [{"schema": {"fields": [
        {"name": "v", "type": "number"}]}, "data": {"values": [[[1, 2], 3]]}}]}}})");
    const FieldValues &list = listed[0].fields()[0].values();
    EXPECT_EQ(list.kind(0), CellKind::other);
    EXPECT_TRUE(std::isnan(list.number(0)));
    EXPECT_TRUE(std::isnan(list.numbers()[0]));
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
    EXPECT_EQ(qHash(a[0]), qHash(b[0]));

    const char *otherCell = R"({"results": {"A": {"frames": [{"schema": {"refId": "A", "fields": [
        {"name": "t", "type": "time"}, {"name": "v", "type": "number"}]},
      "data": {"values": [[1, 2], [null, "y"]]}}]}}})";
    EXPECT_NE(a, parseAnswer(otherCell));
    const char *nullForZero = R"({"results": {"A": {"frames": [{"schema": {"refId": "A", "fields": [
        {"name": "t", "type": "time"}, {"name": "v", "type": "number"}]},
      "data": {"values": [[1, 2], [0, "x"]]}}]}}})";
    EXPECT_NE(a, parseAnswer(nullForZero));

    const Field renamed = a[0].fields()[1].copyWith(u"w"_s);
    EXPECT_EQ(renamed.name(), u"w"_s);
    EXPECT_EQ(renamed.values(), a[0].fields()[1].values());
    EXPECT_NE(renamed, a[0].fields()[1]);
    EXPECT_EQ(a[0].fields()[1].copyWith(), a[0].fields()[1]);

    // Frames from the service carry no display settings; settings set later count in equality.
    EXPECT_FALSE(a[0].fields()[1].config().has_value());
    FieldConfigDefaults unit;
    unit.unit = u"degC"_s;
    const Field withUnit = a[0].fields()[1].copyWith(std::nullopt, std::nullopt, std::nullopt, unit);
    EXPECT_EQ(withUnit.config(), unit);
    EXPECT_NE(withUnit, a[0].fields()[1]);
    EXPECT_EQ(withUnit.copyWith(u"w"_s).config(), unit);
}

namespace {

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
    grown.appendNumber(4);
    grown.appendString(u"x"_s);
    ASSERT_EQ(grown.size(), 5);
    EXPECT_EQ(grown.number(3), 4.0);
    EXPECT_EQ(grown.string(4), u"x"_s);
    EXPECT_FALSE(grown.sharesCellsWith(field.values()));
    EXPECT_EQ(numbersOf(field.values()), (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(field.values().strings().empty());
    EXPECT_EQ(renamed.values().size(), 3);
    EXPECT_EQ(field.values().numbers().data(), cells);

    // A time column growing fractions or booleans in a copy keeps the original's arrays.
    FieldValues time(true);
    time.appendNumber(1000);
    FieldValues timeCopy = time;
    timeCopy.appendNumber(1000.5);
    timeCopy.appendBoolean(true);
    EXPECT_TRUE(time.numbers().empty());
    EXPECT_TRUE(time.booleans().empty());
    EXPECT_EQ(time.time(0), 1000);
    EXPECT_EQ(timeCopy.number(1), 1000.5);
    EXPECT_TRUE(timeCopy.boolean(2));

    // The sole owner appends in place.
    FieldValues own = numberColumn({1});
    own.reserve(8);
    const double *ownCells = own.numbers().data();
    own.appendNumber(2);
    EXPECT_EQ(own.numbers().data(), ownCells);
}

TEST(FieldValues, EqualityAndHashAgreeForSharedAndSeparateCells)
{
    const FieldValues original = numberColumn({1, 2.5, -0.0});
    FieldValues reserved;
    reserved.reserve(4);
    FieldValues longer = original;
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
        EXPECT_EQ(original == c.other, c.equal);
        EXPECT_EQ(c.other == original, c.equal);
        if (c.equal) {
            EXPECT_EQ(qHash(original), qHash(c.other));
        }
    }
    EXPECT_EQ(FieldValues(), reserved) << "reserving adds no rows";
    EXPECT_EQ(FieldValues(), FieldValues(true));
}

TEST(FieldValues, ACopyReadOnAnotherThreadWhileTheOriginalGrows)
{
    // Each round hands a copy to a reader thread and appends to the original
    // meanwhile; the reader drops its copy at the end, so the next append may
    // write in place again.
    FieldValues values = numberColumn({0});
    for (int round = 1; round <= 20; ++round) {
        const qsizetype rows = values.size();
        double readSum = 0;
        std::thread reader([copy = values, &readSum]() mutable {
            for (qsizetype row = 0; row < copy.size(); ++row)
                readSum += copy.number(row);
            copy = FieldValues();
        });
        for (int i = 0; i < 500; ++i)
            values.appendNumber(rows + i);
        reader.join();
        const double n = static_cast<double>(rows);
        EXPECT_EQ(readSum, n * (n - 1) / 2) << "round " << round;
    }
    EXPECT_EQ(values.size(), 1 + 20 * 500);
    for (qsizetype row = 0; row < values.size(); ++row)
        ASSERT_EQ(values.number(row), static_cast<double>(row));
}

// Storing frames as cache text and reading them back, damaged cache text, and
// the query cache key.
#include "data/sitedata/cache/framecodec.h"
#include "data/sitedata/cache/querycachekey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Builds frames by hand, sends them through DataFrameCodec::encode and decode, and compares the
// outcome with the same frames or with exact text. codecCells turns a JSON array into a column,
// one append per cell, and codecConfig supplies the display settings for the round trip. Failures
// are told apart by exception type: two for decoding, one for encoding. The last test needs no
// frames and pins down queryCacheText, whose result is fed into queryCacheKey. The tests share no
// state, so their order does not matter.
FieldValues codecCells(FieldType type, const QJsonArray &cells)
{
    // The field type decides only whether this is a time column. The kind of a cell comes from its
    // JSON value, so a column of type other can mix numbers, strings and booleans.
    FieldValues values(type == FieldType::time);
    for (const QJsonValue &cell : cells) {
        // The last branch takes whatever is left as a boolean. A list or object passed in would
        // become false, so such cells have to be added with appendOther.
        if (cell.isNull())
            values.appendNull();
        else if (cell.isDouble())
            values.appendNumber(cell.toDouble());
        else if (cell.isString())
            values.appendString(cell.toString());
        else
            values.appendBoolean(cell.toBool());
    }
    return values;
}

FieldConfigDefaults codecConfig()
{
    FieldConfigDefaults config;
    config.unit = u"celsius"_s;
    config.decimals = 1;
    config.min = -40.5;
    config.max = 120;
    // The first step has no value and the second starts at 90.0, so both an absent and a present
    // step value go through the codec.
    config.thresholds = ThresholdsConfig{ThresholdsMode::absolute, {{u"green"_s, std::nullopt}, {u"red"_s, 90.0}}};
    // The quotes and the line break have to be escaped in the stored text.
    config.displayName = u"Boiler \"A\"\n"_s;
    return config;
}

} // namespace

TEST(FrameCodec, RoundTripKeepsEveryTypeNullsAndConfig)
{
    // The constructor takes the name before the refId, while the text has the refId first. The
    // time column holds a whole and a fractional millisecond, and the second frame has neither
    // fields, name nor refId.
    const QList<DataFrame> frames{
        DataFrame({Field(u"time"_s, FieldType::time, codecCells(FieldType::time, {1700000000000.0, 1700000000000.5, QJsonValue()})),
                   Field(u"temp"_s, FieldType::number, codecCells(FieldType::number, {21.5, QJsonValue(), -0.001, 1e300}),
                         codecConfig()),
                   Field(u"state"_s, FieldType::string, codecCells(FieldType::string, {u"ok"_s, u"é\u0001\\\""_s, QJsonValue()})),
                   Field(u"on"_s, FieldType::boolean, codecCells(FieldType::boolean, {true, QJsonValue(), false})),
                   Field(u"misc"_s, FieldType::other, codecCells(FieldType::other, {1, u"x"_s, true, QJsonValue()}))},
                  u"Boiler"_s, u"A"_s),
        DataFrame({}, std::nullopt, std::nullopt),
    };
    const QByteArray text = DataFrameCodec::encode(frames);
    // Frame equality covers cell kinds and settings, so a null read back as zero or a lost config
    // would show here.
    EXPECT_EQ(DataFrameCodec::decode(text), frames);
    // Members are written in their documented order, absent ones as null.
    EXPECT_TRUE(text.startsWith(R"([{"refId":"A","name":"Boiler","fields":[{"name":"time","type":"time","values":[1700000000000,)"));
    EXPECT_TRUE(text.endsWith(R"({"refId":null,"name":null,"fields":[]}])"));

    // No frames are still stored as a list. The empty text is something else and is refused as a
    // format error further down.
    EXPECT_EQ(DataFrameCodec::encode({}), "[]");
    EXPECT_TRUE(DataFrameCodec::decode("[]").isEmpty());
}

TEST(FrameCodec, ListAndObjectCellsAreWrittenBackAsTheSameJson)
{
    // The object repeats the key b and has b before a. A QJsonObject would keep one b and sort the
    // keys, so the cell has to travel as text. Cells 1 and 2 have the same characters, but one is
    // a list and the other a string.
    FieldValues cells(false);
    cells.appendOther(uR"({"b":1,"a":[2.5,{"z":null}],"b":"é\n"})"_s);
    cells.appendOther(u"[]"_s);
    cells.appendString(u"[]"_s);
    cells.appendNumber(4);
    const QList<DataFrame> frames{DataFrame({Field(u"tags"_s, FieldType::other, cells)}, std::nullopt, u"A"_s)};
    const QByteArray text = DataFrameCodec::encode(frames);
    EXPECT_TRUE(text.contains(R"("values":[{"b":1,"a":[2.5,{"z":null}],"b":"é\n"},[],"[]",4])")) << text.constData();
    const QList<DataFrame> back = DataFrameCodec::decode(text);
    EXPECT_EQ(back, frames);
    EXPECT_EQ(back[0].fields()[0].values().kind(0), CellKind::other);
    EXPECT_EQ(back[0].fields()[0].values().kind(2), CellKind::string);
    EXPECT_EQ(DataFrameCodec::encode(back), text);
}

TEST(FrameCodec, ReadsLenientStoredShapes)
{
    const QList<DataFrame> frames =
        DataFrameCodec::decode(R"([{"fields":[{"type":"gauge"},{"name":"n","values":[1],"config":null}]},{"fields":null}])");
    // A wrong count has to end the test, because the lines below index into the lists.
    ASSERT_EQ(frames.size(), 2);
    const DataFrame &first = frames[0];
    EXPECT_FALSE(first.name().has_value());
    EXPECT_FALSE(first.refId().has_value());
    ASSERT_EQ(first.fields().size(), 2);
    EXPECT_EQ(first.fields()[0].name(), QString());
    // The unknown type name gauge and the absent type of the second field both become other. A
    // type that is not a string is an error instead.
    EXPECT_EQ(first.fields()[0].type(), FieldType::other);
    EXPECT_TRUE(first.fields()[0].values().isEmpty());
    EXPECT_EQ(first.fields()[1].type(), FieldType::other);
    EXPECT_FALSE(first.fields()[1].config().has_value());
    EXPECT_TRUE(frames[1].fields().isEmpty());
}

TEST(FrameCodec, DamagedTextFailsWithTypedError)
{
    // format means the text is not JSON or its outermost value is not a list; type means a proper
    // list with a wrong shape somewhere inside.
    enum class Kind { format, type };
    const struct {
        const char *text;
        Kind kind;
    } cases[] = {
        {"", Kind::format},
        {"[{\"refId\":\"A\",\"fields\":[", Kind::format}, // truncated
        {"[{\"refId\":\"A\"}", Kind::format},
        {"\xff\xfe garbage", Kind::format},
        {"[1,]", Kind::format},
        {R"({"refId":"A","fields":[]})", Kind::format}, // an object, not a list
        {"[1]", Kind::type},
        {"[[]]", Kind::type},
        {R"([{"refId":7}])", Kind::type},
        {R"([{"name":false}])", Kind::type},
        {R"([{"fields":{}}])", Kind::type},
        {R"([{"fields":["x"]}])", Kind::type},
        {R"([{"fields":[{"name":1}]}])", Kind::type},
        {R"([{"fields":[{"type":3}]}])", Kind::type},
        {R"([{"fields":[{"values":"1,2"}]}])", Kind::type},
        {R"([{"fields":[{"config":"x"}]}])", Kind::type},
        {R"([{"fields":[{"config":{"decimals":"two"}}]}])", Kind::type},
        {R"([{"fields":[{"config":{"thresholds":{"steps":[{"value":1}]}}}]}])", Kind::type},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)DataFrameCodec::decode(QByteArray(c.text));
            // Reached only when nothing was thrown. An exception of a third type passes both
            // handlers and fails the test too.
            ADD_FAILURE() << "decoded";
        } catch (const FrameCodecFormatError &) {
            EXPECT_EQ(c.kind, Kind::format);
        } catch (const FrameCodecTypeError &) {
            EXPECT_EQ(c.kind, Kind::type);
        }
    }
    try {
        (void)DataFrameCodec::decode(R"({"a":1})");
        ADD_FAILURE();
    } catch (const FrameCodecFormatError &error) {
        EXPECT_STREQ(error.what(), "Cache blob is not a list of frames");
    }
}

TEST(FrameCodec, NonFiniteNumbersFailToEncode)
{
    // JSON has no spelling for infinity or NaN, so encoding has to throw rather than write null or
    // text that cannot be read back.
    const double inf = std::numeric_limits<double>::infinity();
    const auto withCell = [](double value) {
        return QList<DataFrame>{DataFrame({Field(u"v"_s, FieldType::number, codecCells(FieldType::number, {value}))},
                                          std::nullopt, std::nullopt)};
    };
    EXPECT_THROW((void)DataFrameCodec::encode(withCell(std::nan(""))), FrameCodecEncodeError);
    EXPECT_THROW((void)DataFrameCodec::encode(withCell(-inf)), FrameCodecEncodeError);
    // The cell is finite here, which leaves the max setting as the only cause of the failure.
    FieldConfigDefaults config;
    config.max = inf;
    const QList<DataFrame> frames{
        DataFrame({Field(u"v"_s, FieldType::number, codecCells(FieldType::number, {1}), config)}, std::nullopt, std::nullopt)};
    EXPECT_THROW((void)DataFrameCodec::encode(frames), FrameCodecEncodeError);
}

TEST(QueryCacheKey, TextAndKeyCases)
{
    // The separator follows each query, the last one included, so a text without variables ends in
    // it.
    const QChar sep(0x0001);
    EXPECT_EQ(queryCacheText({u"SELECT 1"_s}, {}), u"SELECT 1"_s + sep);
    // The variables are sorted by character code: B is 0x42, a is 0x61 and b is 0x62, which gives
    // B, a, b.
    EXPECT_EQ(queryCacheText({u"a"_s, u"b"_s}, {{u"b"_s, u"2"_s}, {u"B"_s, u"1"_s}, {u"a"_s, u"x"_s}}),
              u"a"_s + sep + u"b"_s + sep + u"B=1,a=x,b=2"_s);
    EXPECT_EQ(queryCacheText({u"q"_s}, {{u"x"_s, u"1"_s}, {u"y"_s, u"2"_s}}),
              queryCacheText({u"q"_s}, {{u"y"_s, u"2"_s}, {u"x"_s, u"1"_s}}));

    // SHA-256 of "north|ds1|SELECT 1\u0001|1000".
    EXPECT_EQ(queryCacheKey(u"north"_s, u"ds1"_s, queryCacheText({u"SELECT 1"_s}, {}), 1000),
              u"106f5a9f2527d535ea1f5f38322129c555f925b10a5af7dee7d9e0e68238abcf"_s);

    const QString text = queryCacheText({u"SELECT a"_s, u"SELECT b"_s}, {{u"unit"_s, u"4"_s}});
    const QString base = queryCacheKey(u"north"_s, u"ds1"_s, text, 3'600'000);
    // SHA-256 gives 32 bytes, and two hexadecimal digits for each make 64 characters.
    EXPECT_EQ(base.size(), 64);
    EXPECT_EQ(base, base.toLower());
    EXPECT_EQ(base, queryCacheKey(u"north"_s, u"ds1"_s, text, 3'600'000));

    // Each key changes one input of base. The order of the queries counts, unlike that of the
    // variables.
    const QString different[] = {
        queryCacheKey(u"south"_s, u"ds1"_s, text, 3'600'000), // another site, same data source uid
        queryCacheKey(u"north"_s, u"ds2"_s, text, 3'600'000),
        queryCacheKey(u"north"_s, u"ds1"_s, text, 3'600'001), // another window length
        queryCacheKey(u"north"_s, u"ds1"_s, queryCacheText({u"SELECT b"_s, u"SELECT a"_s}, {{u"unit"_s, u"4"_s}}), 3'600'000),
        queryCacheKey(u"north"_s, u"ds1"_s, queryCacheText({u"SELECT a"_s, u"SELECT c"_s}, {{u"unit"_s, u"4"_s}}), 3'600'000),
        queryCacheKey(u"north"_s, u"ds1"_s, queryCacheText({u"SELECT a"_s, u"SELECT b"_s}, {{u"unit"_s, u"5"_s}}), 3'600'000),
    };
    for (const QString &other : different)
        EXPECT_NE(other, base);
}

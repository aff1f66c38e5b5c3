// The binary message codec: exact bytes, round trips, alignment, size
// prefixes and the rejection of malformed input.
#include <korvo/channel/codec.h>

#include <gtest/gtest.h>

#include <limits>

using namespace korvo::channel;

namespace {

// Shows only that encoder and decoder agree with each other; an error made the same way in both
// would pass, so exact bytes are checked separately.
Value roundTrip(const Value &v) { return decodeMessage(encodeMessage(v)); }

// Each pass makes the previous value the sole element of a new list: depth 0 gives null, depth 2
// gives a list holding a list holding null.
Value nestedLists(int depth)
{
    Value v;
    for (int i = 0; i < depth; ++i)
        v = Value(ValueList{v});
    return v;
}

} // namespace

TEST(Codec, ScalarsHaveTheirWireForm)
{
    EXPECT_EQ(encodeMessage({}), Bytes({0}));
    EXPECT_EQ(encodeMessage(true), Bytes({1}));
    EXPECT_EQ(encodeMessage(false), Bytes({2}));
    // Integers follow the type byte in two's complement with the low byte first: -2 is 0xFFFFFFFE
    // and is written FE FF FF FF.
    EXPECT_EQ(encodeMessage(std::int32_t{-2}), Bytes({3, 0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(encodeMessage(std::int64_t{1}), Bytes({4, 1, 0, 0, 0, 0, 0, 0, 0}));
    // The length counts UTF-8 bytes, not characters: "hé" has two characters but takes three
    // bytes.
    EXPECT_EQ(encodeMessage("hé"), Bytes({7, 3, 'h', 0xC3, 0xA9}));
    // A float64 is aligned to 8 from the start of the message.
    const Bytes d = encodeMessage(1.0);
    // One type byte, seven bytes of padding and eight of payload make 16. The assertion comes
    // first because the next line reads eight bytes in.
    ASSERT_EQ(d.size(), 16u);
    EXPECT_EQ(Bytes(d.begin(), d.begin() + 8), Bytes({6, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Codec, EveryTypeRoundTrips)
{
    // The values sit at the edges of their types, and empty lists and strings check that a count
    // of zero is kept. Map keys may be strings, integers or null.
    const std::vector<Value> values = {
        Value(),
        Value(true),
        Value(false),
        Value(std::numeric_limits<std::int32_t>::min()),
        Value(std::numeric_limits<std::int32_t>::max()),
        Value(std::numeric_limits<std::int64_t>::min()),
        Value(-0.5),
        Value(std::numeric_limits<double>::infinity()),
        Value(""),
        Value("korvo/wns \xF0\x9F\x94\x94"),
        Value(std::vector<std::uint8_t>{}),
        Value(std::vector<std::uint8_t>{0, 255, 7}),
        Value(std::vector<std::int32_t>{-1, 0, 1 << 30}),
        Value(std::vector<std::int64_t>{std::numeric_limits<std::int64_t>::max(), 3}),
        Value(std::vector<double>{1.5, -2.25}),
        Value(std::vector<double>{}),
        Value(ValueList{Value(1), Value("a"), Value(ValueList{}), Value(2.5)}),
        Value(ValueMap{{Value("k"), Value(1)}, {Value(7), Value("int key")}, {Value(), Value(false)}}),
        stringMap({{"kind", "log"}, {"nested", stringMap({{"x", std::vector<double>{3.0}}})}}),
    };
    // v has to stay a reference into values: the failure message works out the index by
    // subtracting addresses, which a copy would break.
    for (const Value &v : values)
        EXPECT_EQ(roundTrip(v), v) << "value #" << (&v - values.data());
}

TEST(Codec, TypedListsAndFloatsAlignInsideContainers)
{
    // list(1) [ byte ][ count ][ float64 type ] then padding to offset 8.
    const Value v(ValueList{Value(std::int32_t{1}), Value(2.0), Value(std::vector<std::int32_t>{5}),
                            Value(std::vector<std::int64_t>{6}), Value(std::vector<double>{7.0})});
    const Bytes bytes = encodeMessage(v);
    EXPECT_EQ(roundTrip(v), v);
    // Walk the bytes: each aligned payload starts at a multiple of its width.
    std::size_t pos = 2; // list type + count
    pos += 5;            // int32
    ASSERT_EQ(bytes[pos], 6);
    // Skips the type byte, then rounds up to a multiple of 8: pos is 7, so (7 + 1 + 7) / 8 * 8 = 8
    // and no padding is needed here.
    pos = (pos + 1 + 7) / 8 * 8;
    EXPECT_EQ(pos % 8, 0u);
    double d;
    // Copied out because reading a double through a cast byte pointer is undefined. The comparison
    // relies on the host's byte order matching the message's.
    std::memcpy(&d, bytes.data() + pos, 8);
    EXPECT_EQ(d, 2.0);
    pos += 8;
    ASSERT_EQ(bytes[pos], 9); // int32 list, count, then aligned to 4
    // pos is 16, with the type at 16 and the count at 17, so (16 + 2 + 3) / 4 * 4 = 20 and bytes
    // 18 and 19 are padding.
    pos = (pos + 2 + 3) / 4 * 4;
    std::int32_t i;
    std::memcpy(&i, bytes.data() + pos, 4);
    EXPECT_EQ(i, 5);
}

TEST(Codec, SizePrefixesSwitchAt254AndAbove0xFFFF)
{
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // Lengths up to 253 fit in one byte. 254 announces a two-byte length and 255 a four-byte one,
    // low byte first, so 0x10000 becomes 0, 0, 1, 0. A length of 254 itself needs the longer form,
    // as that byte is taken as a marker.
    const Case cases[] = {
        {253, {7, 253}},
        {254, {7, 254, 254, 0}},
        {0xFFFF, {7, 254, 0xFF, 0xFF}},
        {0x10000, {7, 255, 0, 0, 1, 0}},
    };
    for (const Case &c : cases) {
        const Value v(std::string(c.length, 'x'));
        const Bytes bytes = encodeMessage(v);
        // Asserted before the prefix is cut out, so that the iterator below cannot run past the
        // end of a short message.
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix) << c.length;
        EXPECT_EQ(decodeMessage(bytes), v) << c.length;
    }
    // Counts of containers use the same prefix.
    const Value list(ValueList(300, Value(true)));
    EXPECT_EQ(encodeMessage(list)[1], 254);
    EXPECT_EQ(roundTrip(list), list);
}

TEST(Codec, MalformedInputIsRejected)
{
    struct Case {
        const char *what;
        Bytes bytes;
    };
    // Most entries promise more than they hold: the string claims 10 bytes and has one, the map
    // has a key and then ends. The huge list count has no elements behind it and must end in
    // DecodeError too, not in a failed allocation.
    const Case cases[] = {
        {"truncated int32", {3, 1, 2}},
        {"truncated float64 padding", {6, 0, 0}},
        {"unknown type", {5, 0}},
        {"float32 list is not spoken", {14, 0}},
        {"trailing bytes", {0, 0}},
        {"string longer than the message", {7, 10, 'a'}},
        {"size prefix cut short", {7, 254, 1}},
        {"huge list count", {12, 255, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"typed list beyond the end", {11, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"map missing a value", {13, 1, 0}},
    };
    for (const Case &c : cases)
        EXPECT_THROW(decodeMessage(c.bytes), DecodeError) << c.what;

    EXPECT_NO_THROW(decodeMessage(encodeMessage(nestedLists(64))));
    // Nesting is limited: 64 lists are accepted and 70 refused, and the exact limit between them
    // is not pinned here.
    EXPECT_THROW(decodeMessage(encodeMessage(nestedLists(70))), DecodeError);
    // A message of no bytes reads as null, whereas the method call and envelope decoders refuse
    // empty input.
    EXPECT_TRUE(decodeMessage(Bytes{}).isNull());
}

TEST(MethodCodec, CallsAndEnvelopes)
{
    const MethodCall call{"showToast", stringMap({{"title", "T"}, {"body", "B"}})};
    const Bytes bytes = encodeMethodCall(call);
    const MethodCall back = decodeMethodCall(bytes.data(), bytes.size());
    EXPECT_EQ(back.method, "showToast");
    EXPECT_EQ(back.arguments, call.arguments);

    // A call without arguments reads them as null.
    const Bytes bare = encodeMessage("capabilities");
    EXPECT_TRUE(decodeMethodCall(bare.data(), bare.size()).arguments.isNull());

    const Bytes ok = encodeSuccessEnvelope(Value("uri"));
    // The first byte of an envelope tells the outcome, 0 for success and 1 for failure; the
    // encoded values follow it.
    EXPECT_EQ(ok[0], 0);
    const MethodResult success = decodeEnvelope(ok.data(), ok.size());
    EXPECT_TRUE(success.ok);
    EXPECT_EQ(success.value, Value("uri"));

    // 2147500053 is above the int32 maximum of 2147483647, so the details survive only if they
    // travel as an int64.
    const Bytes err = encodeEnvelope(MethodResult::failure("runtime", "m", Value(std::int64_t{2147500053})));
    EXPECT_EQ(err[0], 1);
    const MethodResult failure = decodeEnvelope(err.data(), err.size());
    EXPECT_FALSE(failure.ok);
    EXPECT_EQ(failure.error.code, "runtime");
    EXPECT_EQ(failure.error.message, "m");
    EXPECT_EQ(failure.error.details, Value(std::int64_t{2147500053}));
}

TEST(MethodCodec, MalformedCallsAndEnvelopesAreRejected)
{
    const auto call = [](const Bytes &b) { return decodeMethodCall(b.data(), b.size()); };
    const auto envelope = [](const Bytes &b) { return decodeEnvelope(b.data(), b.size()); };
    EXPECT_THROW(call({}), DecodeError);
    EXPECT_THROW(call(encodeMessage(std::int32_t{3})), DecodeError); // name is not a string
    Bytes trailing = encodeMethodCall({"m", {}});
    // The added 0 is a well-formed null by itself, so only a check that nothing follows the
    // arguments can refuse it.
    trailing.push_back(0);
    EXPECT_THROW(call(trailing), DecodeError);

    EXPECT_THROW(envelope({}), DecodeError);
    // 2 is neither outcome byte, and the next case has a success byte with no value after it.
    EXPECT_THROW(envelope({2, 0}), DecodeError);
    EXPECT_THROW(envelope({0}), DecodeError);
    EXPECT_THROW(envelope({1, 0, 0, 0}), DecodeError); // code is null
    EXPECT_THROW(envelope({1, 7, 1, 'c'}), DecodeError); // message and details missing
}

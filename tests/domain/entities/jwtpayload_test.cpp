// The JWT payload reader and the ordered JSON object under it.
#include "domain/entities/flclaims.h"
#include "domain/entities/jwtpayload.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Feeds decodeJwtPayload tokens built around a chosen payload, and OrderedJsonObject::fromJson raw
// bytes, to pin down member order, refusals and byte-level edge cases. tokenWithPayload encodes
// the bytes as the middle of three segments; the outer two stay the same, so a different result
// comes from the payload alone. failureOf turns the thrown FormatException into its text, which
// lets a refusal be checked with one string comparison.
QString tokenWithPayload(const QByteArray &payload)
{
    const QByteArray part = payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return u"eyJhbGciOiJSUzI1NiJ9."_s + QString::fromLatin1(part) + u".c2ln"_s;
}

// A token that decodes gives "no failure", so an unexpected success shows up as a text mismatch.
// An exception of another type is not caught here and fails the calling test.
std::string failureOf(const QString &token)
{
    try {
        (void)decodeJwtPayload(token);
    } catch (const FormatException &e) {
        return e.what();
    }
    return "no failure";
}

} // namespace

TEST(JwtPayload, DecodesUnpaddedBase64UrlAndKeepsMemberOrder)
{
    // "é" and "?>" make the base64url alphabet's "-" and "_" and a length that needs padding.
    const QByteArray payload =
        R"({"sub":"u-1","email":"é@x.io","fl_roles":{"zz":"manager","aa":"client_admin"},"q":"?>?"})";
    const OrderedJsonObject object = decodeJwtPayload(tokenWithPayload(payload));
    EXPECT_EQ(object.keys(), (QStringList{u"sub"_s, u"email"_s, u"fl_roles"_s, u"q"_s}));
    EXPECT_EQ(object.value(u"email"_s).toString(), u"é@x.io"_s);
    // "zz" stands before "aa" in the token. QJsonObject would sort them, so this holds only if the
    // nested roles keep their written order too.
    EXPECT_EQ(parseFlClaims(object).entitledSites(), (QStringList{u"zz"_s, u"aa"_s}));
}

TEST(JwtPayload, MalformedTokensFailWithTheirFormatError)
{
    const std::string segments = "Not a JWT: expected 3 dot-separated segments";
    const std::string notObject = "JWT payload is not a JSON object";
    EXPECT_EQ(failureOf(u"a.b"_s), segments);
    EXPECT_EQ(failureOf(u"a.b.c.d"_s), segments);
    // An empty token has no dots and so fails on the segment count, just as two or four segments
    // do.
    EXPECT_EQ(failureOf(u""_s), segments);
    // Valid JSON with an array or a string at the top gets the same message as broken JSON.
    EXPECT_EQ(failureOf(tokenWithPayload("[1,2]")), notObject);
    EXPECT_EQ(failureOf(tokenWithPayload("\"text\"")), notObject);
    EXPECT_EQ(failureOf(tokenWithPayload("{broken")), notObject);
    EXPECT_EQ(failureOf(tokenWithPayload("{\"a\":\"\xff\"}")), notObject) << "not UTF-8";
    EXPECT_EQ(failureOf(u"h.$$$.s"_s), notObject) << "not base64url";
}

TEST(OrderedJson, NestedOrderEscapesAndRepeatedKeys)
{
    // The first key holds an escaped quote and a closing brace, and one string value is a lone
    // bracket. A scan that counted brackets without following strings and escapes would cut these
    // members short.
    const auto object = OrderedJsonObject::fromJson(
        R"( { "b\"}" : [1, {"x": "]"}] , "a": { "z": 1, "y": {"q": 2} }, "b\"}": "last", "n": -1.5e2 } )");
    ASSERT_TRUE(object.has_value());
    // Four members give three keys, since the first and third are the same name.
    EXPECT_EQ(object->keys(), (QStringList{u"b\"}"_s, u"a"_s, u"n"_s})) << "a repeat keeps its first place";
    EXPECT_EQ(object->value(u"b\"}"_s).toString(), u"last"_s) << "and its last value";
    EXPECT_EQ(object->value(u"n"_s).toDouble(), -150.0);
    ASSERT_TRUE(object->object(u"a"_s).has_value());
    EXPECT_EQ(object->object(u"a"_s)->keys(), (QStringList{u"z"_s, u"y"_s}));
    // Asking for an object where a number stands gives an empty optional, not an empty object.
    EXPECT_FALSE(object->object(u"n"_s).has_value());
    EXPECT_TRUE(object->value(u"missing"_s).isUndefined());
    EXPECT_FALSE(OrderedJsonObject::fromJson("[1]").has_value());
    EXPECT_FALSE(OrderedJsonObject::fromJson("{\"a\":").has_value());
}

// A leading byte-order mark is taken where the JSON reader takes it (first,
// before any blank) and refused elsewhere, as the reader refuses it.
TEST(OrderedJson, ByteOrderMarkOnlyAtTheStart)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    // The second text has two blanks after the mark, which are skipped as ordinary white space.
    for (const QByteArray &text : {bom + R"({"a":1,"b":{"c":2}})", bom + R"(  {"a":1,"b":{"c":2}} )"}) {
        const auto object = OrderedJsonObject::fromJson(text);
        ASSERT_TRUE(object.has_value()) << text.constData();
        EXPECT_EQ(object->keys(), (QStringList{u"a"_s, u"b"_s}));
        EXPECT_EQ(object->value(u"a"_s).toInt(), 1);
    }
    EXPECT_FALSE(OrderedJsonObject::fromJson(" " + bom + R"({"a":1})").has_value());
    EXPECT_FALSE(OrderedJsonObject::fromJson(R"({"a":)" + bom + "1}").has_value());
}

// Command-line arguments for the application and the text and HRESULT helpers.
#include "hosttext.h"

#include <gtest/gtest.h>

using namespace korvo::host;
using korvo::channel::Value;
using namespace Qt::StringLiterals;

// Feeds each input through the conversion as a C string. Malformed UTF-8 makes the whole result
// empty rather than a repaired or partial text: "ab" followed by a cut-off sequence gives "", not
// "ab".
TEST(ArgumentToUtf8, ValidatesAndCuts)
{
    struct Case {
        const char *what;
        std::string input;
        std::string expected;
    };
    const std::string longAscii(40000, 'a');
    // An emoji is two UTF-16 units: one ending at unit 32767 would be split.
    const std::string emoji = "\xF0\x9F\x94\x94";
    // The 32766 letters leave room for one more unit, but the emoji needs units 32767 and 32768.
    // The cut must therefore fall before it, and "tail" goes with it.
    const std::string splitPair = std::string(32766, 'b') + emoji + "tail";
    const Case cases[] = {
        {"plain", "a", "a"},
        {"spaces kept", "b c", "b c"},
        {"non-ASCII", "Grüße \xE2\x82\xAC", "Grüße \xE2\x82\xAC"},
        {"byte-order mark kept", "\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
        {"empty", "", ""},
        {"encoded surrogate", "x\xED\xA0\x80y", ""},
        {"overlong slash", "\xC0\xAF", ""},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", ""},
        {"truncated sequence", "ab\xE2\x82", ""},
        {"stray continuation", "\x80", ""},
        {"cut to 32767 units", longAscii, std::string(32767, 'a')},
        {"exactly 32767 units", std::string(32767, 'c'), std::string(32767, 'c')},
        {"pair at the limit dropped whole", splitPair, std::string(32766, 'b')},
        {"pair just fits", std::string(32765, 'd') + emoji + "z", std::string(32765, 'd') + emoji},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ArgumentToUtf8(c.input.c_str()), c.expected) << c.what;
    EXPECT_EQ(ArgumentToUtf8(nullptr), "");
}

// The count passed is 5, without the closing null pointer. The invalid "\xFF" becomes an empty
// string instead of being left out, so the arguments after it keep their positions.
TEST(CollectEngineArguments, SkipsTheProgramPathAndKeepsOrder)
{
    const char *argv[] = {"/opt/korvo/korvo", "a", "b c", "\xFF", "korvo://alerts?alertId=7", nullptr};
    EXPECT_EQ(CollectEngineArguments(5, argv),
              (std::vector<std::string>{"a", "b c", "", "korvo://alerts?alertId=7"}));
    EXPECT_TRUE(CollectEngineArguments(1, argv).empty());
    // With a count of zero the array must not be read, not even to skip the program path.
    EXPECT_TRUE(CollectEngineArguments(0, nullptr).empty());
}

TEST(FormatHresult, EightUpperCaseDigits)
{
    EXPECT_EQ(FormatHresult(kEFail), "0x80004005");
    EXPECT_EQ(FormatHresult(kCoEWrongServerIdentity), "0x80004015");
    EXPECT_EQ(FormatHresult(0), "0x00000000");
    EXPECT_EQ(FormatHresult(0x2A), "0x0000002A");
    // The top bit is set here, yet the digits show the plain 32-bit pattern, with no minus sign.
    // Small values such as 0x2A are padded with zeros to eight digits.
    EXPECT_EQ(FormatHresult(static_cast<HResult>(0xDEADBEEFu)), "0xDEADBEEF");
}

TEST(HostText, ConversionsReplaceBrokenText)
{
    QString lone = u"a"_s;
    // A string literal cannot name half a surrogate pair with an escape, so the lone unit is
    // appended as a QChar. It must come out as U+FFFD, which is EF BF BD in UTF-8.
    lone.append(QChar(0xD800));
    EXPECT_EQ(WideToUtf8(lone), "a\xEF\xBF\xBD");
    EXPECT_EQ(WideToUtf8(QString::fromUtf8("\xF0\x9F\x94\x94")), "\xF0\x9F\x94\x94");
    EXPECT_EQ(WideToUtf8(QString()), "");
    EXPECT_EQ(Utf8ToWide("x\xFF"), QString(u"x\uFFFD"_s));
    EXPECT_TRUE(Utf8ToWide("").isEmpty());
}

TEST(HostText, ChannelValues)
{
    // 0x80004015 is 2147500053 when read as unsigned. The channel value must be that positive
    // 64-bit number, not the negative one that sign extension would give.
    EXPECT_EQ(OptionalHresultValue(kCoEWrongServerIdentity), Value(std::int64_t{2147500053}));
    EXPECT_EQ(OptionalHresultValue(std::nullopt), Value());
    EXPECT_EQ(OptionalTextValue(u"Fernlo.Korvo_8wekyb3d8bbwe"_s), Value("Fernlo.Korvo_8wekyb3d8bbwe"));
    // Empty text is sent as a null value, not as an empty string, so the receiver sees that
    // nothing is there.
    EXPECT_EQ(OptionalTextValue(QString()), Value());

    const Value args = korvo::channel::stringMap({{"title", "T"}, {"n", 3}, {"nul", Value()}});
    EXPECT_EQ(StringArgument(args, "title"), "T");
    // A number is not converted to "3". Wrong type, null, missing key and an argument that is no
    // map all give the same nullopt.
    EXPECT_EQ(StringArgument(args, "n"), std::nullopt);
    EXPECT_EQ(StringArgument(args, "nul"), std::nullopt);
    EXPECT_EQ(StringArgument(args, "missing"), std::nullopt);
    EXPECT_EQ(StringArgument(Value("not a map"), "title"), std::nullopt);
}

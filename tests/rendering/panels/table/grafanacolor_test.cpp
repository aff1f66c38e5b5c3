/*
 * Runs a table of colour texts through parseGrafanaColor, where an expected nullopt means the text
 * must be rejected.
 */
#include "rendering/panels/table/grafanacolor.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

TEST(GrafanaColor, ReadsHexAndRgbTexts)
{
    // Short hex doubles each digit, and a fractional alpha is scaled to 255 and rounded: 0.5 gives
    // 127.5, so 128, and 0.2 gives 51. A fourth value counts as alpha even under rgb, and a fifth
    // is ignored. Channels must be whole numbers, so 1.5 rejects the text, while a bad alpha does
    // not.
    const struct {
        QString text;
        std::optional<QColor> color;
    } cases[] = {
        {u"#F80"_s, QColor(0xFF, 0x88, 0x00)},
        {u"#ff8800"_s, QColor(0xFF, 0x88, 0x00)},
        {u"  #FF880080 "_s, QColor(0xFF, 0x88, 0x00, 0x80)}, // alpha last
        {u"#00000000"_s, QColor(0, 0, 0, 0)},
        {u"rgb(1,2,3)"_s, QColor(1, 2, 3)},
        {u"rgba( 10 , 20 , 30 , 0.5 )"_s, QColor(10, 20, 30, 128)},
        {u"rgba(0,0,0,0)"_s, QColor(0, 0, 0, 0)},
        {u"rgba(1,2,3,x)"_s, QColor(1, 2, 3, 255)},  // an unreadable alpha counts as 1
        {u"rgb(1,2,3,0.2,9)"_s, QColor(1, 2, 3, 51)},
        // Channels are clamped, never wrapped.
        {u"rgb(300,256,-5)"_s, QColor(255, 255, 0)},
        {u"rgb(-1,0,999999)"_s, QColor(0, 0, 255)},
        {u"rgba(1,2,3,7)"_s, QColor(1, 2, 3, 255)},
        {u"rgba(1,2,3,-0.5)"_s, QColor(1, 2, 3, 0)},
        {u""_s, std::nullopt},
        {u"   "_s, std::nullopt},
        {u"#12345"_s, std::nullopt},
        {u"#1234567"_s, std::nullopt},
        {u"#GG0000"_s, std::nullopt},
        {u"#+12345"_s, std::nullopt},
        {u"rgb(1,2)"_s, std::nullopt},
        {u"rgb)1,2,3("_s, std::nullopt},
        {u"rgb(1,2,3"_s, std::nullopt},
        {u"rgb(1.5,2,3)"_s, std::nullopt},
        {u"rgb(a,2,3)"_s, std::nullopt},
        {u"red"_s, std::nullopt},
        {u"hsl(0,100%,50%)"_s, std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<QColor> got = parseGrafanaColor(c.text);
        // Stops at the first mismatch, so below this point both optionals are set or both are
        // empty, and c.color can be dereferenced whenever got holds a value.
        ASSERT_EQ(got.has_value(), c.color.has_value()) << c.text.toStdString();
        if (got) {
            EXPECT_EQ(got->rgba(), c.color->rgba()) << c.text.toStdString();
        }
    }
}

} // namespace
} // namespace korvo

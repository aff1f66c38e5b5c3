/*
 * Checks that six fixed names resolve to brand colours, through a lookup in the QColor set and one
 * in the plain palette, and that other names give an empty result. The first two tests pin the
 * QColor lookup; the last walks three appearances and ties the palette lookup to it through
 * toQColor, so the two cannot drift apart.
 */
#include "design_system/color/fernlobrandcolor.h"

#include "design_system/color/rgbacolor.h"
#include "design_system/palette/brandcolor.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

TEST(FernloBrandColorTest, NamesMapToTheCurrentColours)
{
    for (const FernloColors *colors : {&FernloColors::dark(), &FernloColors::light(), &FernloColors::highContrast()}) {
        const std::pair<QString, QColor> cases[] = {
            {u"green"_s, colors->success},         {u"red"_s, colors->critical},
            {u"orange"_s, colors->warning},        {u"yellow"_s, colors->warning},
            {u"blue"_s, colors->accent},           {u"dark-red"_s, colors->criticalDeep},
        };
        for (const auto &[name, expected] : cases)
            EXPECT_EQ(fernloBrandColor(name, *colors), expected) << name.toStdString();
    }
    // A literal value, because the loop compares the lookup with fields of the same set and would
    // still pass if the set changed.
    EXPECT_EQ(fernloBrandColor(u"red"_s, FernloColors::light())->rgba(), 0xFFDC2626u);
}

TEST(FernloBrandColorTest, OtherNamesGiveNone)
{
    // Matching is exact: other case, a space for the hyphen or a leading space makes a name
    // unknown.
    for (const QString &name : {u"Green"_s, u"RED"_s, u""_s, u"purple"_s, u"dark red"_s, u" green"_s})
        EXPECT_FALSE(fernloBrandColor(name, FernloColors::dark())) << name.toStdString();
}

TEST(FernloBrandColorTest, PlainPaletteAgreesWithTheColourSet)
{
    // The QML-facing set is the palette's values; the plain lookup gives the
    // same colour as the QColor one for every name.
    for (const AppearanceMode mode : {AppearanceMode::dark, AppearanceMode::light, AppearanceMode::highContrast}) {
        const FernloPalette &palette = FernloPalette::forAppearance(mode);
        const FernloColors &colors = FernloColors::forAppearance(mode);
        EXPECT_EQ(colors, FernloColors::fromPalette(palette));
        EXPECT_EQ(colors.highlight.has_value(), palette.highlight.has_value());
        for (const QString &name : {u"green"_s, u"red"_s, u"orange"_s, u"yellow"_s, u"blue"_s, u"dark-red"_s,
                                    u"Green"_s, u"purple"_s}) {
            // The last two names are unknown, so this also checks that toQColor passes an empty
            // result through.
            EXPECT_EQ(toQColor(fernloBrandColor(name, palette)), fernloBrandColor(name, colors)) << name.toStdString();
        }
    }
    EXPECT_EQ(FernloPalette::light().critical, Rgba(0xFFDC2626u));
    // Four different bytes reveal a swapped channel or a lost alpha.
    EXPECT_EQ(toRgba(toQColor(Rgba(0x80AB0C0Du))), Rgba(0x80AB0C0Du));
}

} // namespace

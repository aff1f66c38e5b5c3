/*
 * Checks how tableCellLook turns a cell mode, an optional colour and the scope flag into text
 * colour, background and weight. The first test compares a table of cases on the dark palette,
 * building its expected tints with the same ds::textGradeOf and tableBlendOver helpers. The second
 * pins tableBlendOver to literal numbers and checks text contrast on three palettes.
 */
#include "rendering/panels/table/tablecell.h"

#include "design_system/color/legibility.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

TEST(TableCellLook, ModesFamiliesAndScope)
{
    const ds::FernloColors &c = ds::FernloColors::dark();
    const QColor red = c.critical;            // alarm (theme colour)
    const QColor orange(0xFF, 0x98, 0x30);    // warning by hue
    const QColor yellow(0xFA, 0xDE, 0x2A);    // warning by hue
    const QColor grey(0x80, 0x80, 0x80);      // neutral, no saturation
    const QColor blue(0x57, 0x94, 0xF2);      // neutral by hue
    const QColor clear(0, 0, 0, 0);
    const QColor black(0, 0, 0);

    auto tinted = [&](const QColor &tint) {
        // The background is 18 percent tint over the card, while the text is the tint graded
        // against the card's surface colour. Tinted cells are also strong, unlike text-mode ones.
        return TableCellLook{u"v"_s, ds::textGradeOf(tint, c.surface), tableBlendOver(tint, 0.18, c.surface), true};
    };
    const TableCellLook plain{u"v"_s, c.textPrimary, std::nullopt, false};
    auto text = [](const QColor &color) { return TableCellLook{u"v"_s, color, std::nullopt, false}; };

    // Out of scope the given colour is used as it is. In scope it is first sorted into a family:
    // red stays, orange and yellow become the theme's warning colours, and grey and blue turn
    // neutral. A fully transparent colour counts as black for a raw background, but in scope it
    // gives no background and still leaves the cell strong.
    const struct {
        const char *name;
        TableCellMode mode;
        std::optional<QColor> color;
        bool inScope;
        TableCellLook look;
    } cases[] = {
        {"none keeps the defaults", TableCellMode::none, red, false, plain},
        {"none in scope", TableCellMode::none, orange, true, plain},
        {"text without colour", TableCellMode::text, std::nullopt, true, plain},
        {"text raw red", TableCellMode::text, red, false, text(red)},
        {"text raw grey", TableCellMode::text, grey, false, text(grey)},
        {"text raw blue", TableCellMode::text, blue, false, text(blue)},
        {"text scope red", TableCellMode::text, red, true, text(red)},
        {"text scope orange", TableCellMode::text, orange, true, text(c.warningText)},
        {"text scope yellow", TableCellMode::text, yellow, true, text(c.warningText)},
        {"text scope grey", TableCellMode::text, grey, true, text(c.textPrimary)},
        {"text scope blue", TableCellMode::text, blue, true, text(c.textPrimary)},
        {"text scope clear", TableCellMode::text, clear, true, plain},
        {"background without colour", TableCellMode::background, std::nullopt, true, plain},
        {"background raw red", TableCellMode::background, red, false, tinted(red)},
        {"background raw orange", TableCellMode::background, orange, false, tinted(orange)},
        {"background raw grey", TableCellMode::background, grey, false, tinted(grey)},
        {"background raw clear is black", TableCellMode::background, clear, false, tinted(black)},
        {"background scope red", TableCellMode::background, red, true, tinted(red)},
        {"background scope orange", TableCellMode::background, orange, true, tinted(c.warning)},
        {"background scope yellow", TableCellMode::background, yellow, true, tinted(c.warning)},
        {"background scope grey", TableCellMode::background, grey, true,
         TableCellLook{u"v"_s, c.textPrimary, c.surfaceRaised, true}},
        {"background scope blue", TableCellMode::background, blue, true,
         TableCellLook{u"v"_s, c.textPrimary, c.surfaceRaised, true}},
        {"background scope clear", TableCellMode::background, clear, true,
         TableCellLook{u"v"_s, c.textPrimary, std::nullopt, true}},
    };
    for (const auto &k : cases) {
        const TableCellLook got = tableCellLook(k.mode, u"v"_s, k.color, c, k.inScope);
        EXPECT_EQ(got.textColor.rgba(), k.look.textColor.rgba()) << k.name;
        EXPECT_EQ(got.background.has_value(), k.look.background.has_value()) << k.name;
        // The expectation above does not end the test on a mismatch, so both sides are checked
        // before either is dereferenced.
        if (got.background && k.look.background) {
            EXPECT_EQ(got.background->rgba(), k.look.background->rgba()) << k.name;
        }
        EXPECT_EQ(got.strong, k.look.strong) << k.name;
        EXPECT_EQ(got.text, u"v"_s) << k.name;
    }
}

TEST(TableCellLook, TintsOverTheCardAndKeepsGradedTextReadable)
{
    // The blend ignores the tint's own alpha, so transparent black darkens like opaque black: 18,
    // 26 and 33 times 0.82 give 14.76, 21.32 and 27.06, rounded to 15, 21 and 27. At opacity 0 the
    // base comes back unchanged.
    const ds::FernloColors &dark = ds::FernloColors::dark();
    // Black at 0.18 over #121A21.
    EXPECT_EQ(tableBlendOver(QColor(0, 0, 0, 0), 0.18, dark.surface), QColor(15, 21, 27));
    EXPECT_EQ(tableBlendOver(QColor(255, 255, 255), 0.0, dark.surface), dark.surface);

    for (const ds::FernloColors *colors : {&dark, &ds::FernloColors::light(), &ds::FernloColors::highContrast()}) {
        for (const QColor &c : {QColor(0xF2, 0x49, 0x5C), QColor(0x73, 0xBF, 0x69), QColor(0, 0, 0, 0)}) {
            // Out of scope, so the raw colours reach the grading on each palette, including the
            // fully transparent one, whose text must still come out opaque.
            const TableCellLook look = tableCellLook(TableCellMode::background, u"1"_s, c, *colors, false);
            ASSERT_TRUE(look.background);
            EXPECT_EQ(look.textColor.alpha(), 255);
            // Contrast is measured against the card surface, the same colour the first test passes
            // to ds::textGradeOf, and not against the tinted background.
            EXPECT_GE(ds::contrastRatio(look.textColor, colors->surface), 4.5) << c.name().toStdString();
        }
    }
}

} // namespace
} // namespace korvo

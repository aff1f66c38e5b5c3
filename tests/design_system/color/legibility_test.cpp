/*
 * Pins the contrast arithmetic behind readable text: the ratio of two colours, the choice between
 * a preferred and a fallback foreground at 3:1, and the grading that moves a colour's lightness
 * until it reaches 4.5:1. Grading looks in a memo first and stores what it computes. Tests pass a
 * memo of their own so that entries can be counted and planted, except the last one, which uses
 * the memo shared by the process.
 */
#include "design_system/color/legibility.h"

#include <gtest/gtest.h>

using namespace korvo::ds;

namespace {

QColor colorArgb(QRgb v)
{
    // fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would replace with
    // 255; the transparent case and KeepsAlpha need it.
    return QColor::fromRgba(v);
}

TEST(ContrastRatioTest, Cases)
{
    struct Case
    {
        QRgb a, b;
        double expected;
    };
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance, so white and black
    // give 1.05 / 0.05 = 21 and equal colours give 1.
    const Case cases[] = {
        {0xFF000000, 0xFFFFFFFF, 21.0},
        {0xFFFFFFFF, 0xFF000000, 21.0},
        {0xFF1F9352, 0xFF1F9352, 1.0},
        {0x00000000, 0xFFFFFFFF, 21.0}, // alpha is ignored
        {0xFF777777, 0xFFFFFFFF, 4.478},
        {0xFFFFC53D, 0xFFFFFFFF, 1.578},
        {0xFF6E4A00, 0xFFFFFFFF, 7.947},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(contrastRatio(colorArgb(c.a), colorArgb(c.b)), c.expected, 1e-3) << std::hex << c.a << " on " << c.b;
        EXPECT_DOUBLE_EQ(contrastRatio(colorArgb(c.a), colorArgb(c.b)), contrastRatio(colorArgb(c.b), colorArgb(c.a)));
    }
}

TEST(ReadableForegroundTest, PreferredFromThreeToOne)
{
    const QColor white = colorArgb(0xFFFFFFFF);
    const QColor fallback = colorArgb(0xFF000000);
    // The closest 8-bit colours to 3:1 against white, just above and just below.
    const QColor justAbove = colorArgb(0xFFFA34FF);
    const QColor justBelow = colorArgb(0xFFB178FF);
    // Asserted first, so that a change in the contrast arithmetic fails here and not as a wrong
    // choice below.
    ASSERT_GE(contrastRatio(justAbove, white), 3.0);
    ASSERT_LT(contrastRatio(justBelow, white), 3.0);
    EXPECT_EQ(readableForeground(white, justAbove, fallback), justAbove);
    EXPECT_EQ(readableForeground(white, justBelow, fallback), fallback);
    // The navigation badge on the amber warning fill: white is too faint.
    EXPECT_EQ(readableForeground(colorArgb(0xFFFFC53D), colorArgb(0xFFFFFFFF), colorArgb(0xFF000000)), colorArgb(0xFF000000));
    EXPECT_EQ(readableForeground(colorArgb(0xFFD63528), colorArgb(0xFFFFFFFF), colorArgb(0xFF000000)), colorArgb(0xFFFFFFFF));
}

TEST(TextGradeTest, LegibleTextIsReturnedAndRemembered)
{
    TextGradeMemo memo;
    const QColor text = colorArgb(0xFF17211F);
    const QColor background = colorArgb(0xFFF4F7F6);
    EXPECT_EQ(textGradeOf(text, background, memo), text);
    // A colour that needs no change is stored too.
    EXPECT_EQ(memo.size(), 1u);

    // The second call is a memo hit: a stored answer is returned as it is.
    memo.store(text, background, colorArgb(0xFF123456));
    // The pair is legible, so a fresh computation would return text; getting the planted colour
    // back proves that the memo answered.
    EXPECT_EQ(textGradeOf(text, background, memo), colorArgb(0xFF123456));
    EXPECT_EQ(memo.size(), 1u);
}

TEST(TextGradeTest, AmberOnWhiteIsDarkenedJustEnough)
{
    TextGradeMemo memo;
    const QColor amber = colorArgb(0xFFFFC53D);
    const QColor white = colorArgb(0xFFFFFFFF);
    const QColor graded = textGradeOf(amber, white, memo);
    EXPECT_GE(contrastRatio(graded, white), 4.5);
    EXPECT_LT(graded.lightnessF(), amber.lightnessF());
    EXPECT_NEAR(graded.hslHueF(), amber.hslHueF(), 0.01);
    EXPECT_NEAR(graded.hslSaturationF(), amber.hslSaturationF(), 0.02);
    // One step (0.025 lightness) lighter would not be legible.
    QColor lighter = QColor::fromHslF(graded.hslHueF(), graded.hslSaturationF(), graded.lightnessF() + 0.025);
    EXPECT_LT(contrastRatio(lighter, white), 4.5);
    EXPECT_EQ(*memo.find(amber, white), graded);
}

TEST(TextGradeTest, DarkRedOnTheDarkBackgroundIsLightened)
{
    TextGradeMemo memo;
    const QColor darkRed = colorArgb(0xFF8E1A1A);
    const QColor background = colorArgb(0xFF070D12);
    // The pair has to start illegible, or the colour would come back unchanged.
    ASSERT_LT(contrastRatio(darkRed, background), 4.5);
    const QColor graded = textGradeOf(darkRed, background, memo);
    EXPECT_GE(contrastRatio(graded, background), 4.5);
    // On a dark background the search goes up in lightness, the opposite way from amber on white.
    EXPECT_GT(graded.lightnessF(), darkRed.lightnessF());
    EXPECT_NEAR(graded.hslHueF(), darkRed.hslHueF(), 0.01);
}

TEST(TextGradeTest, KeepsAlpha)
{
    TextGradeMemo memo;
    const QColor graded = textGradeOf(colorArgb(0x80FFC53D), colorArgb(0xFFFFFFFF), memo);
    EXPECT_EQ(graded.alpha(), 0x80);
}

TEST(TextGradeTest, ExhaustedRangeGivesTheLastColourAndIsRemembered)
{
    TextGradeMemo memo;
    // Against mid grey no lighter grey reaches 4.5:1; white (4.48:1) is the end.
    const QColor background = colorArgb(0xFF777777);
    const QColor text = colorArgb(0xFF999999);
    const QColor graded = textGradeOf(text, background, memo);
    EXPECT_EQ(graded, colorArgb(0xFFFFFFFF));
    EXPECT_LT(contrastRatio(graded, background), 4.5);
    // A search that fails is stored as well, so a hopeless pair is not searched again on the next
    // call.
    ASSERT_NE(memo.find(text, background), nullptr);
    EXPECT_EQ(*memo.find(text, background), graded);
}

TEST(TextGradeTest, MemoIsClearedWholeAbove512Entries)
{
    TextGradeMemo memo;
    const QColor background = colorArgb(0xFF000000);
    // Subtracting 0 to 511 runs from 0xFFFFFFFF down to 0xFFFFFE00: 512 different opaque colours.
    for (QRgb i = 0; i < 512; ++i)
        (void)textGradeOf(colorArgb(0xFFFFFFFF - i), background, memo);
    // The bound is tested before an insert: 512 is not above 512, so the next miss grows the memo
    // to 513, and the miss after that clears it.
    EXPECT_EQ(memo.size(), 512u);
    (void)textGradeOf(colorArgb(0xFF00FF00), background, memo);
    EXPECT_EQ(memo.size(), 513u) << "512 entries are not yet above the bound";
    (void)textGradeOf(colorArgb(0xFF00FF00), background, memo);
    EXPECT_EQ(memo.size(), 513u) << "a hit does not clear";
    (void)textGradeOf(colorArgb(0xFF00FF01), background, memo);
    EXPECT_EQ(memo.size(), 1u) << "the next miss clears and stores one";
    EXPECT_NE(memo.find(colorArgb(0xFF00FF01), background), nullptr);
}

TEST(TextGradeTest, ProcessWideMemoServesTheTwoArgumentForm)
{
    const QColor text = colorArgb(0xFFFF7A70);
    const QColor background = colorArgb(0xFF121A21);
    const QColor first = textGradeOf(text, background);
    // The shared memo outlives the test, so the pair is looked up; its size would depend on what
    // ran before.
    ASSERT_NE(textGradeMemo().find(text, background), nullptr);
    EXPECT_EQ(textGradeOf(text, background), first);
}

} // namespace

#include "design_system/fonts/korvofonts.h"
#include "design_system/icons/korvoicons.h"
#include "design_system/tokens/fernlotypography.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

class KorvoFontsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(registerDesignSystemFonts()); }
};

struct Laid
{
    QList<qreal> advances; // pen advance of each glyph but the last, as laid out
    QList<quint32> glyphs;
    QString family;        // the family that actually drew the text
};

// Lays the text out as the app does and reads back where each glyph went.
Laid layOut(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Laid laid;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1)
        return laid;
    const QGlyphRun &run = runs.first();
    laid.family = run.rawFont().familyName();
    laid.glyphs = run.glyphIndexes();
    const QList<QPointF> pos = run.positions();
    for (int i = 0; i + 1 < pos.size(); ++i)
        laid.advances << pos[i + 1].x() - pos[i].x();
    return laid;
}

struct NamedStyle
{
    const char *name;
    FernloTextStyle style;
};

QList<NamedStyle> tabularStyles(const FernloTypography &t)
{
    QList<NamedStyle> all = {
        {"heroFigure", t.heroFigure}, {"figureLarge", t.figureLarge}, {"figureXLarge", t.figureXLarge},
        {"figure", t.figure},         {"figureMedium", t.figureMedium}, {"figureSmall", t.figureSmall},
        {"bodyFigure", t.bodyFigure}, {"meta", t.meta},                 {"mono", t.mono},
        {"micro", t.micro},
    };
    return all;
}

} // namespace

TEST_F(KorvoFontsTest, EveryBundledFamilyIsRegistered)
{
    const QStringList families = QFontDatabase::families();
    for (const char16_t *family : {kInterTextFamily, kInterTabularFamily, kInterMonoFamily, kInterDisplayFamily})
        EXPECT_TRUE(families.contains(QString::fromUtf16(family))) << QString::fromUtf16(family).toStdString();
    EXPECT_GE(bundledFontFiles().size(), 10); // nine Inter faces and the icon font
}

TEST_F(KorvoFontsTest, FeaturesPickTheFamilyThatHasThemBakedIn)
{
    EXPECT_EQ(interFamilyFor({}), QString::fromUtf16(kInterTextFamily));
    EXPECT_EQ(interFamilyFor({u"tnum"_s}), QString::fromUtf16(kInterTabularFamily));
    EXPECT_EQ(interFamilyFor({u"tnum"_s, u"zero"_s, u"cv05"_s}), QString::fromUtf16(kInterMonoFamily));
    EXPECT_EQ(interFamilyFor({u"tnum"_s}, 32), QString::fromUtf16(kInterDisplayFamily));
    EXPECT_EQ(resolveFernloFontFamily(QString::fromUtf16(kFernloFontFamily), {u"tnum"_s}),
              QString::fromUtf16(kInterTabularFamily));
    EXPECT_EQ(resolveFernloFontFamily(u"DejaVu Sans"_s, {u"tnum"_s}), u"DejaVu Sans"_s);
    // The hero figure's display optical size reaches the resolver.
    EXPECT_EQ(FernloTypography::scaled(1.0).heroFigure.font().family(), QString::fromUtf16(kInterDisplayFamily));
}

// Each tabular style draws "0123456789" with one advance for every digit, in
// the family meant for it (not a fallback), at scale 1.0 and 1.2. A trailing
// "0" gives the last digit's advance as laid out.
TEST_F(KorvoFontsTest, TabularStylesHaveEqualDigitAdvances)
{
    for (double scale : {1.0, 1.2}) {
        for (const NamedStyle &s : tabularStyles(FernloTypography::scaled(scale))) {
            SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(scale));
            ASSERT_TRUE(s.style.fontFeatures.contains(u"tnum"_s));
            const QFont font = s.style.font();
            EXPECT_EQ(QFontInfo(font).family(), font.family());
            const Laid laid = layOut(font, u"01234567890"_s);
            ASSERT_EQ(laid.advances.size(), 10);
            EXPECT_EQ(laid.family, font.family());
            for (qreal advance : laid.advances)
                EXPECT_DOUBLE_EQ(advance, laid.advances.first());
        }
    }
}

TEST_F(KorvoFontsTest, DisplayFaceHasTabularDigits)
{
    QFont font(QString::fromUtf16(kInterDisplayFamily));
    font.setPixelSize(44);
    font.setWeight(QFont::Medium);
    const Laid laid = layOut(font, u"01234567890"_s);
    ASSERT_EQ(laid.advances.size(), 10);
    EXPECT_EQ(laid.family, QString::fromUtf16(kInterDisplayFamily));
    for (qreal advance : laid.advances)
        EXPECT_DOUBLE_EQ(advance, laid.advances.first());
}

// The plain face keeps Inter's proportional digits, so the check above can fail.
TEST_F(KorvoFontsTest, PlainFaceKeepsProportionalDigits)
{
    QFont font(QString::fromUtf16(kInterTextFamily));
    font.setPixelSize(24);
    const Laid laid = layOut(font, u"01234567890"_s);
    ASSERT_EQ(laid.advances.size(), 10);
    EXPECT_NE(laid.advances[1], laid.advances[0]); // "1" is narrower than "0"
}

// The mono face draws the slashed zero and the alternate "l"; the tabular
// face only the tabular figures.
TEST_F(KorvoFontsTest, MonoFaceHasSlashedZeroAndCharacterVariant)
{
    const auto glyphsOf = [](const char16_t *family, const QString &text) {
        QFont font(QString::fromUtf16(family));
        font.setPixelSize(12);
        font.setWeight(QFont::Medium);
        return layOut(font, text).glyphs;
    };
    EXPECT_NE(glyphsOf(kInterMonoFamily, u"0"_s), glyphsOf(kInterTabularFamily, u"0"_s));
    EXPECT_EQ(glyphsOf(kInterMonoFamily, u"1"_s), glyphsOf(kInterTabularFamily, u"1"_s));
    EXPECT_NE(glyphsOf(kInterMonoFamily, u"l"_s), glyphsOf(kInterTabularFamily, u"l"_s));
    EXPECT_EQ(glyphsOf(kInterTabularFamily, u"l"_s), glyphsOf(kInterTextFamily, u"l"_s));
}

// Started on a thread of its own and waited for, as the app starts: in a
// fresh process (fonts register once per process), every family is there
// and text lays out in the bundled faces on the GUI thread.
TEST(KorvoFontsDeathTest, RegisteredBesideStartUpAreThereOnceWaitedFor)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QFuture<void> added = startDesignSystemFontRegistration();
            const bool second = startDesignSystemFontRegistration().isFinished(); // adds nothing twice
            added.waitForFinished();
            const QStringList families = QFontDatabase::families(); // in once the future finishes
            bool all = second && registerDesignSystemFonts();
            for (const char16_t *family : {kInterTextFamily, kInterTabularFamily, kInterMonoFamily, kInterDisplayFamily,
                                           kIconFontFamily}) {
                all = all && families.count(QString::fromUtf16(family)) == 1;
            }
            QFont text(QString::fromUtf16(kInterTextFamily));
            text.setPixelSize(15);
            const bool laidOut = layOut(text, u"Sign in"_s).family == QString::fromUtf16(kInterTextFamily);
            std::_Exit(!all ? 2 : !laidOut ? 3 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The offline banner: its sentence and look, wrapping in a narrow window
// with the glyph centred on the text, and the high-contrast type scale.
#include "design_system/tokens/appearancemode.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlotypography.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QQuickItem>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The banner takes only its width from the root. Its height is its own, which lets the tests
// measure how it grows when the text wraps.
constexpr auto bannerDocument = R"qml(
import QtQuick
import Korvo.DesignSystem
import Korvo.DashboardViewer

Rectangle {
    color: Fernlo.scaffoldBackground
    OfflineBanner { width: parent.width }
}
)qml";

// A part that is not found stays null, so tests assert the pointers before reading through them.
struct BannerParts {
    QQuickItem *strip = nullptr;
    QQuickItem *glyph = nullptr;
    QQuickItem *text = nullptr;
};

BannerParts bannerPartsOf(const korvo::testing::QmlFixture &qml)
{
    return {qml.item(u"offline-banner"_s), qml.item(u"offline-banner-glyph"_s), qml.item(u"offline-banner-text"_s)};
}

// Works in scene coordinates, so the glyph and the text can be compared even if their parents
// differ.
double bannerCentreY(const QQuickItem *item)
{
    return item->mapToScene(QPointF(0, item->height() / 2)).y();
}

} // namespace

TEST(OfflineBannerTest, OneLineWideWrapsNarrowAndGrows)
{
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    qml.settler = [] { korvo::testing::settleUntilQuiet(); };
    ASSERT_NE(qml.showSource(bannerDocument, {1200, 80}), nullptr);
    BannerParts wide = bannerPartsOf(qml);
    ASSERT_TRUE(wide.strip && wide.glyph && wide.text);
    EXPECT_EQ(wide.text->property("text").toString(), u"Offline — showing the last data received."_s);
    EXPECT_EQ(wide.strip->width(), 1200);
    EXPECT_EQ(wide.glyph->x(), 16);
    EXPECT_EQ(wide.glyph->width(), 15);
    // The left inset of 16, the glyph's 15 and a gap of 8 put the text at x = 39. With the right
    // inset of 16 it ends at 1184 of 1200.
    EXPECT_EQ(wide.text->x(), 16 + 15 + 8);
    EXPECT_EQ(wide.text->x() + wide.text->width(), 1200 - 16);
    EXPECT_EQ(wide.text->property("lineCount").toInt(), 1);
    // Kept for the narrow case below, which must come out taller than this single line.
    const double oneLine = wide.strip->height();
    EXPECT_EQ(oneLine, wide.text->height() + 16);
    const QFont font = wide.text->property("font").value<QFont>();
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_EQ(font.weight(), QFont::Medium);
    EXPECT_NEAR(font.letterSpacing(), 0.6, 1.0 / 64); // QFont keeps 1/64 px steps
    // No appearance has been named up to here, so these checks also pin dark as the one the
    // fixture starts in.
    const auto &dark = ds::FernloColors::forAppearance(ds::AppearanceMode::dark);
    EXPECT_EQ(wide.strip->property("color").value<QColor>(), dark.surfaceNested);
    EXPECT_EQ(wide.text->property("color").value<QColor>(), dark.textSecondary);
    EXPECT_EQ(wide.glyph->property("color").value<QColor>(), dark.textMuted);
    qml.picture(u"png-varbar"_s, u"banner-1200-dark"_s, ds::AppearanceMode::dark);
    qml.picture(u"png-varbar"_s, u"banner-1200-light"_s, ds::AppearanceMode::light);

    // Loads the document again at a new size, so the parts are looked up afresh and the pointers
    // in wide are not used from here on.
    ASSERT_NE(qml.showSource(bannerDocument, {200, 120}), nullptr);
    BannerParts narrow = bannerPartsOf(qml);
    ASSERT_TRUE(narrow.strip && narrow.glyph && narrow.text);
    // With the same insets, a 200 px window leaves 200 - 39 - 16 = 145 px for the sentence, which
    // forces a wrap.
    EXPECT_GE(narrow.text->property("lineCount").toInt(), 2);
    EXPECT_GT(narrow.strip->height(), oneLine);
    EXPECT_EQ(narrow.strip->height(), narrow.text->height() + 16);
    // Half a pixel of slack allows for centring that rounds to whole pixels.
    EXPECT_NEAR(bannerCentreY(narrow.glyph), bannerCentreY(narrow.text), 0.5);
    EXPECT_EQ(narrow.glyph->width(), 15);

    ASSERT_NE(qml.showSource(bannerDocument, {320, 120}), nullptr);
    qml.picture(u"png-varbar"_s, u"banner-320-dark"_s, ds::AppearanceMode::dark);
    qml.picture(u"png-varbar"_s, u"banner-320-light"_s, ds::AppearanceMode::light);
}

TEST(OfflineBannerTest, HighContrastScalesTheTextNotTheGlyph)
{
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    qml.settler = [] { korvo::testing::settleUntilQuiet(); };
    ASSERT_NE(qml.showSource(bannerDocument, {1200, 80}), nullptr);
    // This call comes before the parts are read because it is what names high contrast in this
    // test. The sizes checked below are those of that appearance.
    qml.picture(u"png-varbar"_s, u"banner-1200-highContrast"_s, ds::AppearanceMode::highContrast);
    const BannerParts parts = bannerPartsOf(qml);
    ASSERT_TRUE(parts.text && parts.glyph);
    // The style is 12 x 1.2 = 14.4; a QFont holds whole pixels, so 14 draws.
    EXPECT_DOUBLE_EQ(ds::FernloTypography::scaled(1.2).caption.fontSize, 14.4);
    const QFont font = parts.text->property("font").value<QFont>();
    EXPECT_EQ(font.pixelSize(), 14);
    // Letter spacing does not follow the type scale: it stays 0.6 and does not become 0.6 x 1.2 =
    // 0.72.
    EXPECT_NEAR(font.letterSpacing(), 0.6, 1.0 / 64); // QFont keeps 1/64 px steps
    // The glyph keeps its 15 px in both width and font size, where scaling by 1.2 would have made
    // it 18.
    EXPECT_EQ(parts.glyph->width(), 15);
    EXPECT_EQ(parts.glyph->property("font").value<QFont>().pixelSize(), 15);
}

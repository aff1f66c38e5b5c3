/*
 * Checks the safety glyph from its severity to its pixels. A severity and a filled flag choose a
 * picture key, the key finds the picture, and the look adds a colour and a label that a caller may
 * replace. The same rules are then checked on a glyph rendered through QML and on a painter item
 * set from C++.
 */
#include "design_system/art/safetyglyphpainter.h"
#include "design_system/art/safetyglyphs.h"
#include "design_system/art/tintedpicture.h"
#include "design_system/tokens/fernlocolors.h"
#include "render/offscreenrender.h"

#include <QQmlEngine>

#include <gtest/gtest.h>


using namespace Qt::StringLiterals;
using namespace korvo::ds;

TEST(SafetyGlyphTest, LookFollowsSeverityUnlessGiven)
{
    const FernloColors &light = FernloColors::forAppearance(AppearanceMode::light);
    // The two nullopt arguments are the caller's colour and label; left out, both follow the
    // severity.
    const SafetyGlyphLook info = SafetyGlyphs::look(SafetySeverity::info, false, std::nullopt, std::nullopt, light);
    EXPECT_EQ(info.pictureKey, u"infoHollow"_s);
    EXPECT_EQ(info.picture, SafetyGlyphs::picture(u"infoHollow"_s));
    EXPECT_EQ(info.color, light.info);
    EXPECT_EQ(info.label, u"info"_s);

    const SafetyGlyphLook critical = SafetyGlyphs::look(SafetySeverity::critical, true, std::nullopt, std::nullopt, light);
    EXPECT_EQ(critical.pictureKey, u"criticalFilled"_s);
    // Critical and warning take their text colours from the theme, while info takes its plain one.
    EXPECT_EQ(critical.color, light.criticalText);
    EXPECT_EQ(critical.label, u"critical"_s);
    EXPECT_EQ(SafetyGlyphs::look(SafetySeverity::warning, true, std::nullopt, std::nullopt, light).color,
              light.warningText);

    const SafetyGlyphLook given =
        SafetyGlyphs::look(SafetySeverity::warning, true, QColor(Qt::magenta), u"Boiler trip"_s, light);
    EXPECT_EQ(given.color, QColor(Qt::magenta));
    EXPECT_EQ(given.label, u"Boiler trip"_s);
}

TEST(SafetyGlyphTest, AllSixPicturesDecodeAndDiffer)
{
    // Three severities, each filled and hollow, give six keys; a picture already seen would mean
    // that two keys lead to the same drawing.
    QList<VecBytesLoader> seen;
    for (SafetySeverity severity : {SafetySeverity::critical, SafetySeverity::warning, SafetySeverity::info}) {
        for (bool filled : {true, false}) {
            const VecBytesLoader picture = SafetyGlyphs::picture(SafetyGlyphs::pictureKey(severity, filled));
            EXPECT_FALSE(TintedPicture::naturalSize(picture).isEmpty());
            EXPECT_FALSE(seen.contains(picture));
            seen << picture;
        }
    }
    // Keys are case-sensitive: with a small f the lookup finds nothing and returns an empty loader
    // instead of failing.
    EXPECT_TRUE(SafetyGlyphs::picture(u"criticalfilled"_s).base64().empty());
}

// The QML glyph takes the theme's severity colour and announces its label.
TEST(SafetyGlyphTest, QmlGlyphDrawsInTheThemeColour)
{
    QQmlEngine engine;
    const QImage image = korvo::testing::renderItemToImage(engine, uR"(
import QtQuick
import Korvo.DesignSystem
Item {
    // Severities come from C++ models; QML cannot name lower-case enum keys.
    property int info: 2
    SafetyGlyph { severity: parent.info; filled: true; size: 32; anchors.centerIn: parent }
}
)"_s, QSize(40, 40));
    ASSERT_FALSE(image.isNull());
    // The rendered glyph is compared with the dark set, whereas the look test above uses the light
    // one.
    const QColor info = FernloColors::forAppearance(AppearanceMode::dark).info;
    // The centre of the filled info disc (between the dot and the bar) is solid.
    const QColor sample = image.pixelColor(13, 20);
    EXPECT_NEAR(sample.red(), info.red(), 4);
    EXPECT_NEAR(sample.green(), info.green(), 4);
    EXPECT_NEAR(sample.blue(), info.blue(), 4);

    // The fill is never set on this item, so its key is the hollow one.
    SafetyGlyphPainter glyph;
    glyph.setSeverity(SafetySeverity::info);
    EXPECT_EQ(glyph.resolvedLabel(), u"info"_s);
    EXPECT_EQ(glyph.pictureKey(), u"infoHollow"_s);
    glyph.setSemanticLabel(u""_s);
    EXPECT_EQ(glyph.resolvedLabel(), u""_s); // an empty label given is kept
    glyph.setColor(Qt::red);
    EXPECT_EQ(glyph.resolvedColor(), QColor(Qt::red));
    // Resetting drops the given red, and the colour follows the severity again, taken from the
    // item's own colour set.
    glyph.resetColor();
    EXPECT_EQ(glyph.resolvedColor(), glyph.colors().info);
}

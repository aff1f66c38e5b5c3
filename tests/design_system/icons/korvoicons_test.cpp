#include "design_system/fonts/korvofonts.h"
#include "design_system/icons/korvoicons.h"
#include "render/offscreenrender.h"

#include <QFile>
#include <QMetaEnum>
#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRawFont>
#include <QSet>

#include <gtest/gtest.h>


using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

QRawFont builtIconFont()
{
    QFile file(iconFontFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QRawFont(file.readAll(), 24);
}

} // namespace

TEST(KorvoIconsTest, EveryCodePointOfTheTableHasAGlyphInTheBuiltFont)
{
    const QRawFont font = builtIconFont();
    ASSERT_TRUE(font.isValid());
    EXPECT_EQ(font.familyName(), QString::fromUtf16(kIconFontFamily));
    QSet<char16_t> seen;
    for (const IconEntry &entry : iconTable()) {
        SCOPED_TRACE(std::string(entry.lucideName));
        EXPECT_FALSE(seen.contains(entry.codePoint));
        seen.insert(entry.codePoint);
        EXPECT_EQ(static_cast<int>(entry.icon), entry.codePoint);
        ASSERT_TRUE(font.supportsCharacter(QChar(entry.codePoint)));
        const QList<quint32> glyphs = font.glyphIndexesForString(iconText(entry.icon));
        ASSERT_EQ(glyphs.size(), 1);
        EXPECT_NE(glyphs.first(), 0u);
        EXPECT_FALSE(font.pathForGlyph(glyphs.first()).isEmpty());
    }
    // Nothing beyond the table is placed in the font.
    EXPECT_FALSE(font.supportsCharacter(QChar(0xE049)));
}

// The glyphs that the views describe by name sit where the views look.
TEST(KorvoIconsTest, DescribedGlyphsSitAtTheirCodePoints)
{
    const struct { int codePoint; std::string_view name; } described[] = {
        {57778, "x"},         {57681, "search"},        {57775, "wifi-off"},     {0xE06C, "check"},
        {0xE06D, "chevron-down"}, {0xE06F, "chevron-right"}, {0xE145, "refresh-cw"}, {0xE13D, "plus"},
        {0xE048, "arrow-left"}, {0xE18E, "trash-2"},     {0xE16F, "arrow-right"}, {0xE170, "arrow-down"},
    };
    for (const auto &d : described) {
        const auto it = std::find_if(iconTable().begin(), iconTable().end(),
                                     [&](const IconEntry &e) { return e.codePoint == d.codePoint; });
        ASSERT_NE(it, iconTable().end()) << d.codePoint;
        EXPECT_EQ(it->lucideName, d.name);
    }
}

TEST(KorvoIconsTest, EnumCarriesEveryGlyphToQml)
{
    const QMetaEnum meta = QMetaEnum::fromType<Icon>();
    EXPECT_EQ(meta.keyCount(), int(iconTable().size()));
    EXPECT_STREQ(meta.valueToKey(0xE1B2), "X");

    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQml
import Korvo.DesignSystem
QtObject {
    property int close: Icon.X
    property string text: IconFont.text(Icon.WifiOff)
    property string family: IconFont.family
}
)", QUrl(u"inline.qml"_s));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("close").toInt(), 0xE1B2);
    EXPECT_EQ(object->property("text").toString(), QString(QChar(0xE1AF)));
    EXPECT_EQ(object->property("family").toString(), u"Korvo Lucide"_s);
}

// Once registered, a glyph draws ink (not an empty box or nothing).
TEST(KorvoIconsTest, IconGlyphDrawsFromTheRegisteredFont)
{
    ASSERT_TRUE(registerDesignSystemFonts());
    QQmlEngine engine;
    const QImage image = korvo::testing::renderItemToImage(engine, uR"(
import QtQuick
import Korvo.DesignSystem
Rectangle {
    color: "white"
    IconGlyph { anchors.centerIn: parent; icon: Icon.Check; size: 48; color: "black" }
}
)"_s, QSize(64, 64));
    ASSERT_FALSE(image.isNull());
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 40);
    EXPECT_LT(dark, 64 * 64 / 3); // a check mark, not a filled box
}

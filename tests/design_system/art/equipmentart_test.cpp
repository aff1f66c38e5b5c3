/*
 * Checks the way from an equipment name to a drawing on screen. A name, or an override key,
 * resolves to a kind; the kind gives a picture loader, a display name and an ornament path; the
 * loader's natural size then decides how the picture is fitted and painted in one colour. The last
 * test checks that the item takes its width from those same proportions. Kinds are compared with a
 * list in a fixed order, so a new kind needs an entry here too.
 */
#include "design_system/art/equipmentart.h"
#include "design_system/art/equipmentartitem.h"
#include "design_system/art/tintedpicture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo::ds;
using enum EquipmentType;

namespace {

// One row of the resolving table; an override of nullopt means that none is given and the name
// alone decides.
struct ResolveCase
{
    const char16_t *name;
    std::optional<const char16_t *> overrideKey;
    EquipmentType expected;
};

} // namespace

TEST(EquipmentArtTest, ResolvesNamesByTheFirstMatchingRule)
{
    // Several names match more than one kind and fix which rule comes first: "Boiler Feed Pump 2"
    // and "Chilled water pump" are pumps, and "Compressed Air Dryer" is a dryer, not a compressor.
    // An override wins over the name whatever its letter case, but an unknown one such as
    // "turbine" is ignored, so "Boiler 1" stays a boiler. A name that matches nothing, or an empty
    // one, gives genericIndustrial.
    const ResolveCase cases[] = {
        {u"Boiler Feed Pump 2", std::nullopt, pump},
        {u"DA Tank", std::nullopt, deaerator},
        {u"CHW Loop", std::nullopt, chiller},
        {u"Compressed Air Dryer", std::nullopt, airDryer},
        {u"Hotwell", std::nullopt, tankVessel},
        {u"Line 3", std::nullopt, genericIndustrial},
        {u"Boiler 1", u"pump", pump},
        {u"Boiler 1", u"turbine", boiler},
        {u"Boiler 1", u"GASWATERHEATER", gasWaterHeater},
        {u"", std::nullopt, genericIndustrial},
        {u"West DA-Tank level", std::nullopt, deaerator},
        {u"GWH-2 outlet", std::nullopt, gasWaterHeater},
        {u"Compressor 3", std::nullopt, airCompressor},
        {u"Cooling Tower Fan", std::nullopt, coolingTower},
        {u"Palletizer infeed", std::nullopt, conveyorPalletizer},
        {u"Chilled water pump", std::nullopt, pump},
        {u"Steam header", std::nullopt, boiler},
        {u"Air receiver", std::nullopt, tankVessel},
        {u"Ice loop", std::nullopt, chiller},
    };
    for (const ResolveCase &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        // The pointer is dereferenced only when present, and a missing override is passed on as
        // nullopt rather than as an empty key.
        const std::optional<QStringView> key = c.overrideKey ? std::optional(QStringView(*c.overrideKey)) : std::nullopt;
        EXPECT_EQ(EquipmentArt::resolve(QStringView(c.name), key), c.expected);
    }
}

TEST(EquipmentArtTest, EveryKindHasANamedPictureAndOrnament)
{
    // The order must match kinds(), because both lists are walked with the same index.
    const char *const names[] = {"boiler", "deaerator", "gasWaterHeater", "airCompressor", "airDryer", "chiller",
                                 "coolingTower", "pump", "tankVessel", "conveyorPalletizer", "genericIndustrial"};
    // Stops the test on a size mismatch, since the loop below would otherwise index past the end
    // of kinds().
    ASSERT_EQ(EquipmentArt::kinds().size(), std::size(names));
    QList<VecBytesLoader> seen;
    for (size_t i = 0; i < std::size(names); ++i) {
        const EquipmentType type = EquipmentArt::kinds()[i];
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(EquipmentArt::kindName(type), QLatin1StringView(names[i]));
        // An override key of the kind's own name selects it.
        EXPECT_EQ(EquipmentArt::resolve(u"", QString::fromLatin1(names[i]).toUpper()), type);
        const VecBytesLoader picture = EquipmentArt::pictureOf(type);
        EXPECT_FALSE(picture.base64().empty());
        // Collecting the loaders shows that no two kinds share a picture.
        EXPECT_FALSE(seen.contains(picture));
        seen << picture;
        EXPECT_FALSE(TintedPicture::naturalSize(picture).isEmpty());
    }
    // The stem is the kind's name in snake case, and the asset path is built around it.
    EXPECT_EQ(EquipmentOrnaments::stem(gasWaterHeater), u"gas_water_heater"_s);
    EXPECT_EQ(EquipmentOrnaments::assetPath(conveyorPalletizer), u"assets/equipment/conveyor_palletizer.png"_s);
    EXPECT_EQ(EquipmentOrnaments::stem(genericIndustrial), u"generic_industrial"_s);
}

TEST(EquipmentArtTest, LoaderEqualityAndTextForm)
{
    const std::string text(868, 'A');
    const VecBytesLoader a(text);
    // The copy has its own storage, so equality must come from the characters and not from their
    // address.
    const std::string copy = text;
    EXPECT_EQ(a, VecBytesLoader(copy));
    // Dropping four characters leaves 864, still whole base64 groups, so the two differ in content
    // and not in being well formed.
    EXPECT_NE(a, VecBytesLoader(std::string_view(text).substr(4)));
    EXPECT_EQ(a.toString(), u"VecBytesLoader(868 b64 chars)"_s);
    EXPECT_EQ(VecBytesLoader("PHN2Zy8+").loadBytes(), QByteArray("<svg/>"));
}

// Tinting keeps each pixel's coverage and replaces its colour; the drawing
// keeps its proportions, centred and inside its box.
TEST(EquipmentArtTest, PaintsTintedFittedAndClipped)
{
    const VecBytesLoader picture = EquipmentArt::pictureOf(pump);
    const QSizeF natural = TintedPicture::naturalSize(picture);
    const QRectF fitted = TintedPicture::fittedRect(natural, QRectF(0, 0, 200, 50));
    // The box is four times as wide as it is high, so the height is the limit: the drawing fills
    // all 50 units and is centred across the width, at x = 100.
    EXPECT_DOUBLE_EQ(fitted.height(), 50);
    EXPECT_DOUBLE_EQ(fitted.width() / fitted.height(), natural.width() / natural.height());
    EXPECT_DOUBLE_EQ(fitted.center().x(), 100);

    QImage image(200, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that painting has ended before the pixels are
        // read.
        QPainter p(&image);
        TintedPicture::paint(p, picture, QRectF(0, 0, 200, 50), QColor(0x12, 0x34, 0xF0));
    }
    int inked = 0;
    bool partial = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The image stores colour multiplied by alpha, and reading divides it out again. At
            // alpha 10 the red 18 is stored as 1 and comes back as about 25, outside the tolerance
            // of 4, so colour is compared only at high alpha.
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 0)
                continue;
            ++inked;
            partial = partial || c.alpha() < 255;
            if (c.alpha() > 160) { // faint edges lose precision to premultiplication
                EXPECT_NEAR(c.blue(), 0xF0, 4);
                EXPECT_NEAR(c.red(), 0x12, 4);
            }
            // The point is the pixel's top-left corner, so the margin of one lets an edge pixel
            // that the drawing covers only in part count as inside.
            EXPECT_TRUE(fitted.adjusted(-1, -1, 1, 1).contains(QPointF(x, y)));
        }
    }
    // Without a minimum of inked pixels a blank image would pass the loop, as each transparent
    // pixel is skipped.
    EXPECT_GT(inked, 200);
    EXPECT_TRUE(partial); // anti-aliased edges keep their coverage
}

// Given a height, the item's width follows the drawing's proportions.
TEST(EquipmentArtTest, ItemWidthFollowsItsHeight)
{
    EquipmentArtItem item;
    item.setType(chiller);
    item.setHeight(22);
    const QSizeF natural = TintedPicture::naturalSize(EquipmentArt::pictureOf(chiller));
    EXPECT_DOUBLE_EQ(item.implicitWidth(), 22 * natural.width() / natural.height());
    // Only the type changes here; the width must be worked out again from the height of 22 that is
    // already set.
    item.setType(gasWaterHeater);
    EXPECT_DOUBLE_EQ(item.implicitWidth(), 22 * item.aspectRatio());
}

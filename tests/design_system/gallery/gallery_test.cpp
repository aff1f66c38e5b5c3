/*
 * Registers two small elements, one written in QML and one drawn by a callback, renders them to
 * images and compares single pixels with the theme's colours. Tests that use the registry register
 * the elements themselves first, so each can run alone. The sample points are chosen so that a
 * wrong size, position or appearance mode lands on another colour. A last test hands the renderer
 * an unregistered element to see how a failure is reported.
 */
#include "galleryregistry.h"
#include "galleryrenderer.h"

#include "design_system/tokens/fernlocolors.h"

#include <gtest/gtest.h>



using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// A QML element that draws with the theme (a surface-coloured square), and
// a painted one.
void registerTestElements()
{
    // The default inset of 10 is overridden by the registered value 30, so the square should cover
    // pixels 30 to 49 on both axes. Without the override it would cover 10 to 29.
    registerGalleryElement(u"TestSurfaceSquare"_s, uR"(
import QtQuick
import Korvo.DesignSystem
Item {
    property real inset: 10
    Rectangle { x: parent.inset; y: parent.inset; width: 20; height: 20; color: Fernlo.colors.critical }
}
)"_s, QVariantMap{{u"inset"_s, 30}});
    // Only the left half is filled, which leaves the right half to show what the renderer put
    // underneath.
    registerGalleryElement(u"TestPaintedBar"_s, [](QPainter &painter, QSizeF size, AppearanceMode mode) {
        painter.fillRect(QRectF(0, 0, size.width() / 2, size.height()), FernloColors::forAppearance(mode).accent);
    });
}

QRgb galleryPixel(const QImage &image, int x, int y)
{
    return image.pixel(x, y);
}

TEST(GalleryTest, RegisteredElementsAreInTheTable)
{
    registerTestElements();
    EXPECT_TRUE(galleryElements().contains(u"TestSurfaceSquare"_s));
    EXPECT_TRUE(galleryElements().contains(u"TestPaintedBar"_s));
}

TEST(GalleryTest, QmlElementRendersInTheAppearance)
{
    registerTestElements();
    const GalleryElement &element = galleryElements()[u"TestSurfaceSquare"_s];
    for (AppearanceMode mode : {AppearanceMode::dark, AppearanceMode::light, AppearanceMode::highContrast}) {
        QString error;
        const QImage image = renderGalleryElement(element, mode, QSize(80, 60), &error);
        // Stops here on a null image, since the pixel reads below need a real one; the reported
        // error says why rendering failed.
        ASSERT_FALSE(image.isNull()) << error.toStdString();
        EXPECT_EQ(image.size(), QSize(80, 60));
        const FernloColors &colors = FernloColors::forAppearance(mode);
        EXPECT_EQ(galleryPixel(image, 2, 2), colors.background.rgba()) << int(mode);
        EXPECT_EQ(galleryPixel(image, 40, 40), colors.critical.rgba()) << "initial properties apply; mode " << int(mode);
        // Pixel 15 lies inside the square only at the default inset of 10, so background here
        // confirms that 30 replaced it.
        EXPECT_EQ(galleryPixel(image, 15, 15), colors.background.rgba());
    }
}

TEST(GalleryTest, PaintedElementRendersOnTheBackground)
{
    registerTestElements();
    const QImage image = renderGalleryElement(galleryElements()[u"TestPaintedBar"_s], AppearanceMode::light,
                                              QSize(40, 10));
    ASSERT_FALSE(image.isNull());
    // In a 40 pixel wide image the bar ends at 20: x = 5 is on it and x = 35 is beyond it.
    EXPECT_EQ(galleryPixel(image, 5, 5), FernloColors::light().accent.rgba());
    EXPECT_EQ(galleryPixel(image, 35, 5), FernloColors::light().background.rgba());
}

TEST(GalleryTest, BrokenQmlReportsTheError)
{
    // Item has no property called nonsense, so the QML engine refuses the component and names the
    // property in its message.
    const GalleryElement broken{u"Broken"_s, u"import QtQuick\nItem { nonsense: 1 }\n"_s, {}, {}};
    QString error;
    EXPECT_TRUE(renderGalleryElement(broken, AppearanceMode::dark, QSize(10, 10), &error).isNull());
    EXPECT_TRUE(error.contains(u"nonsense"_s)) << error.toStdString();
    EXPECT_TRUE(renderGalleryElement(broken, AppearanceMode::dark, QSize(0, 10), &error).isNull());
}

} // namespace

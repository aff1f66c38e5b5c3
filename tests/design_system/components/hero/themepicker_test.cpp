/*
 * Checks the theme picker from its measurements up to its cells. The numeric tests feed measured
 * text widths into the functions that choose the column count and the scene size, probing just at
 * and below each switch point. Another paints the split scene into an image and samples both
 * halves. The QML test builds a real picker, runs its layout directly and follows the choice
 * through check marks, accessible names and the activated signal.
 */
#include "qml/qmlfixture.h"

#include "design_system/components/hero/themepicker.h"
#include "design_system/components/hero/themepickeritems.h"
#include "design_system/fonts/korvofonts.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <limits>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

ThemePickerMetrics metrics()
{
    // The plain tests have no suite set-up, so the fonts are registered here. It must come before
    // measuring, since the text widths depend on them.
    registerDesignSystemFonts();
    return measureThemePicker(FernloTypography::scaled(1.0), FernloSpacing::standard(),
                              FernloElevation::forAppearance(AppearanceMode::dark), 1.0);
}

TEST(ThemePicker, ColumnsSwitchAtTheMeasuredMinimums)
{
    const ThemePickerMetrics m = metrics();
    EXPECT_GT(m.labelWidth, 0);
    EXPECT_GT(m.captionWidth, m.wordWidth);
    EXPECT_DOUBLE_EQ(m.verticalMin(), 16 + 2 + std::max(m.labelWidth, m.captionWidth) + 8 + 20 + 1);
    // 40 is the smallest scene width, the lower bound that the scene test below also checks.
    EXPECT_DOUBLE_EQ(m.horizontalMin(), m.horizontalChrome() + 40);
    // Four columns have three gaps of 8, two columns have one.
    const double four = 4 * m.verticalMin() + 3 * 8;
    const double two = 2 * m.horizontalMin() + 8;
    // If two columns needed as much room as four, no width would give two and the checks below
    // would contradict each other.
    ASSERT_LT(two, four);
    EXPECT_EQ(themePickerColumns(four, m), 4);
    EXPECT_EQ(themePickerColumns(four - 0.01, m), 2);
    EXPECT_EQ(themePickerColumns(two, m), 2);
    EXPECT_EQ(themePickerColumns(two - 0.01, m), 1);
    EXPECT_EQ(themePickerColumns(std::numeric_limits<double>::infinity(), m), 4);
    // NaN compares false with any limit, so a plain "at least this wide" test would end at one
    // column. Like an unbounded width, it must give four.
    EXPECT_EQ(themePickerColumns(qQNaN(), m), 4);
}

TEST(ThemePicker, HorizontalSceneStaysWithinItsBounds)
{
    const ThemePickerMetrics m = metrics();
    // The scene is as wide as the cell allows, from 40 to 64, and 11/16 as high: 64 gives 44.
    EXPECT_EQ(themePickerHorizontalScene(5000, 1, m), QSizeF(64, 44));
    // The height would be 27.5 and is raised to 32.
    EXPECT_EQ(themePickerHorizontalScene(10, 1, m), QSizeF(40, 32)); // 40 x 11/16 is below 8u
    EXPECT_EQ(themePickerHorizontalScene(std::numeric_limits<double>::infinity(), 1, m), QSizeF(64, 44));
    // Solved backwards: two such cells and one gap leave each scene exactly 50 wide, between the
    // bounds, so the plain ratio shows: 34.375 high.
    const double cell = m.horizontalChrome() + 50;
    EXPECT_EQ(themePickerHorizontalScene(2 * cell + 8, 2, m), QSizeF(50, 50.0 * 11 / 16));
}

TEST(ThemePicker, ChoicesAndScenes)
{
    const auto &choices = themePickerChoices();
    ASSERT_EQ(choices.size(), 4);
    EXPECT_EQ(choices[2].label, u"Auto"_s);
    EXPECT_EQ(choices[2].caption, u"Follows device"_s);
    EXPECT_EQ(choices[3].label, u"Hi-Con"_s);
    EXPECT_EQ(choices[3].semanticLabel, u"High contrast"_s);
    EXPECT_TRUE(themeSceneSpec(AppearanceMode::dark).glow);
    EXPECT_FALSE(themeSceneSpec(AppearanceMode::light).glow);
    EXPECT_FALSE(themeSceneSpec(AppearanceMode::highContrast).glow);
    // Compares addresses: the spec points at the shared palette instead of holding a copy.
    EXPECT_EQ(themeSceneSpec(AppearanceMode::light).colors, &FernloColors::light());

    // The split scene: dark on the left, light on the right, the rail edge in between.
    QImage image(160, 100, QImage::Format_ARGB32);
    // A sampled pixel that the scene left unpainted would still be magenta and fail the
    // comparison.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    paintThemeSceneFor(painter, image.size(), AppearanceMode::system);
    painter.end();
    EXPECT_EQ(image.pixelColor(10, 2), FernloColors::dark().backgroundDeep);   // top bar, left
    EXPECT_EQ(image.pixelColor(150, 2), FernloColors::light().backgroundDeep); // top bar, right
    EXPECT_EQ(image.pixelColor(30, 97), FernloColors::dark().background);
    EXPECT_EQ(image.pixelColor(94, 97), FernloColors::light().background);
}

// Repeater cells are visual children only, so walk the item tree.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    for (QQuickItem *child : root->childItems()) {
        // Depth first, and the root itself is not tested. Null means not found, which the test
        // below also uses to prove that an item is absent.
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

class ThemePickerQml : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerDesignSystemFonts(); }
    korvo::testing::QmlFixture fx;
};

TEST_F(ThemePickerQml, CellsActivateAnnounceAndMarkTheChoice)
{
    QQuickItem *root = fx.create(uR"(
import QtQuick
import Korvo.DesignSystem
KorvoThemePicker { width: 800; mode: AppearanceMode.AppearanceMode.system }
)"_s);
    ASSERT_TRUE(root);
    auto *layout = qobject_cast<ThemePickerLayout *>(root);
    // Lays out at once, so the column count can be read without waiting for the event loop.
    layout->layoutNow();
    EXPECT_EQ(layout->columns(), 4);
    EXPECT_TRUE(findItem(root, u"korvo-theme-check-system"_s));
    EXPECT_FALSE(findItem(root, u"korvo-theme-check-dark"_s));
    EXPECT_TRUE(findItem(root, u"korvo-theme-ground-dark"_s));
    // Following the device has no single ground of its own, unlike a fixed theme.
    EXPECT_FALSE(findItem(root, u"korvo-theme-ground-system"_s));

    auto *hc = findItem(root, u"korvo-theme-cell-highContrast"_s);
    ASSERT_TRUE(hc);
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(hc);
    // Assistive technology gets the full wording, not the short label "Hi-Con".
    EXPECT_EQ(a->text(QAccessible::Name), u"High contrast"_s);
    EXPECT_EQ(a->role(), QAccessible::Button);

    // The signal is looked up by name at run time, because root is only known as a QQuickItem
    // here.
    QSignalSpy spy(root, SIGNAL(activated(int)));
    auto *auto_ = findItem(root, u"korvo-theme-cell-system"_s);
    QMetaObject::invokeMethod(auto_, "activated");
    QMetaObject::invokeMethod(auto_, "activated");
    ASSERT_EQ(spy.count(), 2); // the chosen cell reports again
    EXPECT_EQ(spy[1][0].toInt(), int(AppearanceMode::system));

    // Cells of a row share the tallest height; a narrow picker stacks them.
    EXPECT_EQ(auto_->height(), hc->height());
    root->setWidth(250);
    layout->layoutNow();
    EXPECT_EQ(layout->columns(), 1);
    EXPECT_FALSE(layout->vertical());
    // High contrast is the fourth choice and Auto the third, so once stacked it must lie lower.
    EXPECT_GT(hc->y(), auto_->y());
}

} // namespace

/*
 * Checks how a gauge is fitted into its box, first as plain arithmetic and then through a live QML
 * item. fitGauge turns a box, a minimum text width and a type scale into paddings, a side and a
 * size class, and gaugeShrinkToFit gives the factor for content that exceeds its box. The last
 * test sets properties on a GaugeSized and uses its measure counter to tell when the text width
 * was worked out again.
 */
#include "rendering/panels/gauge/gaugesizing.h"

#include "qml/qmlfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvo {
namespace {

using namespace Qt::StringLiterals;
using ds::KorvoGaugeSize;

TEST(GaugeSizing, PadsAndPicksTheSizeClass)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *what;
        double width;
        double height;
        double minInline;
        double scale;
        double hpad;
        double vpad;
        KorvoGaugeSize size;
    };
    // The side is the smaller of width and height after padding: 300 by 80 leaves 80 - 24 = 56,
    // below the 64 where class s starts. Padding gives way before the text does: 100 wide with 90
    // needed leaves (100 - 90) / 2 = 5 on each side, and 50 wide leaves 0. Vertically 18 times the
    // scale is kept free, so 40 high at 1.2 gives (40 - 21.6) / 2 = 9.2. An infinite or NaN width
    // counts as no limit.
    const QList<Case> cases{
        {"300 by 300", 300, 300, 60, 1, 12, 12, KorvoGaugeSize::l},
        {"300 by 80: side 56", 300, 80, 60, 1, 12, 12, KorvoGaugeSize::micro},
        {"60 high: side 36", 300, 60, 60, 1, 12, 12, KorvoGaugeSize::micro},
        {"100 wide, text needs 90", 100, 300, 90, 1, 5, 12, KorvoGaugeSize::s},
        {"narrower than the text: no padding", 50, 300, 90, 1, 0, 12, KorvoGaugeSize::micro},
        {"too low for the text: no padding", 300, 16, 60, 1, 12, 0, KorvoGaugeSize::micro},
        {"side exactly 64", 500, 88, 60, 1, 12, 12, KorvoGaugeSize::s},
        {"side exactly 116", 500, 140, 60, 1, 12, 12, KorvoGaugeSize::m},
        {"side exactly 208", 500, 232, 60, 1, 12, 12, KorvoGaugeSize::l},
        {"side just below 208", 500, 231.5, 60, 1, 12, 12, KorvoGaugeSize::m},
        {"type scale 1.2 reserves 21.6", 300, 40, 60, 1.2, 12, 9.2, KorvoGaugeSize::micro},
        {"unbounded height", 300, inf, 60, 1, 12, 12, KorvoGaugeSize::l},
        {"unbounded both", inf, inf, 60, 1, 12, 12, KorvoGaugeSize::l},
        {"NaN width", std::nan(""), 300, 60, 1, 12, 12, KorvoGaugeSize::l},
    };
    for (const Case &c : cases) {
        const GaugeFit fit = fitGauge(c.width, c.height, c.minInline, c.scale, 12);
        EXPECT_DOUBLE_EQ(fit.horizontalPadding, c.hpad) << c.what;
        // 21.6 has no exact binary form, so the vertical padding gets a tolerance.
        EXPECT_NEAR(fit.verticalPadding, c.vpad, 1e-9) << c.what;
        EXPECT_EQ(fit.size, c.size) << c.what;
    }
    EXPECT_DOUBLE_EQ(fitGauge(300, 300, 60, 1, 12).side, 276);
    EXPECT_DOUBLE_EQ(fitGauge(100, 300, 90, 1, 12).side, 90);
}

TEST(GaugeSizing, ShrinksOnlyAGaugeTheBoxCannotHold)
{
    struct Case {
        const char *what;
        QSizeF box;
        QSizeF needed;
        double scale;
    };
    // The factor is the smaller of the two box-to-need ratios, capped at 1: 60 / 120 = 0.5 wins
    // over 20 / 25 = 0.8. A need of zero gives 1, not 0 / 0.
    const QList<Case> cases{
        {"fits", QSizeF(152, 40), QSizeF(120, 40), 1},
        {"value line taller than the box", QSizeF(152, 14), QSizeF(92, 16.8), 14 / 16.8},
        {"too wide and too low: the smaller ratio", QSizeF(60, 20), QSizeF(120, 25), 0.5},
        {"no room at all", QSizeF(152, 0), QSizeF(80, 44), 0},
        {"nothing needed", QSizeF(0, 0), QSizeF(0, 0), 1},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(gaugeShrinkToFit(c.box, c.needed), c.scale) << c.what;
}

TEST(GaugeSizing, MeasuresTheTextOnlyWhenItsKeyChanges)
{
    testing::QmlFixture fixture{testing::QmlFixtureOptions{.appFonts = true}};
    QQuickItem *item = fixture.create(uR"(
import QtQuick
import Korvo.DesignSystem
import Korvo.Rendering
GaugeSized {
    width: 300; height: 300
    valueText: "42.5"; unit: "bar"
    type: Fernlo.type
    gauge: Item { objectName: "inner" }
})"_s);
    auto *sized = qobject_cast<GaugeSized *>(item);
    ASSERT_NE(sized, nullptr);
    QQuickItem *inner = sized->gauge();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(sized->measureCount(), 1);
    EXPECT_GT(sized->minInlineWidth(), 28);
    EXPECT_EQ(sized->sizeClass(), KorvoGaugeSize::l);
    EXPECT_EQ(inner->position(), QPointF(12, 12));
    EXPECT_EQ(inner->size(), QSizeF(276, 276));

    // A resize changes the class without measuring: 140 high leaves a side of 116, the lower bound
    // of m.
    sized->setSize(QSizeF(90, 70));
    sized->setSize(QSizeF(400, 140));
    EXPECT_EQ(sized->measureCount(), 1);
    EXPECT_EQ(sized->sizeClass(), KorvoGaugeSize::m);

    const double before = sized->minInlineWidth();
    sized->setValueText(u"1042.5"_s);
    EXPECT_EQ(sized->measureCount(), 2);
    EXPECT_GT(sized->minInlineWidth(), before);
    sized->setType(ds::FernloTypography::scaled(1.2));
    EXPECT_EQ(sized->measureCount(), 3);
    // A second, separately made typography with equal values must not count as a new key.
    sized->setType(ds::FernloTypography::scaled(1.2));
    EXPECT_EQ(sized->measureCount(), 3);
}

} // namespace
} // namespace korvo

/*
 * Tests the breach row, which shows a title, a value with its limit and a small trend line. Two
 * tests call the sentence function and the dash painter directly; the others load QML through the
 * fixture, reach parts of the row by object name and check how texts, colours, visibility and
 * sizes react when setters change it. The object names in the QML and in these lookups have to
 * agree.
 */
#include "qml/qmlfixture.h"
#include "qml/warninglog.h"

#include "design_system/components/alarms/breachrowitem.h"
#include "design_system/components/alarms/breachsparklineitem.h"
#include "design_system/components/alarms/dashededgebar.h"
#include "design_system/theme/fernlo.h"

#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQmlProperty>


#include <cmath>

namespace korvo::ds {
namespace {

using namespace Qt::StringLiterals;

TEST(BreachRowSentence, SpeaksTitleSeverityBreachAndNoRule)
{
    struct Case {
        QString limit;
        BreachDirection direction;
        bool warning;
        QString expected;
    };
    // The direction comes from the caller and isn't worked out from the numbers: 88 °C below limit
    // 1.5 m is an accepted row. Value and limit are ready-made texts that are joined, not
    // compared.
    const Case cases[] = {
        {u"80 °C"_s, BreachDirection::above, false,
         u"Boiler 2, critical threshold breach, 88 °C above limit 80 °C, no alert rule"_s},
        {u"1.5 m"_s, BreachDirection::below, true,
         u"Boiler 2, warning threshold breach, 88 °C below limit 1.5 m, no alert rule"_s},
        {u"88 °C"_s, BreachDirection::at, false, u"Boiler 2, critical threshold breach, 88 °C at limit, no alert rule"_s},
        // Without a limit text (absent, empty or "—") the breach is the bare value.
        {QString(), BreachDirection::above, false, u"Boiler 2, critical threshold breach, 88 °C, no alert rule"_s},
        {u"\u2014"_s, BreachDirection::at, true, u"Boiler 2, warning threshold breach, 88 °C, no alert rule"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(BreachRowItem::semanticSentenceOf(u"Boiler 2"_s, u"88 °C"_s, c.limit, c.direction, c.warning),
                  c.expected);
    }
}

TEST(DashedEdgeBarPainter, DashesEverySevenPixelsCutAtTheBottom)
{
    // A dash of 4 and a gap of 3 repeat every 7. In a height of 45 the seventh dash starts at 42,
    // so it is cut to 3 instead of running out of the bar.
    const QList<QRectF> dashes = DashedEdgeBarPainter::dashes({3, 45});
    ASSERT_EQ(dashes.size(), 7);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(dashes[k].top(), 7 * k);
        EXPECT_EQ(dashes[k].width(), 3);
    }
    EXPECT_EQ(dashes[5].height(), 4);
    EXPECT_EQ(dashes.last().height(), 3);
    EXPECT_TRUE(DashedEdgeBarPainter::dashes({0, 45}).isEmpty());
    EXPECT_TRUE(DashedEdgeBarPainter::dashes({6, 0}).isEmpty());

    EXPECT_FALSE(DashedEdgeBarPainter(Qt::red).shouldRepaint(DashedEdgeBarPainter(QColor(255, 0, 0))));
    EXPECT_TRUE(DashedEdgeBarPainter(Qt::red).shouldRepaint(DashedEdgeBarPainter(Qt::yellow)));
}

// The row starts at 479, one below the width where it turns wide, so a test can cross the bound
// with setWidth(480). Index 2 is the 82 in the trend, the first value above the limit of 80. The
// taps counter sits on the root, where the tests can read it.
constexpr auto kBreachRowDocument = R"(import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Item {
    width: 600; height: 400
    property int taps: 0
    BreachRow {
        objectName: "row"
        width: 479
        title: "Boiler 2 outlet"
        valueText: "88 °C"
        limitText: "80 °C"
        trend: [70, 75, 82, 88]
        limitValue: 80
        breachIndex: 2
        tapAction: function() { parent.taps += 1 }
    }
})";

class BreachRowTest : public ::testing::Test {
protected:
    // GoogleTest skips the test body when a fatal failure happens in SetUp(), so the tests can use
    // root and row without checking them again.
    void SetUp() override
    {
        root = f.create(QString::fromUtf8(kBreachRowDocument));
        ASSERT_NE(root, nullptr);
        row = root->findChild<BreachRowItem *>(u"row"_s);
        ASSERT_NE(row, nullptr);
    }

    [[nodiscard]] QQuickItem *named(const char *name) const
    {
        return korvo::testing::QmlFixture::itemIn(row, QString::fromUtf8(name));
    }

    korvo::testing::QmlFixture f;
    QQuickItem *root = nullptr;
    BreachRowItem *row = nullptr;
};

TEST_F(BreachRowTest, ValueLineAndSentenceFollowTheLimit)
{
    EXPECT_EQ(named("korvo-breach-row-limit")->property("text").toString(), u" \u25B2 80 °C"_s);
    QQuickItem *content = named("korvo-breach-row-content");
    ASSERT_NE(content, nullptr);
    // Accessible.name is an attached property, so QQmlProperty needs the item's QML context to
    // resolve the name Accessible.
    EXPECT_EQ(QQmlProperty(content, u"Accessible.name"_s, qmlContext(content)).read().toString(),
              u"Boiler 2 outlet, critical threshold breach, 88 °C above limit 80 °C, no alert rule"_s);

    // At the limit the arrow and the limit text give way to a dot and fixed words.
    row->setDirection(BreachDirection::at);
    EXPECT_EQ(row->limitLine(), u" \u00B7 at limit"_s);

    // Without a limit text, no limit on the line.
    row->resetLimitText();
    EXPECT_TRUE(row->limitText().isEmpty());
    EXPECT_FALSE(row->hasLimit());
    EXPECT_FALSE(named("korvo-breach-row-limit")->isVisible());
    EXPECT_EQ(row->semanticSentence(), u"Boiler 2 outlet, critical threshold breach, 88 °C, no alert rule"_s);
}

TEST_F(BreachRowTest, UndefinedOptionalInputsResetToAbsent)
{
    // Created before the QML, so warnings raised while the bindings are first evaluated are caught
    // as well.
    korvo::testing::WarningLog warnings;
    // missing is an empty object, so each lookup on it yields undefined. A property with a RESET
    // function is reset by undefined; without one QML would warn about the assignment. valueText
    // gets null instead, which has to end up as an empty text.
    QQuickItem *other = f.create(uR"(import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
BreachRow {
    readonly property var missing: ({})
    width: 400
    title: "Clearwell"
    valueText: missing.value === undefined ? null : "?"
    limitText: missing.limit
    limitValue: missing.limitValue
    breachIndex: missing.breachIndex
    trend: missing.trend
})"_s);
    ASSERT_NE(other, nullptr);
    auto *item = qobject_cast<BreachRowItem *>(other);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->limitText().isEmpty());
    EXPECT_TRUE(item->valueText().isEmpty());
    EXPECT_TRUE(std::isnan(item->limitValue()));
    EXPECT_EQ(item->breachIndex(), -1);
    EXPECT_TRUE(item->trend().isEmpty());
    EXPECT_FALSE(item->hasSparkline());
    EXPECT_TRUE(warnings.fromQml().isEmpty()) << warnings.fromQml().join(u'\n').toStdString();
}

TEST_F(BreachRowTest, SparklineUnderTheTextWhenNarrowBesideItFrom480)
{
    QQuickItem *narrow = named("korvo-breach-row-spark-narrow");
    QQuickItem *wide = named("korvo-breach-row-spark-wide");
    ASSERT_TRUE(narrow && wide);
    EXPECT_FALSE(row->wide());
    EXPECT_TRUE(narrow->isVisible());
    EXPECT_FALSE(wide->isVisible());
    EXPECT_EQ(narrow->x(), 32);
    EXPECT_EQ(narrow->height(), 32);
    auto *spark = qobject_cast<BreachSparklineItem *>(narrow);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->painter().color(), Fernlo::of(row)->colors().criticalText);
    EXPECT_EQ(spark->painter().limit(), 80);
    EXPECT_EQ(spark->painter().breachIndex(), 2);
    EXPECT_FALSE(spark->painter().lineColor().has_value());

    row->setWidth(480);
    EXPECT_TRUE(row->wide());
    EXPECT_FALSE(narrow->isVisible());
    EXPECT_TRUE(wide->isVisible());
    EXPECT_EQ(wide->width(), 96);

    // No limit value: no sparkline anywhere, however long the trend.
    row->resetLimitValue();
    // Both places are checked, the wide one at 480 and, after narrowing to 300, the narrow one,
    // since each is hidden at the other width anyway.
    EXPECT_FALSE(wide->isVisible());
    row->setWidth(300);
    EXPECT_FALSE(narrow->isVisible());
}

TEST_F(BreachRowTest, WarningLookAndTap)
{
    const FernloColors colors = Fernlo::of(row)->colors();
    auto *bar = qobject_cast<DashedEdgeBar *>(named("korvo-breach-row-bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->color(), colors.critical);
    EXPECT_EQ(row->backgroundColor(), colors.criticalTint);
    row->setWarning(true);
    EXPECT_EQ(bar->color(), colors.warning);
    EXPECT_EQ(row->severityTextColor(), colors.warningText);
    EXPECT_EQ(row->backgroundColor(), colors.surface);
    EXPECT_EQ(bar->height(), row->height());
    EXPECT_GE(row->height(), 44);

    f.click(row);
    EXPECT_EQ(root->property("taps").toInt(), 1);
    // The title's tooltip area does not swallow the tap.
    f.click(named("korvo-breach-row-title"));
    EXPECT_EQ(root->property("taps").toInt(), 2);
}

TEST_F(BreachRowTest, HighContrastThickensBorderAndBar)
{
    // The minimum height rises from 44 to 48 together with the thicker strokes; settle() comes
    // before the reads so that the sizes are the new ones.
    Fernlo::of(row)->setAppearance(AppearanceMode::highContrast);
    f.settle();
    EXPECT_EQ(named("korvo-breach-row-bar")->width(), 6);
    QQuickItem *border = named("korvo-breach-row-border");
    EXPECT_EQ(QQmlProperty(border, u"border.width"_s).read().toDouble(), 2);
    EXPECT_GE(row->height(), 48);
}

} // namespace
} // namespace korvo::ds

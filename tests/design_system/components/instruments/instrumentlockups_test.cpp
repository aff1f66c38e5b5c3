/*
 * Checks that the small QML building blocks of an instrument agree with the paint record they draw
 * from. One record is loaded together with its value, indicator, label and mapped-word items; a
 * reading is set on the record afterwards, and the items must follow it through their bindings and
 * take the widths the record measures. A second document checks the row that lines up its children
 * on a common baseline. There the layout has to be polished before positions are read.
 */
#include "design_system/components/instruments/instrumentbaselinerow.h"
#include "design_system/components/instruments/instrumentpaintitem.h"
#include "design_system/components/instruments/severityglyph.h"
#include "design_system/fonts/korvofonts.h"

#include "qml/qmlfixture.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QQmlProperty>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// A mapped reading keeps its number and unit here and only gains the word OVERHEATED. Every family
// but neutral gets the high direction with the outer flag, which gives the word HIHI for an
// unmapped alarm.
InstrumentReading lockupReading(InstrumentFamily family, bool mapped, const QString &label)
{
    return InstrumentReading(label, u"118.4"_s, std::nullopt, u" °C"_s, 118.4, family,
                             family == InstrumentFamily::neutral ? InstrumentDirection::none
                                                                 : InstrumentDirection::high,
                             true, mapped, mapped ? std::optional(u"OVERHEATED"_s) : std::nullopt, true, 0.0, 150.0,
                             {}, std::nullopt, false, false, false, u"110 °C"_s, true, {});
}

// The label's binding reads labelText before it calls fitLabel. A method call alone gives a QML
// binding nothing to watch, so without that read the text would not be fitted again when the label
// changes.
constexpr auto kLockupDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Item {
    width: 400; height: 200
    property alias record: record
    InstrumentPaint { id: record; objectName: "record" }
    InstrumentValueLockup { objectName: "value"; paint: record; fontSize: 24; lineHeightFactor: 1.1 }
    InstrumentIndicatorLockup { objectName: "indicator"; y: 60; paint: record }
    InstrumentLabelText { objectName: "label"; y: 90; paint: record; text: { record.labelText; return record.fitLabel(60) } }
    InstrumentMappedText { objectName: "mapped"; y: 120; paint: record; maxWidth: 40 }
}
)";

class InstrumentLockupsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerDesignSystemFonts(); }
    korvo::testing::QmlFixture f;
};

TEST_F(InstrumentLockupsTest, LockupsTakeTheWidthsThePaintMeasures)
{
    QQuickItem *root = f.create(QString::fromUtf8(kLockupDocument));
    ASSERT_TRUE(root);
    auto *record = f.find<InstrumentPaintItem>(root, u"record"_s);
    ASSERT_TRUE(record);
    // Set after the items exist, so the checks below also show that they follow a change and not
    // just their first state.
    record->setReading(lockupReading(InstrumentFamily::alarm, false, u"Reactor outlet temperature"_s));

    EXPECT_EQ(record->word(), u"HIHI"_s);
    EXPECT_EQ(record->semantics(), u"Reactor outlet temperature, 118.4 °C, high-high alarm, above 110 °C"_s);
    auto *value = f.find<QQuickItem>(root, u"value"_s);
    auto *indicator = f.find<QQuickItem>(root, u"indicator"_s);
    auto *label = f.find<QQuickItem>(root, u"label"_s);
    auto *mapped = f.find<QQuickItem>(root, u"mapped"_s);
    ASSERT_TRUE(value && indicator && label && mapped);
    // The value may differ by half a pixel from the measured width, while the indicator must match
    // it almost exactly.
    EXPECT_NEAR(value->implicitWidth(), record->valueLockupWidth(24, 1.1), 0.5);
    EXPECT_NEAR(indicator->implicitWidth(), record->indicatorWidth(true), 1e-9);
    auto *glyph = indicator->findChild<SeverityGlyphItem *>();
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->family(), InstrumentFamily::alarm);
    EXPECT_EQ(glyph->resolvedColor(), record->wordColor());
    // The glyph's bottom sits on the word's baseline.
    EXPECT_NEAR(glyph->y() + glyph->height(), QQmlProperty::read(indicator, u"baselineOffset"_s).toDouble(), 1e-9);
    // The label is far wider than 60 px, so it must end up shortened, and by the same rule the
    // record applies when asked directly.
    const QString fitted = QQmlProperty::read(label, u"text"_s).toString();
    EXPECT_TRUE(fitted.contains(u"…"_s)) << fitted.toStdString();
    EXPECT_EQ(fitted, record->fitLabel(60));

    // The same record switches to a mapped state, and the items already on screen have to take it
    // over.
    record->setReading(lockupReading(InstrumentFamily::alarm, true, u"Reactor"_s));
    EXPECT_EQ(record->mappedTextValue(), u"OVERHEATED"_s);
    EXPECT_LE(mapped->width(), 40.0);
    EXPECT_EQ(QQmlProperty::read(mapped, u"fit"_s).toMap().value(u"maxWidth"_s).toDouble(), 40.0);
    // The fit follows the reading: the mapped word's size and colour.
    const QVariantMap fit = QQmlProperty::read(mapped, u"fit"_s).toMap();
    // Asks the record for the same 40 px the item was given, so both results must agree in font
    // and colour. The fonts are compared by their text form.
    const QVariantMap expectedFit = record->fitMappedWord(40);
    EXPECT_EQ(fit.value(u"font"_s).value<QFont>().toString(), expectedFit.value(u"font"_s).value<QFont>().toString());
    EXPECT_EQ(fit.value(u"color"_s).value<QColor>(), expectedFit.value(u"color"_s).value<QColor>());
    EXPECT_FALSE(record->word().size());  // a mapped state has a glyph but no word
    EXPECT_TRUE(record->hasGlyph());
}

} // namespace

namespace {

// The two font sizes give two different baselines to bring together, and the 50 px width is too
// small for both texts. The hidden child must not count.
constexpr auto kBaselineRowDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Item {
    width: 100; height: 100
    InstrumentBaselineRow {
        objectName: "row"
        width: 50
        Text { objectName: "big"; text: "118"; font.pixelSize: 32 }
        Text { objectName: "small"; text: "bar"; font.pixelSize: 12 }
        Text { objectName: "hidden"; text: "x"; visible: false }
    }
}
)";

TEST_F(InstrumentLockupsTest, BaselineRowAlignsChildrenAndOverflowsToTheRight)
{
    QQuickItem *root = f.create(QString::fromUtf8(kBaselineRowDocument));
    ASSERT_TRUE(root);
    auto *row = f.find<InstrumentBaselineRow>(root, u"row"_s);
    auto *big = f.find<QQuickItem>(root, u"big"_s);
    auto *small = f.find<QQuickItem>(root, u"small"_s);
    ASSERT_TRUE(row && big && small);
    // Settles first so that the texts have their final sizes, then forces the row's own polish, so
    // that children and implicit size are up to date when they are read.
    korvo::testing::settleUntilQuiet();
    row->polish();
    row->ensurePolished();
    EXPECT_DOUBLE_EQ(big->y() + big->baselineOffset(), small->y() + small->baselineOffset());
    // The largest baseline offset sets the row's baseline, here that of the 32 px text; the small
    // text moves down to meet it.
    EXPECT_DOUBLE_EQ(row->rowBaseline(), big->baselineOffset());
    // Children stand edge to edge without a gap, and the hidden one adds nothing to the width.
    EXPECT_DOUBLE_EQ(small->x(), big->width());
    EXPECT_DOUBLE_EQ(row->implicitWidth(), big->width() + small->width());
    EXPECT_GT(row->implicitWidth(), row->width());  // the row runs past its 50 px box
    // The height is the largest part above the baseline plus the largest part below it. If the big
    // text had its baseline at 30 of 38 px and the small one at 12 of 15, that would be 30 +
    // max(8, 3) = 38.
    EXPECT_DOUBLE_EQ(row->implicitHeight(),
                     std::max(big->baselineOffset(), small->baselineOffset()) +
                         std::max(big->height() - big->baselineOffset(), small->height() - small->baselineOffset()));
}

} // namespace

/*
 * Tests a painter that measures text from an ambient font, a bold-text flag, a style font and an
 * optional line limit. A test creates the painter, may set a line height, lays it out with or
 * without a width, and only then reads its size and line count. The later tests hold these numbers
 * against real QML Text elements, so that measuring and showing agree.
 */
#include "qml/qmlfixture.h"

#include "design_system/components/status/paintedtextpainter.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// Family and pixel size are both fixed, so the results don't depend on the application's default
// font.
QFont ambient()
{
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(20);
    return font;
}

// No width is passed to the layout, so this is the natural width of the text on one line.
double measure(const TextEnvironment &env, const QFont &style, const QString &text)
{
    auto painter = paintedTextPainter(env, style, text);
    painter->layout();
    return painter->width();
}

TEST(PaintedTextPainter, FillsWhatTheStyleLeavesUnsetFromTheAmbientFont)
{
    TextEnvironment env{ambient(), false};
    QFont style; // sets nothing: family and size come from around it
    // QFont remembers which properties were set. Setting only the weight must not make the default
    // family and size count as chosen by the style.
    style.setWeight(QFont::Normal);
    auto painter = paintedTextPainter(env, style, u"Connection delayed"_s);
    EXPECT_EQ(painter->font().family(), u"DejaVu Sans"_s);
    EXPECT_EQ(painter->font().pixelSize(), 20);

    QFont own(u"DejaVu Sans"_s);
    own.setPixelSize(10); // a style that sets its size keeps it
    EXPECT_EQ(paintedTextPainter(env, own, u"x"_s)->font().pixelSize(), 10);
}

TEST(PaintedTextPainter, ThePlatformsBoldTextRequestMeasuresTheBoldText)
{
    const QString text = u"Acknowledge all alarms"_s;
    TextEnvironment plain{ambient(), false};
    TextEnvironment bold{ambient(), true};
    QFont boldStyle = ambient();
    boldStyle.setWeight(QFont::Bold);
    // The flag must lead to the same font as an explicit bold style, so the widths match exactly.
    EXPECT_DOUBLE_EQ(measure(bold, QFont(), text), measure(plain, boldStyle, text));
    // Guards the check above: if bold were no wider than normal, ignoring the flag would pass it
    // too.
    EXPECT_GT(measure(bold, QFont(), text), measure(plain, QFont(), text));
}

TEST(PaintedTextPainter, WrapsWithinAWidthAndReportsAnExceededLineLimit)
{
    TextEnvironment env{ambient(), false};
    const QString text = u"one two three four five six seven"_s;
    auto natural = paintedTextPainter(env, QFont(), text);
    // This unwrapped width is the yardstick for the limits below.
    natural->layout();
    EXPECT_EQ(natural->lineCount(), 1);

    auto limited = paintedTextPainter(env, QFont(), text, 1);
    // A third of the width can't hold the text, and only one line is allowed. The overflow is
    // reported while the line count stays at the limit.
    limited->layout(natural->width() / 3);
    EXPECT_TRUE(limited->didExceedMaxLines());
    EXPECT_LE(limited->width(), natural->width() / 3);
    EXPECT_EQ(limited->lineCount(), 1);

    auto twoLines = paintedTextPainter(env, QFont(), text, 5);
    // Lines break between words, so an exact half might need a third line. The extra 20 pixels
    // leave room for the uneven split, and two lines stay well under the limit of 5.
    twoLines->layout(natural->width() / 2 + 20);
    EXPECT_FALSE(twoLines->didExceedMaxLines());
    EXPECT_EQ(twoLines->lineCount(), 2);
    EXPECT_NEAR(twoLines->height(), 2 * natural->height(), 1.0);
}

TEST(PaintedTextPainter, MeasuresWhatATextElementInTheSamePlaceShows)
{
    korvo::testing::QmlFixture f;
    QQuickItem *root = f.create(uR"(
import QtQuick
import QtQuick.Controls.Basic
Control {
    font.pixelSize: 17
    font.family: "DejaVu Sans"
    contentItem: Item {
        Text { objectName: "probe"; text: "Live · 12s ago"; font: parent.parent.font }
        Item { objectName: "context" }
    }
}
)"_s);
    auto *probe = root->findChild<QQuickItem *>(u"probe"_s);
    auto *context = root->findChild<QQuickItem *>(u"context"_s);
    ASSERT_TRUE(probe && context);
    // The context item has no font of its own; the 17 pixels come from the Control around it.
    const TextEnvironment env = textEnvironmentOf(context);
    EXPECT_EQ(env.ambientFont.pixelSize(), 17);
    // This overload takes the item and finds the ambient font itself. The empty style leaves
    // family and size to the surroundings, which is also what the probe's font binding shows.
    auto painter = paintedTextPainter(context, QFont(), u"Live · 12s ago"_s);
    painter->layout();
    EXPECT_NEAR(painter->width(), probe->implicitWidth(), 0.5);
    EXPECT_NEAR(painter->height(), probe->implicitHeight(), 0.5);
}

} // namespace

namespace {

// A fixed line box and the baseline, against Text elements with and without
// lineHeight, wrapped to two lines and elided.
TEST(PaintedTextPainter, LineBoxAndBaselineMatchATextElement)
{
    korvo::testing::QmlFixture f;
    QQuickItem *root = f.create(uR"(
import QtQuick
Item {
    Text { objectName: "plain"; width: 90; text: "Boiler feed pump discharge pressure"
           font.family: "DejaVu Sans"; font.pixelSize: 13; wrapMode: Text.Wrap
           maximumLineCount: 2; elide: Text.ElideRight }
    Text { objectName: "boxed"; width: 90; text: "Boiler feed pump discharge pressure"
           font.family: "DejaVu Sans"; font.pixelSize: 13; wrapMode: Text.Wrap
           maximumLineCount: 2; elide: Text.ElideRight
           lineHeightMode: Text.FixedHeight; lineHeight: 13 * 1.15 }
    Text { objectName: "single"; width: 90; text: "Boiler"
           font.family: "DejaVu Sans"; font.pixelSize: 13; wrapMode: Text.Wrap
           lineHeightMode: Text.FixedHeight; lineHeight: 13 * 1.15 }
}
)"_s);
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(13);
    const TextEnvironment env{font, false};
    // The first pass uses the font's natural line height, the second a fixed 13 * 1.15 = 14.95
    // pixels per line.
    for (const bool boxed : {false, true}) {
        SCOPED_TRACE(boxed);
        auto *probe = root->findChild<QQuickItem *>(boxed ? u"boxed"_s : u"plain"_s);
        ASSERT_TRUE(probe);
        // The limit of 2 and the width of 90 repeat the Text elements' settings, so both sides cut
        // the same text at the same place.
        auto painter = paintedTextPainter(env, font, u"Boiler feed pump discharge pressure"_s, 2);
        if (boxed)
            painter->setLineHeight(13 * 1.15);
        painter->layout(90);
        EXPECT_EQ(painter->lineCount(), 2);
        EXPECT_TRUE(painter->didExceedMaxLines());
        EXPECT_NEAR(painter->height(), probe->implicitHeight(), 0.5);
        EXPECT_NEAR(painter->firstBaseline(), probe->baselineOffset(), 0.5);
    }
    // One word never reaches the limit of 2, so it doesn't matter that the matching Text sets
    // none. This checks the height of a lone fixed line.
    auto single = paintedTextPainter(env, font, u"Boiler"_s, 2);
    single->setLineHeight(13 * 1.15);
    single->layout(90);
    EXPECT_NEAR(single->height(), root->findChild<QQuickItem *>(u"single"_s)->implicitHeight(), 0.5);
}

} // namespace

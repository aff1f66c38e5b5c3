/*
 * Checks how an instrument tile lays out and paints a reading for a given form and size. The tests
 * load a tile from QML, set its reading, form and size, and read the outcome from the painted
 * face: the fit it chose, its rung and its list of pieces, which are either texts or glyphs. One
 * test also paints the face into an image and compares the inked pixels with the text layer. The
 * layout is read directly after each property write, so the order of writes and reads matters,
 * while no event loop is needed.
 */
#include "design_system/components/instruments/instrumenttileitem.h"
#include "design_system/fonts/korvofonts.h"

#include "qml/qmlfixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// The root is larger than every size the tests give the tile, so the tile always stays within it.
constexpr auto kTileDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Item {
    width: 400; height: 400
    InstrumentTile { objectName: "tile"; width: 240; height: 160 }
}
)";

InstrumentReading tileTestReading(InstrumentFamily family, const QString &limit, bool mapped = false)
{
    // An empty string, which callers write as {}, stands for a reading without a limit text.
    const auto limitText = limit.isEmpty() ? std::nullopt : std::optional(limit);
    const QList<InstrumentSegment> segments{
        {GaugeBand{0, 80, QColor(u"green"_s)}, InstrumentFamily::neutral},
        {GaugeBand{80, 100, QColor(u"red"_s)}, InstrumentFamily::alarm},
    };
    return InstrumentReading(u"Boiler feed pressure"_s, u"92.4"_s, std::nullopt, u" bar"_s, 92.4, family,
                             family == InstrumentFamily::neutral ? InstrumentDirection::none
                                                                 : InstrumentDirection::high,
                             false, mapped, mapped ? std::optional(u"Tripped"_s) : std::nullopt, true, 0.0, 100.0,
                             segments, 1, false, false, false, limitText, false, {});
}

class InstrumentTileTest : public ::testing::Test {
protected:
    // Needed before the first tile is measured, since the tests judge fits, rows and ink that
    // depend on the font.
    static void SetUpTestSuite() { registerDesignSystemFonts(); }

    // The document's tile and its painted face; all null when either is
    // missing.
    struct CreatedTile {
        QQuickItem *root = nullptr;
        QQuickItem *tile = nullptr;
        InstrumentTileItem *face = nullptr;
    };
    // Returns either a complete set or nothing but nulls, so a test that asserts the face knows
    // that root and tile are valid too.
    CreatedTile createTile(const char *document = kTileDocument)
    {
        CreatedTile created;
        created.root = f.create(QString::fromUtf8(document));
        if (!created.root)
            return {};
        created.tile = f.find<QQuickItem>(created.root, u"tile"_s);
        if (created.tile)
            created.face = created.tile->property("face").value<InstrumentTileItem *>();
        return created.face ? created : CreatedTile{};
    }

    korvo::testing::QmlFixture f;
};

// Tiles of a few sizes: the rung follows the height, the band and the mark
// labels sit where the layout put them, and the painted texts land inside.
TEST_F(InstrumentTileTest, RendersEachRungWithItsBand)
{
    const auto [root, tile, face] = createTile();
    ASSERT_TRUE(face);
    auto *band = f.find<QQuickItem>(root, u"tileBand"_s);
    auto *marks = f.find<QQuickItem>(root, u"tileMarks"_s);
    ASSERT_TRUE(band && marks);

    // Each row gives the rung expected for a form at a height. The last one shows that height
    // overrides form: a comfortable tile only 6 high falls to the bare value. Marks need more room
    // than the band, so at 64 and 40 the band stays while the marks go.
    const struct {
        double width, height;
        InstrumentForm form;
        InstrumentRung rung;
        bool band, marks;
    } cases[] = {
        {240, 160, InstrumentForm::comfortable, InstrumentRung::comfortable, true, true},
        {200, 110, InstrumentForm::phone, InstrumentRung::phone, true, true},
        {200, 64, InstrumentForm::stacked, InstrumentRung::stacked, true, false},
        {200, 40, InstrumentForm::ledger, InstrumentRung::ledger, true, false},
        {200, 6, InstrumentForm::comfortable, InstrumentRung::valueOnly, false, false},
    };
    // All three readings pass through the same tile, so each of the 15 combinations also starts
    // from the layout the previous one left behind.
    for (const InstrumentReading &reading :
         {tileTestReading(InstrumentFamily::alarm, u"HIHI"_s), tileTestReading(InstrumentFamily::neutral, {}),
          tileTestReading(InstrumentFamily::alarm, {}, true)}) {
        tile->setProperty("reading", QVariant::fromValue(reading));
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " mapped " << reading.mapped());
            tile->setProperty("form", static_cast<int>(c.form));
            tile->setSize({c.width, c.height});
            EXPECT_EQ(face->rung(), static_cast<int>(c.rung));
            EXPECT_EQ(band->isVisible(), c.band);
            EXPECT_EQ(face->hasMarks(), c.marks);
            // A row that places no label is hidden.
            EXPECT_EQ(marks->isVisible(), c.marks && marks->property("placedCount").toInt() > 0);
            if (c.band) {
                EXPECT_EQ(band->position(), face->bandRect().topLeft());
                EXPECT_EQ(band->width(), face->bandRect().width());
                EXPECT_LE(face->bandRect().bottom(), c.height);
            }
            ASSERT_FALSE(face->pieces().isEmpty());
            // The image keeps the height of the tallest case. A lower tile may therefore ink
            // pixels below itself, which count as inked but not as outside, because that count
            // looks only within the tile's box.
            QImage image(QSize(int(c.width), 160), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            face->paint(&painter);
            // Painting has to be finished before the pixels are read back.
            painter.end();
            // The text layer covers every inked pixel inside the tile, so it
            // cuts off nothing a tile-sized layer would show.
            const QRect ink = face->inkBox();
            // Rounded up, so that a pixel only partly covered by a fractional size still belongs
            // to the tile.
            const QRect tileBox(0, 0, int(std::ceil(c.width)), int(std::ceil(c.height)));
            ASSERT_TRUE(face->textItem());
            EXPECT_TRUE(face->textItem()->isVisible());
            EXPECT_EQ(face->textItem()->position(), QPointF(ink.topLeft()));
            EXPECT_EQ(face->textItem()->size(), QSizeF(ink.size()));
            int inked = 0;
            int outside = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    // Any alpha above zero counts, so the faint edge pixels of smoothed text have
                    // to lie inside the text layer as well.
                    const bool on = qAlpha(image.pixel(x, y)) > 0;
                    inked += on;
                    outside += on && tileBox.contains(x, y) && !ink.contains(x, y);
                }
            // Guards the next check, which an empty picture would pass without proving anything.
            EXPECT_GT(inked, 20);
            EXPECT_EQ(outside, 0);
        }
    }
}

// The tile repaints only for new inputs or a new size; the band's own items
// carry a glide.
TEST_F(InstrumentTileTest, PiecesFollowTheFit)
{
    const auto [root, tile, face] = createTile();
    ASSERT_TRUE(face);
    tile->setProperty("reading", QVariant::fromValue(tileTestReading(InstrumentFamily::alarm, u"HIHI"_s)));
    tile->setProperty("form", static_cast<int>(InstrumentForm::ledger));
    tile->setSize({260, 40});
    // The fit is optional, so it is asserted before each dereference.
    ASSERT_TRUE(face->fit());
    const InstrumentTileFit &fit = *face->fit();
    ASSERT_EQ(fit.rung, InstrumentRung::ledger);
    QStringList texts;
    bool glyph = false;
    for (const auto &piece : face->pieces()) {
        glyph = glyph || piece.glyph;
        // Glyph pieces are kept out of the list, so the lookups below match painted text only.
        if (!piece.glyph)
            texts.append(piece.text);
        EXPECT_GE(piece.origin.x(), 0);
    }
    EXPECT_TRUE(glyph);
    EXPECT_TRUE(texts.contains(u"92.4"_s));
    // The list compares whole entries, so a piece reading "HIHI" would not pass for the word "HI".
    EXPECT_EQ(texts.contains(u"HI"_s), fit.showWord);
    EXPECT_TRUE(fit.showWord);
    // The fit's claim has to match the paint: the label counts as shown exactly when the fit holds
    // a label text and that same text is among the pieces.
    EXPECT_EQ(fit.labelShown, fit.labelText && texts.contains(*fit.labelText));

    // Under a title bar a phone tile has no label row.
    tile->setProperty("form", static_cast<int>(InstrumentForm::phone));
    tile->setProperty("titleBarShown", true);
    // At 260 by 200 there is plenty of height, so the row is missing because of the title bar and
    // not for want of space.
    tile->setSize({260, 200});
    ASSERT_TRUE(face->fit());
    EXPECT_FALSE(face->fit()->labelRow);
}

// A state tile from data that stopped arriving ("Running" of a pump, "Off" of
// a dosing pump) carries the STALE mark a number tile carries, in every form
// that has room for it; fresh, it carries none.
TEST_F(InstrumentTileTest, AStaleStateWordIsMarkedLikeAStaleNumber)
{
    const auto [root, tile, face] = createTile();
    ASSERT_TRUE(face);
    // Builds a reading without unit, limits or segments. For a mapped reading the state serves
    // both as the value text and as the mapped text, and its lit flag follows the mapping.
    const auto reading = [](const QString &state, InstrumentFamily family, bool mapped, bool stale) {
        return InstrumentReading(u"Dosing pump"_s, state, std::nullopt, std::nullopt, 1, family,
                                 InstrumentDirection::none, false, mapped,
                                 mapped ? std::optional(state) : std::nullopt, mapped, std::nullopt, std::nullopt, {},
                                 std::nullopt, false, stale, false, std::nullopt, false, {});
    };
    // Collects the pieces anew on each call, so it reflects the last property write and has to be
    // called after it.
    const auto texts = [&] {
        QStringList out;
        for (const auto &piece : face->pieces()) {
            if (!piece.glyph)
                out.append(piece.text);
        }
        return out;
    };
    const struct {
        InstrumentForm form;
        QSize size;
    } forms[] = {{InstrumentForm::comfortable, {240, 160}}, {InstrumentForm::ledger, {260, 40}},
                 {InstrumentForm::phone, {240, 160}}};
    for (const auto &form : forms) {
        SCOPED_TRACE(static_cast<int>(form.form));
        tile->setProperty("form", static_cast<int>(form.form));
        tile->setSize(form.size);
        // The stale number comes first as the yardstick: unless it shows the mark in this form and
        // size, there is nothing for the state words to match.
        tile->setProperty("reading", QVariant::fromValue(reading(u"12.5"_s, InstrumentFamily::neutral, false, true)));
        ASSERT_TRUE(face->fit());
        EXPECT_TRUE(texts().contains(u"STALE"_s)) << "a stale number: " << texts().join(u'|').toStdString();
        // One neutral and one alarm state, so the mark cannot depend on how serious the state is.
        for (const auto &[state, family] : {std::pair{u"Off"_s, InstrumentFamily::neutral},
                                            std::pair{u"Tripped"_s, InstrumentFamily::alarm}}) {
            tile->setProperty("reading", QVariant::fromValue(reading(state, family, true, true)));
            ASSERT_TRUE(face->fit());
            // The mark may not push out the state word; both have to be there together.
            EXPECT_TRUE(face->fit()->showWord) << state.toStdString();
            EXPECT_TRUE(texts().contains(u"STALE"_s)) << state.toStdString() << ": " << texts().join(u'|').toStdString();
            for (const auto &piece : face->pieces()) {
                // Checks where pieces start, not where they end: each origin lies between the
                // tile's left and right edges.
                EXPECT_GE(piece.origin.x(), 0);
                EXPECT_LE(piece.origin.x(), form.size.width()) << piece.text.toStdString();
            }
            // Only the stale flag differs from the reading before, so the missing mark shows that
            // it follows that flag alone.
            tile->setProperty("reading", QVariant::fromValue(reading(state, family, true, false)));
            ASSERT_TRUE(face->fit());
            EXPECT_FALSE(texts().contains(u"STALE"_s)) << state.toStdString() << " fresh";
        }
    }
}

// A value too wide for its row never pushes the glyph past it, where the
// clip hides it: in the value row the glyph stands before the value, in
// every form, and it always starts inside the tile.
TEST_F(InstrumentTileTest, TheGlyphStaysBeforeAValueTooWideForItsRow)
{
    const auto [root, tile, face] = createTile();
    ASSERT_TRUE(face);
    tile->setProperty("reading", QVariant::fromValue(tileTestReading(InstrumentFamily::alarm, u"HIHI"_s)));
    const struct {
        InstrumentForm form;
        double height;
        bool titleBar;
    } cases[] = {
        {InstrumentForm::comfortable, 160, false}, {InstrumentForm::phone, 110, true},
        {InstrumentForm::stacked, 64, true},       {InstrumentForm::phone, 110, false},
        {InstrumentForm::ledger, 40, false},       {InstrumentForm::comfortable, 6, false},
    };
    for (const auto &c : cases) {
        // At 70 the value is required not to fit in any of the six cases; at 240 the fit is left
        // open, and the order is checked only if the value overflows.
        for (const double width : {240.0, 70.0}) {
            SCOPED_TRACE(testing::Message() << int(c.form) << " " << c.height << " title bar " << c.titleBar
                                            << " width " << width);
            tile->setProperty("form", static_cast<int>(c.form));
            tile->setProperty("titleBarShown", c.titleBar);
            tile->setSize({width, c.height});
            ASSERT_TRUE(face->fit());
            const InstrumentTileItem::Piece *glyph = nullptr;
            const InstrumentTileItem::Piece *value = nullptr;
            for (const auto &piece : face->pieces()) {
                if (piece.glyph)
                    glyph = &piece;
                else if (piece.text == u"92.4"_s)
                    value = &piece;
            }
            ASSERT_TRUE(glyph && value);
            EXPECT_LT(glyph->origin.x(), width);
            // A text's origin lies on its baseline but a glyph's does not, so the glyph's own
            // baseline is added first. A glyph at y 10 with a baseline of 12 shares the row of a
            // value at y 22. Half a pixel absorbs rounding.
            const bool sameRow = std::abs(glyph->origin.y() + glyph->glyphData.baseline - value->origin.y()) < 0.5;
            if (width < 100) {
                EXPECT_FALSE(face->fit()->valueFits);
            }
            // A glyph in another row, or beside a value that fits, may stand on either side, so
            // the order is checked only for the overflowing case.
            if (sameRow && !face->fit()->valueFits) {
                EXPECT_LT(glyph->origin.x(), value->origin.x());
            }
        }
    }
}

} // namespace

namespace {

// An alarm tile lays its band on the critical tint; the full label is
// offered on hover only where the layout hides it.
TEST_F(InstrumentTileTest, TintAndHiddenLabel)
{
    const auto [root, tile, face] = createTile();
    ASSERT_TRUE(face);
    tile->setProperty("reading", QVariant::fromValue(tileTestReading(InstrumentFamily::neutral, {})));
    EXPECT_EQ(face->tint().alpha(), 0);
    tile->setProperty("reading", QVariant::fromValue(tileTestReading(InstrumentFamily::alarm, u"HIHI"_s)));
    // The tint is either opaque or absent. Which one is expected is read from the tile's own
    // effects, so the check holds whether or not the theme fills critical surfaces.
    EXPECT_EQ(face->tint().alpha(), face->effects().criticalEmphasis.fill ? 255 : 0);

    tile->setProperty("form", static_cast<int>(InstrumentForm::phone));
    tile->setSize({260, 120});
    ASSERT_TRUE(face->fit());
    // The label has to be visible first, so that an empty hidden label really means nothing is
    // held back.
    ASSERT_TRUE(face->fit()->labelShown);
    EXPECT_TRUE(face->hiddenLabel().isEmpty());
    // At a height of 6 only the value remains, so the label, in full, has to turn up as the hidden
    // one.
    tile->setSize({200, 6});
    ASSERT_EQ(face->rung(), static_cast<int>(InstrumentRung::valueOnly));
    EXPECT_EQ(face->hiddenLabel(), u"Boiler feed pressure"_s);
}

} // namespace

namespace {

// The document leaves the tile's titleBarShown unset, so whatever the tile reports has to come
// from the surrounding scope.
constexpr auto kTitledTileDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Item {
    width: 400; height: 400
    PanelTitleBarScope {
        objectName: "scope"
        width: 260; height: 200
        form: PanelTitleBarForm.PanelTitleBarForm.dense
        InstrumentTile { objectName: "tile"; width: 260; height: 120; form: InstrumentForm.InstrumentForm.phone }
    }
}
)";

// Under a frame that shows a title bar the tile has no label row; when the
// bar goes, the label comes back.
TEST_F(InstrumentTileTest, FollowsTheFramesTitleBar)
{
    const auto [root, tile, face] = createTile(kTitledTileDocument);
    ASSERT_TRUE(face);
    auto *scope = f.find<QQuickItem>(root, u"scope"_s);
    ASSERT_TRUE(scope);
    tile->setProperty("reading", QVariant::fromValue(tileTestReading(InstrumentFamily::alarm, u"HIHI"_s)));
    ASSERT_TRUE(face->fit());
    EXPECT_TRUE(face->titleBarShown());
    EXPECT_FALSE(face->fit()->labelRow);
    // Only the scope changes here, not the tile's reading, form or size, so the new layout has to
    // be set off by the scope itself.
    scope->setProperty("form", 0); // none
    ASSERT_TRUE(face->fit());
    EXPECT_FALSE(face->titleBarShown());
    EXPECT_TRUE(face->fit()->labelRow);
}

} // namespace

namespace {

// A live push changes the value: the value is shaped anew, the texts that
// stay (label, unit, word) keep the glyphs shaped before.
TEST_F(InstrumentTileTest, APushReshapesOnlyTheTextsThatChanged)
{
    const auto [root, tile, face] = createTile();
    ASSERT_TRUE(face);
    // Only the value differs between two readings built here, and its number is parsed from the
    // text; label, unit and family stay the same.
    const auto reading = [](const QString &value) {
        return InstrumentReading(u"Boiler feed pressure"_s, value, std::nullopt, u" bar"_s, value.toDouble(),
                                 InstrumentFamily::neutral, InstrumentDirection::none, false, false, std::nullopt,
                                 true, 0.0, 100.0, {}, 1, false, false, false, std::nullopt, false, {});
    };
    // Where each text's shaped glyph positions live.
    const auto shaped = [&] {
        // Maps each shown text to the address of its glyph positions. QList copies share their
        // data, so an unchanged address means the shaped run was kept, while shaping again would
        // allocate another array. The addresses are only compared, never read through.
        QHash<QString, const QPointF *> at;
        for (const auto &piece : face->pieces()) {
            if (!piece.glyph && !piece.runs.isEmpty())
                at.insert(piece.shown, piece.runs.front().positions().constData());
        }
        return at;
    };
    tile->setProperty("reading", QVariant::fromValue(reading(u"92.4"_s)));
    const QHash<QString, const QPointF *> first = shaped();
    ASSERT_TRUE(first.contains(u"92.4"_s));
    // At least one text besides the value is needed, or the loop below would compare nothing.
    ASSERT_GE(first.size(), 2);
    tile->setProperty("reading", QVariant::fromValue(reading(u"93.1"_s)));
    const QHash<QString, const QPointF *> second = shaped();
    ASSERT_TRUE(second.contains(u"93.1"_s));
    EXPECT_EQ(second.size(), first.size());
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        // The old value has no counterpart after the push, so it is left out; every other text
        // must still be there at the same address.
        if (it.key() != u"92.4"_s) {
            ASSERT_TRUE(second.contains(it.key())) << it.key().toStdString();
            EXPECT_EQ(second.value(it.key()), it.value()) << it.key().toStdString() << " was shaped again";
        }
    }
    EXPECT_NE(second.value(u"93.1"_s), first.value(u"92.4"_s));
}

} // namespace

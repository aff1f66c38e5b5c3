#pragma once

// How an instrument bank fits its box: one ledger row per reading (label at
// the left; indicator, value and unit, or the mapped state word, at the
// right), a thin band under each row while there is room. When the rows do
// not fit, the bank first tightens the value line (only when no value text
// has a lower-case letter), then drops the bands, then scrolls. Pure
// functions of the paint record's measurements.

#include "design_system/components/instruments/instrumentenums.h"
#include "design_system/components/instruments/instrumentpaint.h"
#include "design_system/components/instruments/instrumentreading.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace korvo::ds {

// The fit of one row at one line height.
struct InstrumentBankRow {
    // Style 6 in the reading's value colour at the chosen line height.
    InstrumentTextStyle valueStyle;
    // Present only for a mapped reading.
    std::optional<instrumentdetail::MappedFit> mappedFit;
    bool labelShown = false;
    // 0 when the label is not shown.
    double labelWidth = 0;
    bool showWord = false;
    // The indicator and lockup fit the width.
    bool fits = false;
    // Width of the value lockup (value, gap, unit slot) or of the mapped word.
    double lockupWidth = 0;
    // A mapped word coloured for a state fill that the bank does not paint,
    // unreadable on the card: the colour its glyph, word and label take instead.
    std::optional<QColor> mappedInk;
};

// What the bank chose for its height.
struct InstrumentBankFit {
    bool bands = true;
    double lineHeight = 1.1;
    // The tallest row's text, and a row box: the text pitch plus 4 with bands.
    double textPitch = 0;
    double pitch = 0;
    // The rows do not fit: no bands, and the column scrolls.
    bool scrolls = false;
    // Kept above and below the rows.
    double space = 0;
    // Height of the column with its space: the whole height when it fits.
    double contentHeight = 0;
    QList<InstrumentBankRow> rows;
};

// One layout pass of a bank: the readings in row order, the width inside the
// bank's side insets and the height (infinite: unbounded).
class InstrumentBankResolver {
public:
    InstrumentBankResolver(InstrumentPaintContext context, QList<InstrumentReading> readings, double width,
                           double height);

    // Bands and line height by the height, rows fitted at that line height.
    [[nodiscard]] InstrumentBankFit resolve() const;
    // The tallest row of text at a line height; 0 without rows.
    [[nodiscard]] double textPitchAt(double lineHeight) const;
    [[nodiscard]] InstrumentBankRow rowOf(qsizetype index, double lineHeight) const;
    // The line heights to try: 1.1, and 1.0 when no value text has a
    // lower-case letter.
    [[nodiscard]] QList<double> lineHeights() const;

    [[nodiscard]] const QList<instrumentdetail::Paint> &paints() const { return m_paints; }
    [[nodiscard]] double width() const { return m_width; }

    // Side inset of the rows, and the band under each row.
    static constexpr double kInset = 8;
    static constexpr double kBandHeight = 4;

private:
    [[nodiscard]] InstrumentTextStyle valueStyleOf(const instrumentdetail::Paint &paint, double lineHeight) const;

    InstrumentPaintContext m_context;
    QList<instrumentdetail::Paint> m_paints;
    QList<std::optional<instrumentdetail::MappedFit>> m_mappedFits;
    double m_width;
    double m_height;
};

// One text or glyph of the bank; `origin` is the baseline start of a text,
// the top left of a glyph. A text wider than maxWidth is cut with "…".
struct InstrumentBankPiece {
    QString text;
    InstrumentTextStyle style;
    QPointF origin;
    double maxWidth = 0;
    bool glyph = false;
    instrumentdetail::GlyphPlacement glyphData;
};

// A hover tip: the full label (or mapped word) over where it may be cut or
// is hidden.
struct InstrumentBankTip {
    QRectF rect;
    QString text;
};

// The bank laid out in a box `width` wide (the rows inset by 8 on both
// sides) with `height` (infinite: unbounded): the choices, every text and
// glyph placed, the bands' boxes and the hover tips, top to bottom.
struct InstrumentBankLayout {
    InstrumentBankFit fit;
    QList<InstrumentBankPiece> pieces;
    QList<QRectF> bandRects;
    QList<InstrumentBankTip> tips;
};
[[nodiscard]] InstrumentBankLayout layoutInstrumentBank(const InstrumentPaintContext &context,
                                                        const QList<InstrumentReading> &readings, double width,
                                                        double height);

// The bank's spoken summary: the title and every reading's summary, the
// non-empty parts joined by "; ".
[[nodiscard]] QString instrumentBankSemanticsOf(const QString &title, const QList<InstrumentReading> &readings);

} // namespace korvo::ds

#pragma once

// How an instrument tile fits the space it is given. A tile starts at the
// rung named after its form and walks down a ladder of ever sparser layouts,
// taking the first whose content fits the height; within a rung it tries
// decreasing paddings and value sizes. Widths never change the rung: they
// decide whether the label and the indicator word are shown and whether the
// value row must overflow. Pure functions of the paint record's measurements.

#include "design_system/components/instruments/instrumentenums.h"
#include "design_system/components/instruments/instrumentpaint.h"
#include "design_system/components/instruments/instrumentreading.h"
#include "design_system/tokens/emphasisspec.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::ds {

// The tile's layouts, densest first.
enum class InstrumentRung { comfortable, phone, stacked, ledger, ledgerBare, valueOnly };

// The form whose paint a rung draws with: ledger for the three ledger rungs.
[[nodiscard]] InstrumentForm instrumentRungForm(InstrumentRung rung);
// The rungs from the one named after `form` to valueOnly.
[[nodiscard]] QList<InstrumentRung> instrumentRungLadderFrom(InstrumentForm form);

// Where the glyph and limit word stand.
enum class InstrumentIndicatorSlot { beforeValue, labelRow, valueRowEnd };

// What the panel frame must do for an instrument. QML reads an absent
// emphasis as an empty one and an absent surface as an invalid colour, the
// way PanelChrome takes them.
struct InstrumentChromeSpec {
    Q_GADGET
    QML_VALUE_TYPE(instrumentChromeSpec)
    Q_PROPERTY(bool showTitle MEMBER showTitle CONSTANT)
    Q_PROPERTY(korvo::ds::EmphasisSpec emphasis READ emphasisOrNone CONSTANT)
    Q_PROPERTY(bool hasSurfaceColor READ hasSurfaceColor CONSTANT)
    Q_PROPERTY(QColor surfaceColor READ surfaceColorOrInvalid CONSTANT)

public:
    bool showTitle = false;
    std::optional<EmphasisSpec> emphasis;
    std::optional<QColor> surfaceColor;

    // Title bar for the comfortable form only; a mapped state gets the mapped
    // paint's outline (where the theme's critical emphasis has a glow or fill)
    // and fill; an unmapped alarm the critical emphasis.
    [[nodiscard]] static InstrumentChromeSpec resolve(const InstrumentPaintContext &context, InstrumentForm form,
                                                      const InstrumentReading &reading);
    // Title bar in the comfortable density; the critical emphasis when any
    // reading is an unmapped alarm.
    [[nodiscard]] static InstrumentChromeSpec resolveBank(const InstrumentPaintContext &context,
                                                          InstrumentDensity density,
                                                          const QList<InstrumentReading> &readings);

    [[nodiscard]] EmphasisSpec emphasisOrNone() const { return emphasis.value_or(EmphasisSpec{}); }
    [[nodiscard]] bool hasSurfaceColor() const { return surfaceColor.has_value(); }
    [[nodiscard]] QColor surfaceColorOrInvalid() const { return surfaceColor.value_or(QColor()); }

    friend bool operator==(const InstrumentChromeSpec &a, const InstrumentChromeSpec &b)
    {
        const bool sameSurface = a.surfaceColor.has_value() == b.surfaceColor.has_value() &&
                                 (!a.surfaceColor || a.surfaceColor->rgba() == b.surfaceColor->rgba());
        return a.showTitle == b.showTitle && a.emphasis == b.emphasis && sameSurface;
    }
};

// The outcome of fitting one rung.
struct InstrumentTileFit {
    InstrumentRung rung = InstrumentRung::valueOnly;
    double pad = 0;
    // Everything the rung needs: pads, fixed parts, label row, value row.
    double height = 0;
    // Absent for a mapped reading.
    std::optional<InstrumentTextStyle> valueStyle;
    // Present only for a mapped reading.
    std::optional<instrumentdetail::MappedFit> mappedFit;
    bool labelRow = false;
    bool labelShown = false;
    // 0 when the label is not shown.
    double labelWidth = 0;
    bool showWord = false;
    bool valueFits = false;
    double valueRowHeight = 0;
    double labelRowHeight = 0;
    double contentWidth = 0;
    std::optional<QString> labelText;
};

// One layout pass of a tile: its reading, the constraints (either may be
// infinite) and whether the enclosing panel chrome shows a title bar.
class InstrumentTileResolver {
public:
    InstrumentTileResolver(InstrumentPaintContext context, InstrumentReading reading, double maxWidth,
                           double maxHeight, bool titleBarShown);

    // The first rung from `form` on that fits the height; valueOnly's last
    // attempt when none does.
    [[nodiscard]] InstrumentTileFit resolve(InstrumentForm form) const;
    [[nodiscard]] InstrumentTileFit fitRung(InstrumentRung rung) const;

    [[nodiscard]] bool labelAllowed(InstrumentRung rung) const;
    [[nodiscard]] InstrumentIndicatorSlot slotOf(InstrumentRung rung) const;
    [[nodiscard]] static double insetOf(InstrumentRung rung);
    [[nodiscard]] static QList<double> padsOf(InstrumentRung rung);
    [[nodiscard]] double fixedOf(InstrumentRung rung) const;
    // The height of the mark-label row: a zero in the micro style at line
    // height 1.2.
    [[nodiscard]] double labelsH() const;

    [[nodiscard]] const InstrumentPaintContext &context() const { return m_context; }
    [[nodiscard]] const InstrumentReading &reading() const { return m_reading; }

private:
    InstrumentPaintContext m_context;
    InstrumentReading m_reading;
    double m_maxWidth;
    double m_maxHeight;
    bool m_titleBarShown;
};

} // namespace korvo::ds

#pragma once

// What a radial gauge draws, resolved from its inputs and the theme, and the
// two painters: the face (bands, ticks, track, texts, labels, chevron),
// painted once per change of inputs, and the value arc, the only part that
// a glide repaints.

#include "design_system/components/instruments/korvogaugegeometry.h"
#include "design_system/components/status/paintedtextpainter.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlodataviz.h"
#include "design_system/tokens/fernlotypography.h"

#include <QFont>
#include <QSizeF>

class QPainter;

namespace korvo::ds {

// A gauge's inputs, as the component takes them.
struct KorvoGaugeInputs {
    double value = 0;
    QString valueText;
    QString unit;
    double min = 0;
    double max = 100;
    QList<GaugeBand> bands;
    QColor color;
    GaugeState state = GaugeState::normal;
    GaugePalette palette = GaugePalette::parity;
    KorvoGaugeSize size = KorvoGaugeSize::m;
    QString title;

    friend bool operator==(const KorvoGaugeInputs &a, const KorvoGaugeInputs &b);
};

// The theme as the gauge reads it.
struct KorvoGaugeTheme {
    FernloColors colors = FernloColors::dark();
    FernloDataViz dataViz = FernloDataViz::forAppearance(AppearanceMode::dark);
    FernloTypography type = FernloTypography::scaled(1.0);

    friend bool operator==(const KorvoGaugeTheme &, const KorvoGaugeTheme &) = default;
};

// The arc colour and the value text colour.
struct GaugeColors {
    QColor arc;
    QColor text;
};
[[nodiscard]] GaugeColors _resolveColors(const KorvoGaugeInputs &inputs, GaugeState effectiveState,
                                        const FernloColors &colors);

// The text styles of the centre lockup, the captions and the end labels.
struct GaugeTextStyles {
    QFont value;      // line height 1.0 × size
    double valueLine = 0;
    QFont unit;       // line height 1.1 × size
    double unitLine = 0;
    QFont microcaps;  // NO DATA / LOADING
    QFont micro;      // end labels; the micro-text height
};
[[nodiscard]] GaugeTextStyles gaugeTextStylesFor(const KorvoGaugeGeometry &geometry, const FernloTypography &type,
                                                 const TextEnvironment &environment);

// Everything the two measured heights depend on; they are measured again
// only when this changes.
struct GaugeMeasureKey {
    QFont ambientFont;
    bool boldText = false;
    FernloTextStyle valueBase;
    FernloTextStyle microBase;
    double scale = 1;
    KorvoGaugeSize size = KorvoGaugeSize::m;
    GaugeState effectiveState = GaugeState::normal;
    QString valueText;
    QString unit;

    friend bool operator==(const GaugeMeasureKey &, const GaugeMeasureKey &) = default;
};

struct GaugeMeasures {
    double stackedLockupHeight = 0;
    double microTextHeight = 0;
};

[[nodiscard]] GaugeMeasures measureGauge(const GaugeMeasureKey &key);

// The last measurement and its key.
class GaugeMeasureCache {
public:
    const GaugeMeasures &measure(const GaugeMeasureKey &key);
    [[nodiscard]] int misses() const { return m_misses; }

private:
    std::optional<GaugeMeasureKey> m_key;
    GaugeMeasures m_measures;
    int m_misses = 0;
};

// The width the one-line micro form needs: value text, a space and the
// trimmed unit (when not empty) at micro type sizes, plus 28.
[[nodiscard]] double gaugeMinInlineWidth(const TextEnvironment &environment, const FernloTypography &type,
                                         const QString &unit, const QString &valueText);

// The gauge's spoken value: "no data", "loading", else value text and unit.
[[nodiscard]] QString gaugeSpokenValue(const KorvoGaugeInputs &inputs);

// Everything the face draws, in the gauge's box.
struct KorvoGaugeFace {
    GaugeLayout layout;
    QRectF ringBox;               // the ring's square
    GaugeRingFrame ring;
    GaugeState effectiveState = GaugeState::normal;
    GaugeTextStyles styles;
    GaugeColors colors;
    QColor captionColor;          // "—" and its caption; end labels
    QString valueText;
    QString unit;                 // trimmed
    QRectF lockupBox;             // stacked: centred in the ring; inline: beside it
    QString minLabel;
    QString maxLabel;
    GaugeOverflow overflow = GaugeOverflow::none;
    QSizeF implicitSize;
};

[[nodiscard]] KorvoGaugeFace gaugeFaceFor(const KorvoGaugeInputs &inputs, const KorvoGaugeTheme &theme,
                                          const TextEnvironment &environment, const GaugeMeasures &measures,
                                          QSizeF available);

void paintGaugeFace(QPainter &painter, const KorvoGaugeFace &face);
// One arc about `center`.
void paintGaugeArc(QPainter &painter, const GaugeArc &arc, QPointF center);

} // namespace korvo::ds

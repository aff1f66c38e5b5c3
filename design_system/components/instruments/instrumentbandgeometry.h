#pragma once

// The measures and colours of the instrument band. The host picks the
// measures (one of the presets below); the colours come from the theme.

#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlodataviz.h"
#include "design_system/tokens/fernloeffects.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::ds {

// Logical pixels. Value equality over every field.
struct InstrumentBandGeometry {
    Q_GADGET
    QML_VALUE_TYPE(instrumentBandGeometry)
    Q_PROPERTY(double height MEMBER height)
    Q_PROPERTY(double trackHeight MEMBER trackHeight)
    Q_PROPERTY(double trackTop MEMBER trackTop)
    Q_PROPERTY(double caretHeight MEMBER caretHeight)
    Q_PROPERTY(double markWidth MEMBER markWidth)
    Q_PROPERTY(double markHeight MEMBER markHeight)
    Q_PROPERTY(double pointerWidth MEMBER pointerWidth)
    Q_PROPERTY(double pegSize MEMBER pegSize)
    Q_PROPERTY(double keylineWidth MEMBER keylineWidth)
    Q_PROPERTY(bool outlined MEMBER outlined)

public:
    double height = 8;       // the whole band; the pointer spans it
    double trackHeight = 4;  // ends rounded with half of it
    double trackTop = 2;
    double caretHeight = 0;  // 0: no caret
    double markWidth = 1;
    double markHeight = 6;   // centred on the track's centre line
    double pointerWidth = 2;
    double pegSize = 4;      // chevron height; it reaches half of it outwards
    double keylineWidth = 1; // gap cut on each side of the pointer
    bool outlined = false;   // outline the segment runs

    // The hosts' measures.
    [[nodiscard]] static InstrumentBandGeometry tileComfortable();
    [[nodiscard]] static InstrumentBandGeometry tilePhone();
    [[nodiscard]] static InstrumentBandGeometry tileOther();
    [[nodiscard]] static InstrumentBandGeometry bankRow();

    // Wider marks and pointer, outlined runs.
    [[nodiscard]] InstrumentBandGeometry highContrast() const;
    // highContrast() when the theme's critical emphasis has neither glow nor
    // fill (the high-contrast appearance), else this geometry.
    [[nodiscard]] InstrumentBandGeometry forTheme(const FernloEffects &effects) const;

    friend bool operator==(const InstrumentBandGeometry &, const InstrumentBandGeometry &) = default;
};

// The band's eleven colours. Value equality (an absent warning edge equals
// only another absent one).
struct InstrumentBandPalette {
    Q_GADGET
    QML_VALUE_TYPE(instrumentBandPalette)
    Q_PROPERTY(QColor trackFill MEMBER trackFill)
    Q_PROPERTY(QColor neutralFill MEMBER neutralFill)
    Q_PROPERTY(QColor warningFill MEMBER warningFill)
    Q_PROPERTY(QColor warningEdge READ warningEdgeOrTransparent)
    Q_PROPERTY(bool hasWarningEdge READ hasWarningEdge)
    Q_PROPERTY(QColor alarmFill MEMBER alarmFill)
    Q_PROPERTY(QColor alarmEdge MEMBER alarmEdge)
    Q_PROPERTY(QColor mark MEMBER mark)
    Q_PROPERTY(QColor pointer MEMBER pointer)
    Q_PROPERTY(QColor keyline MEMBER keyline)
    Q_PROPERTY(QColor stalePointer MEMBER stalePointer)
    Q_PROPERTY(QColor outline MEMBER outline)

public:
    QColor trackFill;    // the empty track
    QColor neutralFill;  // every neutral segment
    QColor warningFill;  // the active warning segment
    std::optional<QColor> warningEdge; // its outline; absent when it equals the fill
    QColor alarmFill;    // the active alarm segment
    QColor alarmEdge;    // its outline
    QColor mark;         // boundary marks
    QColor pointer;      // pointer, caret and pegs
    QColor keyline;      // the gap around the pointer: the surface under the band
    QColor stalePointer; // pointer, caret and pegs of a stale reading
    QColor outline;      // segment-run outlines in high contrast

    // From a theme's colour sets; `surface` is the colour the band lies on
    // (the card surface when absent).
    [[nodiscard]] static InstrumentBandPalette of(const FernloColors &colors, const FernloDataViz &dataViz,
                                                  const std::optional<QColor> &surface = std::nullopt);

    [[nodiscard]] QColor warningEdgeOrTransparent() const { return warningEdge.value_or(QColor(Qt::transparent)); }
    [[nodiscard]] bool hasWarningEdge() const { return warningEdge.has_value(); }

    friend bool operator==(const InstrumentBandPalette &a, const InstrumentBandPalette &b);
};

} // namespace korvo::ds

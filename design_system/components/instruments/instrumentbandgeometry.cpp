/*
 * Builds the band's measures from presets and its colours from theme tokens. A preset goes through
 * forTheme(), which may swap in the high-contrast variant, while the palette is derived separately
 * from the colour sets. Both results are plain values that can be compared to tell whether a
 * restyle changed anything.
 */
#include "design_system/components/instruments/instrumentbandgeometry.h"

namespace korvo::ds {

namespace {

// The arguments are all doubles, so the compiler won't catch a swapped pair in a preset's number
// list. Keyline width and outline start out the same for all four presets.
InstrumentBandGeometry bandGeometryOf(double height, double trackHeight, double trackTop, double caretHeight,
                                      double markWidth, double markHeight, double pointerWidth, double pegSize)
{
    InstrumentBandGeometry g;
    g.height = height;
    g.trackHeight = trackHeight;
    g.trackTop = trackTop;
    g.caretHeight = caretHeight;
    g.markWidth = markWidth;
    g.markHeight = markHeight;
    g.pointerWidth = pointerWidth;
    g.pegSize = pegSize;
    g.keylineWidth = 1;
    g.outlined = false;
    return g;
}

// Compares 8-bit RGBA, so colours that QColor stores in different specs still match when they come
// out the same.
bool sameBandColor(const QColor &a, const QColor &b) { return a.rgba() == b.rgba(); }

} // namespace

// The track's centre lies at 4 + 6 / 2 = 7, so a mark 10 high runs from 2 to 12 within the height
// of 14.
InstrumentBandGeometry InstrumentBandGeometry::tileComfortable() { return bandGeometryOf(14, 6, 4, 4, 1.5, 10, 2, 5); }

InstrumentBandGeometry InstrumentBandGeometry::tilePhone() { return bandGeometryOf(12, 6, 3, 3, 1.5, 10, 2, 5); }

InstrumentBandGeometry InstrumentBandGeometry::tileOther() { return bandGeometryOf(8, 4, 2, 0, 1, 6, 2, 4); }

InstrumentBandGeometry InstrumentBandGeometry::bankRow() { return bandGeometryOf(4, 4, 0, 0, 1, 4, 2, 4); }

InstrumentBandGeometry InstrumentBandGeometry::highContrast() const
{
    // Works on a copy and leaves the heights alone, so a switch to high contrast doesn't alter the
    // band's height.
    InstrumentBandGeometry g = *this;
    g.markWidth = 2;
    g.pointerWidth = 3;
    g.keylineWidth = 1;
    g.outlined = true;
    return g;
}

InstrumentBandGeometry InstrumentBandGeometry::forTheme(const FernloEffects &effects) const
{
    return effects.criticalEmphasis.isPlain() ? highContrast() : *this;
}

InstrumentBandPalette InstrumentBandPalette::of(const FernloColors &colors, const FernloDataViz &dataViz,
                                                const std::optional<QColor> &surface)
{
    InstrumentBandPalette p;
    p.trackFill = colors.neutralFillStrong;
    p.neutralFill = colors.neutralInk;
    p.warningFill = colors.warning;
    // Stays absent when the two warning colours match; the alarm edge below is set regardless.
    if (!sameBandColor(colors.warningText, colors.warning))
        p.warningEdge = colors.warningText;
    p.alarmFill = colors.critical;
    p.alarmEdge = colors.criticalText;
    p.mark = dataViz.marker;
    p.pointer = colors.textPrimary;
    p.keyline = surface.value_or(colors.surface);
    p.stalePointer = colors.neutral;
    p.outline = colors.textPrimary;
    return p;
}

bool operator==(const InstrumentBandPalette &a, const InstrumentBandPalette &b)
{
    // Presence is compared first, so both edges exist when they are dereferenced.
    const bool sameEdge = a.warningEdge.has_value() == b.warningEdge.has_value()
        && (!a.warningEdge || sameBandColor(*a.warningEdge, *b.warningEdge));
    return sameEdge && sameBandColor(a.trackFill, b.trackFill) && sameBandColor(a.neutralFill, b.neutralFill)
        && sameBandColor(a.warningFill, b.warningFill) && sameBandColor(a.alarmFill, b.alarmFill)
        && sameBandColor(a.alarmEdge, b.alarmEdge) && sameBandColor(a.mark, b.mark)
        && sameBandColor(a.pointer, b.pointer) && sameBandColor(a.keyline, b.keyline)
        && sameBandColor(a.stalePointer, b.stalePointer) && sameBandColor(a.outline, b.outline);
}

} // namespace korvo::ds

#include "moc_instrumentbandgeometry.cpp"

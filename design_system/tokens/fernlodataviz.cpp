/*
 * Builds the three gauge and grid colour sets from literal values, hands out the one for a mode
 * and blends two sets into a new one. The shared sets stay constant once built.
 */
#include "design_system/tokens/fernlodataviz.h"

#include "design_system/tokens/tokenlerp.h"

namespace korvo::ds {

namespace {

FernloDataViz make(QRgb track, double inactiveBandOpacity, QRgb marker, QRgb gridLine, QRgb frameLine)
{
    // fromRgba keeps the top byte as alpha, which the plain QColor(QRgb) constructor would drop.
    FernloDataViz d;
    d.track = QColor::fromRgba(track);
    d.inactiveBandOpacity = inactiveBandOpacity;
    d.marker = QColor::fromRgba(marker);
    d.gridLine = QColor::fromRgba(gridLine);
    d.frameLine = QColor::fromRgba(frameLine);
    return d;
}

} // namespace

const FernloDataViz &FernloDataViz::forAppearance(AppearanceMode mode)
{
    // The first call builds all three sets, whatever the mode; later calls only pick.
    static const FernloDataViz dark = make(0xFF617381, 0.3, 0xFF9DAAB6, 0xFF252C33, 0xFF383F45);
    static const FernloDataViz light = make(0xFF8A8A8A, 0.35, 0xFF4E5B58, 0xFFE2E8E6, 0xFFC9D2CF);
    static const FernloDataViz highContrast = make(0xFF5C5C5C, 1.0, 0xFF000000, 0xFF000000, 0xFF000000);
    return pickForAppearance(mode, dark, light, highContrast);
}

FernloDataViz FernloDataViz::lerp(const FernloDataViz &o, double t) const
{
    // Starts from the defaults, so a field added to the struct but not here would lose its value
    // in a blend.
    FernloDataViz d;
    d.track = lerpColor(track, o.track, t);
    d.inactiveBandOpacity = lerpDouble(inactiveBandOpacity, o.inactiveBandOpacity, t);
    d.marker = lerpColor(marker, o.marker, t);
    d.gridLine = lerpColor(gridLine, o.gridLine, t);
    d.frameLine = lerpColor(frameLine, o.frameLine, t);
    return d;
}

} // namespace korvo::ds

#include "moc_fernlodataviz.cpp"

// Gallery entries of the painters: the health trace with stamps, live beat,
// halos or paper grid as the appearance gives them, and the heartbeat line.
#include "galleryareas.h"
#include "galleryregistry.h"

#include "design_system/painters/lumolinepainter.h"
#include "design_system/painters/lumotracepainter.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernloeffects.h"

#include <QPainter>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// Values go in by position, in the struct's declared order (trace, core, alarm, warning, live,
// muted). All six are QColor, so reordering those fields would swap colours without a compile
// error. The core is the one value taken from the effects.
LumoTracePalette paletteFor(const FernloColors &c, const FernloEffects &e)
{
    return {c.lumo, e.traceCore, c.critical, c.warning, c.success, c.stale};
}

// The three lanes share one set of samples and one palette, so what differs between them comes
// from mute and offline alone.
void paintTrace(QPainter &painter, QSizeF size, AppearanceMode appearance)
{
    const FernloColors &colors = FernloColors::forAppearance(appearance);
    const FernloEffects &effects = FernloEffects::forAppearance(appearance);
    // A fixed end instant instead of the clock keeps the samples and the window the same on each
    // run.
    const QDateTime to = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    const QDateTime from = to.addSecs(-6 * 3600);
    // Turns a share of the six-hour window into an instant: 0.5 gives 10800 s after `from`.
    const auto at = [&](double share) { return from.addSecs(qint64(share * 6 * 3600)); };
    using L = HealthSampleLevel;
    // The warning at 0.78 and the alarm at 0.79 are one percent of the window apart, 8 px on an
    // 800 px lane, which is under the 32 px spacing of stamps and so shows the clustering.
    const HealthSampleSeries samples({{at(0.00), L::healthy}, {at(0.18), L::warning}, {at(0.30), L::healthy},
                                      {at(0.52), L::alarm},   {at(0.60), L::healthy}, {at(0.78), L::warning},
                                      {at(0.79), L::alarm},   {at(0.90), L::healthy}});

    const double laneHeight = size.height() / 3;
    const struct { double mute; bool offline; } lanes[] = {{0, false}, {0.6, false}, {0, true}};
    for (int i = 0; i < 3; ++i) {
        LumoTracePainter::Inputs in;
        in.samples = samples;
        in.from = from;
        in.to = to;
        in.palette = paletteFor(colors, effects);
        in.live = true;
        in.mute = lanes[i].mute;
        in.offline = lanes[i].offline;
        in.glow = effects.lumoEmphasis.hasGlow();
        in.complexWidth = 56;
        // The grid needs both conditions: a look without glow whose critical emphasis is not
        // plain. Otherwise paperGrid stays empty.
        if (!in.glow && !effects.criticalEmphasis.isPlain())
            in.paperGrid = colors.borderSubtle;
        // Each offset counts from the untouched origin; without the save and restore the shifts
        // would add up and the third lane would start at three lane heights instead of two.
        painter.save();
        painter.translate(0, i * laneHeight);
        LumoTracePainter(in).paint(painter, QSizeF(size.width(), laneHeight));
        painter.restore();
    }
}

void paintLine(QPainter &painter, QSizeF size, AppearanceMode appearance)
{
    const FernloColors &colors = FernloColors::forAppearance(appearance);
    const FernloEffects &effects = FernloEffects::forAppearance(appearance);
    const double half = size.height() / 2;
    LumoLinePainter({0.8, 3, colors.lumo, effects.lumoEmphasis.hasGlow() ? 6.0 : 0.0, 0.1})
        .paint(painter, QSizeF(size.width(), half));
    painter.translate(0, half);
    LumoLinePainter({0, 1, colors.textMuted, 0, 0}).paint(painter, QSizeF(size.width(), half));
}

} // namespace

namespace korvo::ds {

// Nothing registers itself at start-up, so the two entries exist only after this call.
void registerPainterGallery()
{
    registerGalleryElement(u"LumoTrace"_s, paintTrace);
    registerGalleryElement(u"LumoLine"_s, paintLine);
}

} // namespace korvo::ds

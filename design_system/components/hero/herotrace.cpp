/*
 * Shows the hero's trace as a still base picture with a highlight that travels across it.
 * HeroTrace gathers the inputs, and a changed one leads to rebuild(), which passes fresh painter
 * inputs to the base item and the sweep layer. syncSweep() then starts or stops the animation,
 * depending on whether a sweep is wanted and the ambient loop is running. The animation's value
 * reaches HeroSweepLayer::setProgress(), which moves a narrow strip over a cached picture of the
 * core, so a frame of the sweep does not paint the trace again.
 */
#include "design_system/components/hero/herotrace.h"

#include "design_system/painters/painttally.h"

#include "design_system/motion/ambientloop.h"
#include "design_system/motion/korvomotionsettings.h"
#include "design_system/painters/lumotraceitem.h"
#include "design_system/tokens/fernlomotion.h"

#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace korvo::ds {

namespace {

// Copies the inputs field by field, so a field added to them needs its own line here. A missing
// paper grid is passed as an invalid colour.
void applyInputs(LumoTraceItem &item, const LumoTracePainter::Inputs &in)
{
    item.setSamples(in.samples);
    item.setFrom(in.from);
    item.setTo(in.to);
    item.setPalette(in.palette);
    item.setLive(in.live);
    item.setMute(in.mute);
    item.setOffline(in.offline);
    item.setGlow(in.glow);
    item.setComplexWidth(in.complexWidth);
    item.setTrackOpacity(in.trackOpacity);
    item.setHaloOpacityScale(in.haloOpacityScale);
    item.setPaperGrid(in.paperGrid.value_or(QColor()));
    item.setStrokeWidth(in.strokeWidth);
    item.setCoreOnly(in.coreOnly);
}

} // namespace

HeroSweepLayer::HeroSweepLayer(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
    setAntialiasing(true);
    // Repainted and redrawn every frame while it sweeps.
    setDrawnInBands(true);
}

void HeroSweepLayer::setInputs(const std::optional<LumoTracePainter::Inputs> &inputs)
{
    // Equal when both are empty, or when both are set and the painter sees no reason to repaint.
    // The first test also guarantees that m_inputs holds a value where it is dereferenced.
    const bool same = inputs.has_value() == m_inputs.has_value()
                      && (!inputs || !LumoTracePainter(*inputs).shouldRepaint(LumoTracePainter(*m_inputs)));
    if (same)
        return;
    m_inputs = inputs;
    m_coreDirty = true;
    place();
    update();
}

void HeroSweepLayer::setProgress(std::optional<double> progress)
{
    if (m_progress == progress)
        return;
    // Progress leaves the cached core valid; only the strip's place and its mask change from frame
    // to frame.
    m_progress = progress;
    place();
    update();
}

void HeroSweepLayer::setTraceSize(QSizeF size)
{
    if (m_traceSize == size)
        return;
    m_traceSize = size;
    // The core is drawn at the size of the whole trace, so a new size makes the cached picture
    // useless.
    m_coreDirty = true;
    place();
    update();
}

void HeroSweepLayer::place()
{
    // The strip the soft window covers, widened to whole pixels; outside it
    // the mask hides the core entirely.
    const double w = m_traceSize.width();
    if (!m_inputs || !m_progress || !(w > 0) || !(m_traceSize.height() > 0)) {
        setPosition(QPointF(0, 0));
        // Without inputs, progress or area the layer shrinks to zero width, and paint() returns
        // early on that.
        setSize(QSizeF(0, m_traceSize.height()));
        return;
    }
    const SweepStops stops = sweepWindowStops(*m_progress, w);
    // With a trace 200 wide and progress 0.503, x is 100.6 and the window runs from 76.6 to 124.6,
    // so the strip covers 76 to 125. The cap at w keeps the rounding from passing the trace's
    // right edge.
    const double left = std::floor(stops.lead * w);
    const double right = std::min(w, std::ceil(stops.trail * w));
    setPosition(QPointF(left, 0));
    setSize(QSizeF(std::max(0.0, right - left), m_traceSize.height()));
}

void HeroSweepLayer::paint(QPainter *painter)
{
    PaintTally::count(this);
    const double w = m_traceSize.width();
    if (!m_inputs || !m_progress || !(w > 0) || m_traceSize.height() <= 0 || width() <= 0)
        return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (m_traceSize * dpr).toSize();
    // Besides the dirty flag the pixel size is compared, so a changed device pixel ratio, as after
    // a move to another screen, renders the core anew.
    if (m_coreDirty || m_core.size() != pixels) {
        m_core = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_core.setDevicePixelRatio(dpr);
        // A new QImage has undefined contents, so it is cleared before the core is painted on it.
        m_core.fill(Qt::transparent);
        QPainter p(&m_core);
        p.setRenderHint(QPainter::Antialiasing);
        LumoTracePainter(*m_inputs).paint(p, m_traceSize);
        m_coreDirty = false;
    }
    // The strip of the core under the layer, masked by the window's gradient
    // laid across the whole trace (the painter's device is the layer's own
    // fresh picture, so the mask keeps only the strip's pixels).
    const double left = x();
    const QRectF strip(0, 0, width(), height());
    const SweepStops stops = sweepWindowStops(*m_progress, w);
    // Painting uses the layer's own coordinates, in which the trace begins at -left: a strip at 76
    // on a trace 200 wide has its gradient from -76 to 124. This keeps the highlight in place
    // whatever the rounding of the strip.
    QLinearGradient mask(-left, 0, w - left, 0);
    mask.setColorAt(stops.lead, QColor(255, 255, 255, 0));
    mask.setColorAt(stops.centre, QColor(255, 255, 255, kSweepPeakAlpha));
    mask.setColorAt(stops.trail, QColor(255, 255, 255, 0));
    // In bands of whole device rows under the raster painter's threshold for
    // sharing a draw out among threads (each pixel is drawn as it would be
    // whole).
    const double bandRows = std::max(1.0, std::floor(bandDeviceRows / std::max(1.0, dpr)));
    for (double top = 0; top < height(); top += bandRows) {
        const QRectF band(0, top, width(), std::min(bandRows, height() - top));
        painter->save();
        // The whole strip is drawn in each pass, so without the clip a later pass would paint over
        // bands that are already masked.
        painter->setClipRect(band, Qt::IntersectClip);
        // The source rectangle is in image pixels, hence the factor: at a ratio of 2, a strip at
        // 76 reads from pixel 152.
        painter->drawImage(strip, m_core, QRectF(left * dpr, 0, width() * dpr, height() * dpr));
        // Keeps what is drawn and scales it by the mask's alpha. restore() brings back normal
        // drawing for the next band.
        painter->setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter->fillRect(band, mask);
        painter->restore();
    }
}

// The base is created before the sweep, and later siblings are stacked on top, so the highlight
// lies over the trace.
HeroTrace::HeroTrace(QQuickItem *parent)
    : QQuickItem(parent)
    , m_base(new LumoTraceItem(this))
    , m_sweep(new HeroSweepLayer(this))
    , m_loop(new AmbientLoop(this, AmbientPriority::HeroSweep))
{
    // The sweep's strip crosses it every frame.
    m_base->setDrawnInBands(true);
    connect(m_loop, &AmbientLoop::runningChanged, this, &HeroTrace::syncSweep);
}

HeroTrace::~HeroTrace()
{
    // The animation writes to the sweep layer, so it is stopped before the children are taken
    // down.
    if (m_controller)
        m_controller->stop();
}

void HeroTrace::setSamples(const HealthSampleSeries &samples)
{
    if (m_window.samples == samples)
        return;
    m_window.samples = samples;
    rebuild();
}

void HeroTrace::setFrom(const QDateTime &from)
{
    if (m_window.from == from)
        return;
    m_window.from = from;
    rebuild();
}

void HeroTrace::setTo(const QDateTime &to)
{
    if (m_window.to == to)
        return;
    m_window.to = to;
    rebuild();
}

void HeroTrace::setResolution(const HeroResolution &resolution)
{
    if (m_resolution == resolution)
        return;
    m_resolution = resolution;
    rebuild();
}

void HeroTrace::setColors(const FernloColors &colors)
{
    if (m_colors == colors)
        return;
    m_colors = colors;
    rebuild();
}

void HeroTrace::setEffects(const FernloEffects &effects)
{
    if (m_effects == effects)
        return;
    m_effects = effects;
    rebuild();
}

void HeroTrace::setComplexWidth(double width)
{
    if (qFuzzyCompare(m_complexWidth, width))
        return;
    m_complexWidth = width;
    rebuild();
}

// Tells whether the sweep really moves at the moment; sweepOn() alone tells whether it is wanted.
bool HeroTrace::sweeping() const
{
    return m_controller && m_controller->state() == QAbstractAnimation::Running && m_sweep->progress().has_value();
}

bool HeroTrace::animationsDisabled() const
{
    const KorvoMotionSettings *settings = KorvoMotionSettings::of(this);
    // Without a settings object animations count as allowed.
    return settings && settings->disableAnimations();
}

void HeroTrace::rebuild()
{
    // Read before the setup is replaced, so the comparison at the end can notice a switch.
    const bool hadSweep = sweepOn();
    m_setup = heroTrace(m_window, m_resolution, m_colors, m_effects, m_complexWidth, animationsDisabled());
    applyInputs(*m_base, m_setup.base);
    m_sweep->setInputs(m_setup.sweep);
    Q_EMIT inputsChanged();
    if (isComponentComplete())
        m_loop->setCondition(sweepOn());
    // Called directly as well, because the loop's signal arrives only when its running state
    // changes, while the setup may have changed without that.
    syncSweep();
    if (hadSweep != sweepOn())
        Q_EMIT sweepChanged();
}

void HeroTrace::syncSweep()
{
    const bool was = sweeping();
    if (sweepOn() && m_loop->running()) {
        if (!m_controller) {
            m_controller = new QVariantAnimation(this);
            m_controller->setStartValue(0.0);
            m_controller->setEndValue(1.0);
            m_controller->setDuration(FernloMotion::standard().sweep);
            m_controller->setLoopCount(-1);
            connect(m_controller, &QVariantAnimation::valueChanged, this,
                    [this](const QVariant &v) { m_sweep->setProgress(v.toDouble()); });
        }
        // A running animation is left alone, so new samples in the middle of a sweep do not send
        // the highlight back to the start.
        if (m_controller->state() != QAbstractAnimation::Running) {
            m_sweep->setProgress(0.0);
            m_controller->start();
        }
    } else {
        if (m_controller)
            m_controller->stop();
        // Clearing the progress gives the layer zero width, so no highlight stays behind where the
        // animation stopped.
        m_sweep->setProgress(std::nullopt);
    }
    if (was != sweeping())
        Q_EMIT sweepChanged();
}

void HeroTrace::componentComplete()
{
    QQuickItem::componentComplete();
    if (KorvoMotionSettings *settings = KorvoMotionSettings::of(this)) {
        m_settingsConnection = connect(settings, &KorvoMotionSettings::disableAnimationsChanged, this,
                                       &HeroTrace::rebuild, Qt::UniqueConnection);
    }
    m_loop->refresh();
    // Setters that ran while the component was being created could not give the loop its
    // condition; this call does so for the first time and also takes in the motion settings.
    rebuild();
}

void HeroTrace::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // A new scene or parent can change what the loop depends on. Before completion this is
    // skipped, as componentComplete() refreshes the loop itself.
    if ((change == ItemSceneChange || change == ItemParentHasChanged) && isComponentComplete())
        m_loop->refresh();
}

void HeroTrace::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    m_base->setSize(newGeometry.size());
    // The layer is told the trace's size and not resized here, because place() picks its narrower
    // rectangle.
    m_sweep->setTraceSize(newGeometry.size());
}

} // namespace korvo::ds

#include "moc_herotrace.cpp"

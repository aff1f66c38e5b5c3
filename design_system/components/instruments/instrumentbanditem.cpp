/*
 * Shows an instrument reading as a track with a pointer that glides to new values.
 * InstrumentBandItem keeps the reading, the displayed value and the themed style; setters change
 * one of these and end in sync(), which builds one painter and hands it to both child items. The
 * track and pointer are separate images, so a glide step can move the pointer's box without
 * repainting it. Each child compares the new frame with its last one and repaints only on a
 * difference.
 */
#include "design_system/components/instruments/instrumentbanditem.h"

#include "design_system/painters/painttally.h"

#include "design_system/motion/korvomotionsettings.h"

#include <QPainter>

#include <cmath>

namespace korvo::ds {

namespace {

// NaN stands for "nothing to show" and never equals itself under ==. Without the second test,
// setting NaN again would look like a change and signal each time.
bool bandItemSame(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The instruments' value glide: the standard ease-out cubic,
// cubic-bezier(0.215, 0.61, 0.355, 1).
InstrumentBandPointerFrame bandPointerMoved(InstrumentBandPointerFrame frame, double dx)
{
    frame.keyline.translate(dx, 0);
    frame.pointer.translate(dx, 0);
    frame.caret.translate(dx, 0);
    return frame;
}

} // namespace

// --- track ---------------------------------------------------------------

InstrumentBandTrackItem::InstrumentBandTrackItem(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

// Rounded up to whole pixels: a peg of 5 gives ceil(2 + 2.5 + 1) = 6 on each side, a peg of 4
// gives 5.
QPointF InstrumentBandTrackItem::margin(const InstrumentBandGeometry &geometry)
{
    // Peg inset, the chevron's reach and its round cap; one pixel above and
    // below for marks and pegs that stand out of a flat band.
    return {std::ceil(2 + geometry.pegSize / 2 + 1), 1};
}

void InstrumentBandTrackItem::show(const InstrumentBandPainter &painter, QSizeF bandSize)
{
    const QPointF reachOut = margin(painter.geometry());
    // Must be worked out before m_painter is replaced, because it compares the new painter with
    // the last one shown.
    const bool changed = !m_shown || bandSize != m_bandSize || painter.shouldRepaintTrack(m_painter);
    m_painter = painter;
    // The box starts outside the band by the margin, and paint() shifts back by the same amount,
    // so frame coordinates stay those of the band.
    setPosition(-reachOut);
    setSize(QSizeF(bandSize.width() + 2 * reachOut.x(), bandSize.height() + 2 * reachOut.y()));
    if (!changed)
        return;
    const bool first = !m_shown;
    m_shown = true;
    m_bandSize = bandSize;
    InstrumentBandTrackFrame next = painter.trackFrame(bandSize);
    // A second filter: inputs can differ and still produce the same frame. The margin counts too,
    // since it shifts the drawing inside the image.
    if (!first && next == m_frame && reachOut == m_margin)
        return;
    m_margin = reachOut;
    m_frame = std::move(next);
    update();
}

void InstrumentBandTrackItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    ++m_paints;
    painter->translate(m_margin);
    InstrumentBandPainter::paintTrack(*painter, m_frame);
}

// --- pointer -------------------------------------------------------------

InstrumentBandPointerItem::InstrumentBandPointerItem(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

// Half the width of the pointer's box. A pointer 2 wide with keyline 1 needs 1 + 1 + 1 = 3, and
// the high-contrast one 1.5 + 1 + 1 = 3.5, so the floor of 6 applies to both.
double InstrumentBandPointerItem::reach(const InstrumentBandGeometry &geometry)
{
    return std::max(6.0, geometry.pointerWidth / 2 + geometry.keylineWidth + 1);
}

void InstrumentBandPointerItem::show(const std::optional<InstrumentBandPointerFrame> &frame, double pointerX,
                                     const InstrumentBandGeometry &geometry)
{
    // Without a frame the item is only hidden. m_frame is kept, so a pointer that returns with the
    // same look needs no repaint.
    setVisible(frame.has_value());
    if (!frame)
        return;
    const double half = reach(geometry);
    const double left = pointerX - half;
    setPosition(QPointF(left, 0));
    setSize(QSizeF(2 * half, geometry.height));
    // Away from the band's ends the pointer looks the same from its own box
    // wherever it stands: moving the box is all a glide step does.
    const InstrumentBandPointerFrame local = bandPointerMoved(*frame, -left);
    if (local == m_frame)
        return;
    m_frame = local;
    update();
}

void InstrumentBandPointerItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    ++m_paints;
    InstrumentBandPainter::paintPointer(*painter, m_frame);
}

// --- band ----------------------------------------------------------------

InstrumentBandItem::InstrumentBandItem(QQuickItem *parent)
    : QQuickItem(parent)
    , m_glide(new ValueGlide([this](double v) { setDisplay(v); }, [this] { return animationsDisabled(); }, this))
    , m_track(new InstrumentBandTrackItem(this))
    , m_pointer(new InstrumentBandPointerItem(this))
{
    m_pointer->setVisible(false);
    // Runs after the children exist, since restyle() ends in sync(), which uses both of them.
    restyle();
}

InstrumentBandItem::~InstrumentBandItem() = default;

void InstrumentBandItem::setReading(const std::optional<InstrumentReading> &reading)
{
    if (m_reading == reading)
        return;
    const std::optional<InstrumentReading> previous = m_reading;
    // Stored before the display value changes, because setDisplay() calls sync() and the painter
    // made there reads m_reading.
    m_reading = reading;
    // No reading becomes NaN, which fails the isfinite() test below and so is shown at once
    // instead of glided to.
    const double target = reading ? reading->value() : std::nan("");
    const double shown = m_display;
    if (!previous || bandItemSame(target, shown)) {
        // A first reading has nothing to glide from, and an equal target has nowhere to go.
        m_glide->settle(target);
        setDisplay(target);
    } else if (!animationsDisabled() && reading && previous->domainMin() == reading->domainMin()
               && previous->domainMax() == reading->domainMax() && std::isfinite(target) && std::isfinite(shown)) {
        // From what is shown now, so that an unfinished glide turns smoothly;
        // a step shows once the pointer moves a device pixel along the track.
        const auto from = InstrumentBandPainter::forReading(*reading, shown, m_themedGeometry, m_palette).pointerX(size());
        const auto to = InstrumentBandPainter::forReading(*reading, target, m_themedGeometry, m_palette).pointerX(size());
        // Passes the signed value distance with the pixel distance: going from 40 to 60 while the
        // pointer moves 100 pixels gives 20 and 100. When either end has no pointer position, the
        // step is 0.
        m_glide->setVisibleStep(from && to ? visibleStepOver(target - shown, std::abs(*to - *from), this) : 0.0);
        m_glide->start(shown, target);
    } else {
        // Jumps when the scale's ends changed, as the old position would then mean another value,
        // and also when animations are off or either value isn't finite.
        m_glide->settle(target);
        setDisplay(target);
    }
    // Needed even if the displayed value stayed the same: setDisplay() then returns early, yet the
    // new reading may differ in other ways.
    sync();
    Q_EMIT readingChanged();
}

QVariant InstrumentBandItem::readingVariant() const
{
    return m_reading ? QVariant::fromValue(*m_reading) : QVariant();
}

void InstrumentBandItem::setReadingVariant(const QVariant &reading)
{
    // The exact type check makes the cast of the untyped constData() pointer valid. A variant of
    // any other type, an empty one included, clears the reading.
    if (reading.metaType() == QMetaType::fromType<InstrumentReading>())
        setReading(*static_cast<const InstrumentReading *>(reading.constData()));
    else
        setReading(std::nullopt);
}

void InstrumentBandItem::setGeometry(const InstrumentBandGeometry &geometry)
{
    if (geometry == m_geometry)
        return;
    m_geometry = geometry;
    restyle();
    Q_EMIT geometryChanged();
}

void InstrumentBandItem::setSurfaceColor(const QColor &color)
{
    // An invalid colour means no override, so the palette falls back to the theme's card surface.
    const std::optional<QColor> next = color.isValid() ? std::optional(color) : std::nullopt;
    if (next.has_value() == m_surface.has_value() && (!next || next->rgba() == m_surface->rgba()))
        return;
    m_surface = next;
    restyle();
    Q_EMIT surfaceColorChanged();
}

void InstrumentBandItem::setColors(const FernloColors &colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    restyle();
    Q_EMIT themeChanged();
}

void InstrumentBandItem::setDataViz(const FernloDataViz &dataViz)
{
    if (dataViz == m_dataViz)
        return;
    m_dataViz = dataViz;
    restyle();
    Q_EMIT themeChanged();
}

void InstrumentBandItem::setEffects(const FernloEffects &effects)
{
    if (effects == m_effects)
        return;
    const bool restyled = !(effects.criticalEmphasis == m_effects.criticalEmphasis); // all the band reads
    m_effects = effects;
    if (restyled)
        restyle();
    // Sent even when the look is unchanged, because the effects value itself did change.
    Q_EMIT themeChanged();
}

bool InstrumentBandItem::isGliding() const { return m_glide->isGliding(); }

InstrumentBandPainter InstrumentBandItem::painter() const
{
    if (!m_reading)
        return InstrumentBandPainter({}, {}, {}, {}, std::nan(""), std::nan(""), m_themedGeometry, m_palette, false);
    // Uses m_display rather than the reading's own value, so the track follows the glide together
    // with the pointer.
    return InstrumentBandPainter::forReading(*m_reading, m_display, m_themedGeometry, m_palette);
}

void InstrumentBandItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        sync();
}

bool InstrumentBandItem::animationsDisabled() const
{
    // Looked up on each call, so a changed setting counts from the next query. Without a settings
    // object, animations stay on.
    const KorvoMotionSettings *settings = KorvoMotionSettings::of(this);
    return settings && settings->disableAnimations();
}

void InstrumentBandItem::setDisplay(double display)
{
    // Both glide steps and direct jumps arrive here, so a repeated value costs neither a sync nor
    // a signal.
    if (bandItemSame(display, m_display))
        return;
    m_display = display;
    sync();
    Q_EMIT displayValueChanged();
}

void InstrumentBandItem::restyle()
{
    const InstrumentBandGeometry themed = m_geometry.forTheme(m_effects);
    const InstrumentBandPalette palette = InstrumentBandPalette::of(m_colors, m_dataViz, m_surface);
    // Both flags are taken before the members are overwritten, and the signals wait until after
    // sync(), so listeners find the new style already applied.
    const bool geometryMoved = !(themed == m_themedGeometry);
    const bool paletteMoved = !(palette == m_palette);
    m_themedGeometry = themed;
    m_palette = palette;
    setImplicitHeight(themed.height);
    sync();
    if (geometryMoved)
        Q_EMIT themedGeometryChanged();
    if (paletteMoved)
        Q_EMIT paletteChanged();
}

void InstrumentBandItem::sync()
{
    const QSizeF bandSize = size();
    const InstrumentBandPainter now = painter();
    m_track->show(now, bandSize);
    const auto x = now.pointerX(bandSize);
    // The fallback 0 is never used as a position: without x the frame is absent too, and show()
    // returns before reading it.
    m_pointer->show(x ? now.pointerFrame(bandSize) : std::nullopt, x.value_or(0), m_themedGeometry);
}

} // namespace korvo::ds

#include "moc_instrumentbanditem.cpp"

/*
 * Shows a gauge as two child items, a face and a separate value arc, so that a glide step repaints
 * only the arc. Input changes go through setInputs, which settles or starts the glide and then
 * calls rebuild; theme, size, parent and window changes go to rebuild directly. rebuild makes
 * m_face and ends in syncArc, which takes state, colour and ring box from that face. Glide steps
 * come back through setDisplay, which calls syncArc alone.
 */
#include "design_system/components/instruments/korvogaugeitem.h"

#include "design_system/painters/painttally.h"

#include "design_system/motion/korvomotionsettings.h"

#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

// NaN counts as equal to itself: a NaN min makes _clamp return NaN, which plain == would take for
// a change on each call.
bool gaugeItemSame(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The instruments' value glide: cubic-bezier(0.215, 0.61, 0.355, 1).
} // namespace

// --- face and arc ----------------------------------------------------------

KorvoGaugeFaceItem::KorvoGaugeFaceItem(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

void KorvoGaugeFaceItem::show(const KorvoGaugeFace &face)
{
    m_face = face;
    update();
}

void KorvoGaugeFaceItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    ++m_paints;
    paintGaugeFace(*painter, m_face);
}

KorvoGaugeArcItem::KorvoGaugeArcItem(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

void KorvoGaugeArcItem::show(const std::optional<GaugeArc> &arc, const QRectF &ringBox)
{
    // Has to be worked out before the setters below, which give the item the new box.
    const bool moved = QRectF(position(), size()) != ringBox;
    setPosition(ringBox.topLeft());
    setSize(ringBox.size());
    setVisible(arc.has_value());
    if (!moved && arc == m_arc)
        return;
    m_arc = arc;
    update();
}

void KorvoGaugeArcItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    ++m_paints;
    if (!m_arc)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    paintGaugeArc(*painter, *m_arc, QPointF(width() / 2, height() / 2));
}

// --- gauge -----------------------------------------------------------------

KorvoGaugeItem::KorvoGaugeItem(QQuickItem *parent)
    : QQuickItem(parent)
    , m_glide(new ValueGlide([this](double v) { setDisplay(v); }, [this] { return animationsDisabled(); }, this))
    , m_faceItem(new KorvoGaugeFaceItem(this))
    , m_arcItem(new KorvoGaugeArcItem(this))
{
    // rebuild uses both children and the display value, so it comes last. The arc item is created
    // after the face and is therefore drawn above it.
    m_inputs.color = m_theme.colors.success;
    m_display = _clamp(m_inputs.value, m_inputs.min, m_inputs.max);
    m_glide->settle(m_display);
    rebuild();
}

// The glide's callbacks capture this, so it is stopped while the members they use still exist.
KorvoGaugeItem::~KorvoGaugeItem() { m_glide->stop(); }

void KorvoGaugeItem::setInputs(const KorvoGaugeInputs &inputs)
{
    if (inputs == m_inputs)
        return;
    // Stored before the glide is touched, because a step leads to syncArc, which reads the scale
    // from here.
    m_inputs = inputs;
    const double target = _clamp(inputs.value, inputs.min, inputs.max);
    const double shown = m_display;
    // Covers edits that leave the clamped value alone: on 0 to 100, going from 120 to 150 stays at
    // 100 and does not glide.
    if (gaugeItemSame(target, shown)) {
        m_glide->settle(target);
    } else if (animationsDisabled() || !isComponentComplete()) {
        // QML sets the first inputs one by one: the gauge starts at its value.
        m_glide->settle(target);
        // Set directly and not through setDisplay, since the rebuild below updates the arc once
        // the face fits the new inputs.
        m_display = target;
        Q_EMIT displayValueChanged();
    } else {
        // From what is shown now, so that an unfinished glide turns smoothly;
        // a step shows once the arc's end moves a device pixel.
        const double end = gaugeScaleEnd(inputs.min, inputs.max);
        // The whole scale's sweep, 270 degrees. A ring box 180 wide then gives an arc length of 90
        // * 270 * pi / 180, about 424, so on 0 to 100 one unit of length covers about 0.24 of
        // value.
        const double sweep = std::abs(gaugeAngleOf(end, inputs.min, end) - gaugeAngleOf(inputs.min, inputs.min, end));
        const double arcLength = m_face.ringBox.width() / 2 * sweep * M_PI / 180;
        m_glide->setVisibleStep(visibleStepOver(end - inputs.min, arcLength, this));
        m_glide->start(shown, target);
    }
    rebuild();
    Q_EMIT inputsChanged();
}

// Each setter changes one field in a copy and hands it to setInputs, which keeps the equality
// check, glide, rebuild and signal in one place. Changing several fields together is one pass
// through setInputs, but one pass per field through the setters.
#define KORVO_GAUGE_SETTER(Setter, Type, field)                                                                       \
    void KorvoGaugeItem::Setter(Type v)                                                                               \
    {                                                                                                                 \
        KorvoGaugeInputs next = m_inputs;                                                                             \
        next.field = v;                                                                                               \
        setInputs(next);                                                                                              \
    }
KORVO_GAUGE_SETTER(setValue, double, value)
KORVO_GAUGE_SETTER(setValueText, const QString &, valueText)
KORVO_GAUGE_SETTER(setUnit, const QString &, unit)
KORVO_GAUGE_SETTER(setMin, double, min)
KORVO_GAUGE_SETTER(setMax, double, max)
KORVO_GAUGE_SETTER(setColor, const QColor &, color)
KORVO_GAUGE_SETTER(setState, GaugeState, state)
KORVO_GAUGE_SETTER(setPalette, GaugePalette, palette)
KORVO_GAUGE_SETTER(setSizeClass, KorvoGaugeSize, size)
KORVO_GAUGE_SETTER(setTitle, const QString &, title)
#undef KORVO_GAUGE_SETTER

QVariantList KorvoGaugeItem::bandsVariant() const
{
    QVariantList out;
    for (const GaugeBand &band : m_inputs.bands)
        out.append(QVariantMap{{u"from"_s, band.from}, {u"to"_s, band.to}, {u"color"_s, band.color}});
    return out;
}

void KorvoGaugeItem::setBandsVariant(const QVariantList &bands)
{
    KorvoGaugeInputs next = m_inputs;
    next.bands.clear();
    for (const QVariant &entry : bands) {
        // An entry that is no map, or lacks a key, yields 0 for the missing limits. With both
        // missing, from equals to and gaugeRingFrame makes no arc for it.
        const QVariantMap map = entry.toMap();
        next.bands.append({map.value(u"from"_s).toDouble(), map.value(u"to"_s).toDouble(),
                           map.value(u"color"_s).value<QColor>()});
    }
    setInputs(next);
}

void KorvoGaugeItem::setColors(const FernloColors &colors)
{
    if (colors == m_theme.colors)
        return;
    m_theme.colors = colors;
    rebuild();
    Q_EMIT themeChanged();
}

void KorvoGaugeItem::setDataViz(const FernloDataViz &dataViz)
{
    if (dataViz == m_theme.dataViz)
        return;
    m_theme.dataViz = dataViz;
    rebuild();
    Q_EMIT themeChanged();
}

void KorvoGaugeItem::setType(const FernloTypography &type)
{
    if (type == m_theme.type)
        return;
    m_theme.type = type;
    rebuild();
    Q_EMIT themeChanged();
}

bool KorvoGaugeItem::isGliding() const { return m_glide->isGliding(); }

double KorvoGaugeItem::minInlineWidth(const QString &unit, const QString &valueText) const
{
    return gaugeMinInlineWidth(textEnvironmentOf(this), m_theme.type, unit, valueText);
}

void KorvoGaugeItem::componentComplete()
{
    QQuickItem::componentComplete();
    rebuild(); // the ambient font is known now
}

void KorvoGaugeItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A pure move needs no rebuild, as the face is laid out from the item's size and not its
    // position.
    if (newGeometry.size() != oldGeometry.size())
        rebuild();
}

void KorvoGaugeItem::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange || change == ItemParentHasChanged)
        rebuild(); // the ambient font may differ there
}

bool KorvoGaugeItem::animationsDisabled() const
{
    const KorvoMotionSettings *settings = KorvoMotionSettings::of(this);
    return settings && settings->disableAnimations();
}

void KorvoGaugeItem::setDisplay(double display)
{
    if (gaugeItemSame(display, m_display))
        return;
    m_display = display;
    syncArc();
    Q_EMIT displayValueChanged();
}

void KorvoGaugeItem::rebuild()
{
    const TextEnvironment environment = textEnvironmentOf(this);
    // Holds what the text measures depend on. Changing min, max, bands or colours keeps the key,
    // and so does a new value while valueText and the effective state stay the same. Anything new
    // that affects the measures has to join it.
    const GaugeMeasureKey key{environment.ambientFont,
                              environment.boldText,
                              m_theme.type.figureLarge,
                              m_theme.type.micro,
                              m_theme.type.scale,
                              m_inputs.size,
                              _effectiveState(m_inputs.state, m_inputs.value),
                              m_inputs.valueText,
                              m_inputs.unit};
    const GaugeMeasures measures = m_measures.measure(key);
    m_face = gaugeFaceFor(m_inputs, m_theme, environment, measures, size());
    // Without an explicit size this can resize the item and run rebuild again through
    // geometryChange. The lines below therefore read width(), height() and m_face afresh instead
    // of using values taken earlier.
    setImplicitSize(m_face.implicitSize.width(), m_face.implicitSize.height());
    m_faceItem->setPosition(QPointF(0, 0));
    m_faceItem->setSize(QSizeF(std::max(width(), m_face.implicitSize.width()),
                               std::max(height(), m_face.implicitSize.height())));
    m_faceItem->show(m_face);
    syncArc();
}

void KorvoGaugeItem::syncArc()
{
    // With animations disabled the arc shows the target at once, even if m_display is still part
    // of the way there.
    const double shown = animationsDisabled() ? _clamp(m_inputs.value, m_inputs.min, m_inputs.max) : m_display;
    m_arcItem->show(gaugeValueArc(shown, m_inputs.min, m_inputs.max, m_face.effectiveState,
                                  m_face.ringBox.width() / 2, m_face.colors.arc),
                    m_face.ringBox);
}

} // namespace korvo::ds

#include "moc_korvogaugeitem.cpp"

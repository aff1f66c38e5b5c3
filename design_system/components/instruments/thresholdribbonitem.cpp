/*
 * Shows a value as a needle on a banded strip, with an optional row of labels below.
 * ThresholdRibbonItem owns the inputs and two child items that do the painting: the strip and the
 * label row. Setters that affect the look go through rebuild(), which lays out both children and
 * sets the implicit height. While a value glides, setDisplay refreshes only the strip. The value
 * itself changes at once, and only the displayed one lags behind it.
 */
#include "design_system/components/instruments/thresholdribbonitem.h"

#include "design_system/painters/painttally.h"

#include "design_system/components/status/paintedtextpainter.h"
#include "design_system/motion/korvomotionsettings.h"

#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

constexpr double kRibbonStripHeight = 12;
constexpr double kRibbonLabelGap = 4; // the spacing's base unit

// Treats NaN as equal to NaN, so setting a missing value again neither restarts anything nor
// signals.
bool ribbonItemSame(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

} // namespace

ThresholdRibbonStripItem::ThresholdRibbonStripItem(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

void ThresholdRibbonStripItem::show(const ThresholdRibbonPainter &painter)
{
    // The new painter is stored in any case, but a repaint is scheduled only for the first one or
    // when the look differs.
    const bool changed = !m_painter || painter.shouldRepaint(*m_painter);
    m_painter = painter;
    if (changed)
        update();
}

void ThresholdRibbonStripItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    ++m_paints;
    if (!m_painter)
        return;
    // The item is wider than the ribbon by kNeedleReach on each side, which leaves room for the
    // needle at both ends. Shifting the origin makes x = 0 the ribbon's left edge, and the width
    // is reduced by the same margins.
    painter->translate(kNeedleReach, 0);
    m_painter->paint(*painter, QSizeF(width() - 2 * kNeedleReach, height()));
}

ThresholdRibbonLabelsItem::ThresholdRibbonLabelsItem(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

void ThresholdRibbonLabelsItem::show(const RibbonLabelRow &row, const QFont &font)
{
    m_row = row;
    m_font = font;
    update();
}

void ThresholdRibbonLabelsItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    painter->setFont(m_font);
    const QFontMetricsF metrics(m_font);
    for (const RibbonPlacedLabel &label : m_row.labels) {
        painter->setPen(label.color);
        // drawText places the baseline at the given point, so the ascent is added to the label's
        // top.
        painter->drawText(label.topLeft + QPointF(0, metrics.ascent()), label.text);
    }
}

ThresholdRibbonItem::ThresholdRibbonItem(QQuickItem *parent)
    : QQuickItem(parent)
    , m_glide(new ValueGlide([this](double v) { setDisplay(v); }, [this] { return animationsDisabled(); }, this))
    , m_strip(new ThresholdRibbonStripItem(this))
    , m_labelRow(new ThresholdRibbonLabelsItem(this))
{
    // Taken once as the starting colour; a later setColors does not change it.
    m_color = m_colors.textPrimary;
    rebuild();
}

// The glide's callbacks use this item, so it is stopped before the members they touch are
// destroyed.
ThresholdRibbonItem::~ThresholdRibbonItem() { m_glide->stop(); }

// There are three cases: the target is already on display, it can be glided to, or it must be
// shown at once because animations are off or one end is not finite. NaN thus never enters a
// glide. In each case rebuild() runs before inputsChanged is emitted.
void ThresholdRibbonItem::setValue(double value)
{
    if (ribbonItemSame(value, m_value))
        return;
    m_value = value;
    const double target = value;
    const double shown = m_display;
    if (ribbonItemSame(target, shown)) {
        m_glide->settle(target);
    } else if (!animationsDisabled() && std::isfinite(target) && std::isfinite(shown)) {
        // From where the needle is, so that an unfinished glide turns smoothly;
        // a step shows once the needle moves a device pixel.
        const ThresholdRibbonPainter now = painter();
        // m_value is already the new one, so both positions come from the same painter inputs and
        // differ only in the displayed value. If either has no needle position, the step is 0.
        const auto from = now.withDisplayValue(shown).needleX(width());
        const auto to = now.withDisplayValue(target).needleX(width());
        m_glide->setVisibleStep(from && to ? visibleStepOver(target - shown, std::abs(*to - *from), this) : 0.0);
        // If a glide from 20 to 60 has reached 40 when 50 is set, the new one runs from 40 to 50.
        m_glide->start(shown, target);
    } else {
        m_glide->settle(target);
        // Assigned directly instead of through setDisplay, so the signal has to be sent here;
        // rebuild() below hands the strip its new painter.
        m_display = target;
        Q_EMIT displayValueChanged();
    }
    rebuild();
    Q_EMIT inputsChanged();
}

void ThresholdRibbonItem::setBands(const QList<GaugeBand> &bands)
{
    if (bands == m_bands)
        return;
    m_bands = bands;
    rebuild();
    Q_EMIT inputsChanged();
}

QVariantList ThresholdRibbonItem::bandsVariant() const
{
    QVariantList out;
    for (const GaugeBand &band : m_bands)
        out.append(QVariantMap{{u"from"_s, band.from}, {u"to"_s, band.to}, {u"color"_s, band.color}});
    return out;
}

void ThresholdRibbonItem::setBandsVariant(const QVariantList &bands)
{
    QList<GaugeBand> next;
    for (const QVariant &entry : bands) {
        const QVariantMap map = entry.toMap();
        // A missing key reads as 0 or as an invalid colour, and the entry is still kept.
        next.append({map.value(u"from"_s).toDouble(), map.value(u"to"_s).toDouble(),
                     map.value(u"color"_s).value<QColor>()});
    }
    setBands(next);
}

void ThresholdRibbonItem::setColor(const QColor &color)
{
    if (color.rgba() == m_color.rgba())
        return;
    m_color = color;
    rebuild();
    Q_EMIT inputsChanged();
}

void ThresholdRibbonItem::setMarks(const QList<double> &marks)
{
    if (marks == m_marks)
        return;
    m_marks = marks;
    rebuild();
    Q_EMIT inputsChanged();
}

void ThresholdRibbonItem::setLabels(const QList<RibbonLabel> &labels)
{
    if (labels == m_labels)
        return;
    m_labels = labels;
    rebuild();
    Q_EMIT inputsChanged();
}

QVariantList ThresholdRibbonItem::labelsVariant() const
{
    QVariantList out;
    for (const RibbonLabel &label : m_labels) {
        QVariantMap map{{u"value"_s, label.value}, {u"text"_s, label.text}};
        // The key is left out when the label has no colour of its own, so a round trip through
        // setLabelsVariant keeps it unset.
        if (label.color)
            map.insert(u"color"_s, *label.color);
        out.append(map);
    }
    return out;
}

void ThresholdRibbonItem::setLabelsVariant(const QVariantList &labels)
{
    QList<RibbonLabel> next;
    for (const QVariant &entry : labels) {
        const QVariantMap map = entry.toMap();
        RibbonLabel label{map.value(u"value"_s).toDouble(), map.value(u"text"_s).toString(), std::nullopt};
        const QColor color = map.value(u"color"_s).value<QColor>();
        if (color.isValid())
            label.color = color;
        next.append(label);
    }
    setLabels(next);
}

void ThresholdRibbonItem::setSemanticLabel(const QString &label)
{
    if (label == m_semanticLabel)
        return;
    // Not part of the painting, so no rebuild is needed.
    m_semanticLabel = label;
    Q_EMIT inputsChanged();
}

void ThresholdRibbonItem::setColors(const FernloColors &colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    rebuild();
    Q_EMIT themeChanged();
}

void ThresholdRibbonItem::setDataViz(const FernloDataViz &dataViz)
{
    if (dataViz == m_dataViz)
        return;
    m_dataViz = dataViz;
    rebuild();
    Q_EMIT themeChanged();
}

void ThresholdRibbonItem::setEffects(const FernloEffects &effects)
{
    if (effects == m_effects)
        return;
    m_effects = effects;
    rebuild();
    Q_EMIT themeChanged();
}

void ThresholdRibbonItem::setType(const FernloTypography &type)
{
    if (type == m_type)
        return;
    m_type = type;
    rebuild();
    Q_EMIT themeChanged();
}

bool ThresholdRibbonItem::isGliding() const { return m_glide->isGliding(); }

ThresholdRibbonPainter ThresholdRibbonItem::painter() const
{
    // With animations off the real value is shown, even if m_display still holds a position from
    // an interrupted glide.
    const double shown = animationsDisabled() ? m_value : m_display;
    return ThresholdRibbonPainter(m_bands, m_value, shown, m_color, m_dataViz.track, m_effects.ribbonInactiveOpacity,
                                  m_marks);
}

void ThresholdRibbonItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Nothing laid out here depends on the item's height. Ignoring height changes also keeps
    // rebuild(), which sets the implicit height, from triggering itself.
    if (newGeometry.width() != oldGeometry.width())
        rebuild();
}

bool ThresholdRibbonItem::animationsDisabled() const
{
    const KorvoMotionSettings *settings = KorvoMotionSettings::of(this);
    // Without settings, animations stay on.
    return settings && settings->disableAnimations();
}

// Runs for each glide step, so it avoids the label measuring and layout that rebuild() does.
void ThresholdRibbonItem::setDisplay(double display)
{
    if (ribbonItemSame(display, m_display))
        return;
    m_display = display;
    m_strip->show(painter());
    Q_EMIT displayValueChanged();
}

void ThresholdRibbonItem::rebuild()
{
    const double w = width();
    const double reach = ThresholdRibbonStripItem::kNeedleReach;
    // Starts left of the item by the needle's reach, so the ribbon itself still lines up with x =
    // 0.
    m_strip->setPosition(QPointF(-reach, 0));
    m_strip->setSize(QSizeF(w + 2 * reach, kRibbonStripHeight));
    const ThresholdRibbonPainter strip = painter();
    m_strip->show(strip);

    double height = kRibbonStripHeight;
    if (m_labels.isEmpty()) {
        m_labelRow->setVisible(false);
        // Clears the old labels as well as hiding the row.
        m_labelRow->show({}, {});
    } else {
        FernloTextStyle style = m_type.mono;
        const QFont font = paintedTextPainter(textEnvironmentOf(this), style.font(), QString())->font();
        // Uses the strip's own domain and the same width, so each label is placed on the scale
        // that the ribbon uses.
        const RibbonLabelRow row = ribbonLabelRow(m_labels, strip.domain(), w, font, m_colors.textSecondary);
        m_labelRow->setVisible(!row.labels.isEmpty());
        m_labelRow->setPosition(QPointF(0, kRibbonStripHeight + kRibbonLabelGap));
        // Unclipped: a text wider than the row runs past its right edge.
        m_labelRow->setSize(QSizeF(row.labels.isEmpty() ? 0 : std::max(w, row.right), row.height));
        m_labelRow->show(row, font);
        // A label row of 14 gives 12 + 4 + 14 = 30; without labels the height stays at 12.
        height += kRibbonLabelGap + row.height;
    }
    setImplicitHeight(height);
}

} // namespace korvo::ds

#include "moc_thresholdribbonitem.cpp"

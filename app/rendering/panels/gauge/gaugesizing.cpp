/*
 * Divides a box into padding and room for a gauge, and scales the gauge down when the box cannot
 * hold it. A new text, type, padding, size, parent or scene leads to relayout, which measures the
 * text if needed, asks fitGauge for the padding, places the gauge and ends in shrinkGauge. A
 * change of the gauge's own implicit size goes straight to shrinkGauge. Both wait until the
 * component is complete.
 */
#include "rendering/panels/gauge/gaugesizing.h"

#include "design_system/components/instruments/korvogaugepainter.h"

#include <algorithm>
#include <cmath>

namespace korvo {

namespace {

// The padding within 0 .. max(0, (bound - need) / 2); the whole padding for
// an unbounded or NaN bound.
double gsClampedPadding(double padding, double bound, double need)
{
    if (!std::isfinite(bound))
        return padding;
    // With padding 12 and need 18, a bound of 30 leaves room for 6 on each side, and a bound of 10
    // leaves 0. The max matters because std::clamp requires an upper limit no lower than its lower
    // one.
    const double room = std::max(0.0, (bound - need) / 2);
    return std::clamp(padding, 0.0, room);
}

} // namespace

double gaugeReservedTextHeight(double typeScale) { return 18 * typeScale; }

double gaugeShrinkToFit(QSizeF box, QSizeF needed)
{
    double scale = 1;
    // A box of 100 x 20 for a need of 80 x 40 passes the width and gives 0.5 for the height.
    if (needed.width() > box.width())
        scale = std::min(scale, std::max(0.0, box.width()) / needed.width());
    if (needed.height() > box.height())
        scale = std::min(scale, std::max(0.0, box.height()) / needed.height());
    return scale;
}

GaugeFit fitGauge(double maxWidth, double maxHeight, double minInlineWidth, double typeScale, double basePadding)
{
    GaugeFit fit;
    fit.verticalPadding = gsClampedPadding(basePadding, maxHeight, gaugeReservedTextHeight(typeScale));
    fit.horizontalPadding = gsClampedPadding(basePadding, maxWidth, minInlineWidth);
    const double innerWidth = maxWidth - 2 * fit.horizontalPadding;
    const double innerHeight = maxHeight - 2 * fit.verticalPadding;
    // NaN compares false both ways: take it over the other side.
    fit.side = std::isnan(innerWidth) || std::isnan(innerHeight) ? std::nan("")
                                                                 : std::min(innerWidth, innerHeight);
    fit.size = ds::gaugeSizeForSide(fit.side);
    return fit;
}

GaugeSized::GaugeSized(QQuickItem *parent) : QQuickItem(parent) {}

void GaugeSized::setValueText(const QString &text)
{
    if (m_valueText == text)
        return;
    m_valueText = text;
    Q_EMIT inputsChanged();
    relayout();
}

void GaugeSized::setUnit(const QString &unit)
{
    if (m_unit == unit)
        return;
    m_unit = unit;
    Q_EMIT inputsChanged();
    relayout();
}

void GaugeSized::setType(const ds::FernloTypography &type)
{
    if (m_type == type)
        return;
    m_type = type;
    Q_EMIT inputsChanged();
    relayout();
}

void GaugeSized::setBasePadding(double padding)
{
    if (m_basePadding == padding)
        return;
    m_basePadding = padding;
    Q_EMIT inputsChanged();
    relayout();
}

void GaugeSized::setGauge(QQuickItem *gauge)
{
    if (m_gauge == gauge)
        return;
    disconnect(m_gaugeWidth);
    disconnect(m_gaugeHeight);
    // The gauge being let go gets its natural size back, since nothing here will scale it again.
    if (m_gauge)
        m_gauge->setScale(1);
    m_gauge = gauge;
    if (gauge) {
        // A new value text or state changes what the gauge needs.
        m_gaugeWidth = connect(gauge, &QQuickItem::implicitWidthChanged, this, &GaugeSized::shrinkGauge);
        m_gaugeHeight = connect(gauge, &QQuickItem::implicitHeightChanged, this, &GaugeSized::shrinkGauge);
    }
    Q_EMIT inputsChanged();
    relayout();
}

void GaugeSized::componentComplete()
{
    // The base call comes first: it marks the item complete, and relayout returns early without
    // that mark.
    QQuickItem::componentComplete();
    relayout();
}

void GaugeSized::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move changes neither the padding nor the scale.
    if (newGeometry.size() != oldGeometry.size())
        relayout();
}

void GaugeSized::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange || change == ItemParentHasChanged)
        relayout(); // the ambient font may differ there
}

void GaugeSized::relayout()
{
    if (!isComponentComplete())
        return;
    MeasureKey key{m_valueText, m_unit, m_type, ds::textEnvironmentOf(this).ambientFont};
    // The measured width depends on these four values alone, so a resize or new padding reuses it.
    if (!m_key || !(*m_key == key)) {
        m_minInlineWidth = ds::gaugeMinInlineWidth(ds::textEnvironmentOf(this), m_type, m_unit, m_valueText);
        m_key = std::move(key);
        ++m_measures;
    }
    const GaugeFit fit = fitGauge(width(), height(), m_minInlineWidth, m_type.scale, m_basePadding);
    if (m_gauge) {
        m_gauge->setPosition(QPointF(fit.horizontalPadding, fit.verticalPadding));
        m_gauge->setSize(QSizeF(std::max(0.0, width() - 2 * fit.horizontalPadding),
                                std::max(0.0, height() - 2 * fit.verticalPadding)));
    }
    if (!(fit == m_fit)) {
        m_fit = fit;
        Q_EMIT fitChanged();
    }
    // Needed even when the fit is unchanged, as the gauge itself may be a new one.
    shrinkGauge();
}

void GaugeSized::shrinkGauge()
{
    if (!m_gauge || !isComponentComplete())
        return;
    // The gauge keeps its smallest form's text whole and grows past a lower
    // box, evenly into the padding around it; only what the whole box cannot
    // hold shrinks it, about the box's centre, instead of letting it spill.
    const double scale = gaugeShrinkToFit(size(), QSizeF(m_gauge->implicitWidth(), m_gauge->implicitHeight()));
    m_gauge->setTransformOrigin(QQuickItem::Center);
    // Set before the comparison below, because a newly assigned gauge may carry another scale
    // although the stored one is equal.
    m_gauge->setScale(scale);
    if (scale == m_gaugeScale)
        return;
    m_gaugeScale = scale;
    Q_EMIT gaugeScaleChanged();
}

} // namespace korvo

/*
 * Recomputes the layout results of the two QML items by passing their size, inputs and theme
 * metrics to the bargauge functions. Setters store the value, announce it and then call
 * relayout(), which returns early until the component is complete, so the initial QML assignments
 * cost one pass instead of one each. From then on a resize, a theme change or, for the list, a
 * model rebuild runs it again.
 */
#include "rendering/panels/bargauge/bargaugeitems.h"

#include "design_system/components/status/paintedtextpainter.h"
#include "design_system/theme/fernlo.h"

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The bar metrics of the theme in force at `item`; the defaults without one.
bargauge::BarMetrics bgiMetrics(const QQuickItem *item, const QString &valueText)
{
    bargauge::BarMetrics metrics;
    if (!ds::Fernlo::of(item))
        return metrics;
    const ds::FernloTypography type = ds::flType(item);
    metrics.typeScale = type.scale;
    metrics.titleLineHeight = 18.0 * type.scale;
    // An empty value is measured as "0", so a bar without text still reserves a full value line.
    const auto painter = ds::paintedTextPainter(item, type.figure.font(), valueText.isEmpty() ? u"0"_s : valueText, 1);
    painter->layout();
    metrics.valueLineHeight = painter->height();
    return metrics;
}

// The item is the connection's context object, so the connection ends with the item and the lambda
// cannot outlive the `this` it captures. The theme is looked up once, at the call; without one the
// returned connection is empty.
QMetaObject::Connection bgiWatchTheme(QQuickItem *item, const std::function<void()> &relayout)
{
    if (ds::Fernlo *theme = ds::Fernlo::of(item))
        return QObject::connect(theme, &ds::Fernlo::themeChanged, item, relayout);
    return {};
}

} // namespace

BargaugeBarItem::BargaugeBarItem(QQuickItem *parent)
    : QQuickItem(parent)
{
}

// The equality check spares an unchanged bar the text measuring in relayout(). As in the other
// setters, inputsChanged goes out before the new layout exists, so its handlers still read the
// previous boxes; the new ones are announced by geometryChanged.
void BargaugeBarItem::setBar(const BargaugeBar &bar)
{
    if (m_bar == bar)
        return;
    m_bar = bar;
    Q_EMIT inputsChanged();
    relayout();
}

void BargaugeBarItem::setAnatomy(int anatomy)
{
    if (m_anatomy == anatomy)
        return;
    m_anatomy = anatomy;
    Q_EMIT inputsChanged();
    relayout();
}

void BargaugeBarItem::setVertical(bool vertical)
{
    if (m_vertical == vertical)
        return;
    m_vertical = vertical;
    Q_EMIT inputsChanged();
    relayout();
}

void BargaugeBarItem::setTitleWidth(double width)
{
    if (m_columns.titleWidth == width)
        return;
    m_columns.titleWidth = width;
    Q_EMIT inputsChanged();
    relayout();
}

void BargaugeBarItem::setValueWidth(double width)
{
    if (m_columns.valueWidth == width)
        return;
    m_columns.valueWidth = width;
    Q_EMIT inputsChanged();
    relayout();
}

void BargaugeBarItem::componentComplete()
{
    // The base call must come first: it is what makes isComponentComplete() true, and without it
    // relayout() would return early.
    QQuickItem::componentComplete();
    m_themeWatch = bgiWatchTheme(this, [this] { relayout(); });
    relayout();
}

void BargaugeBarItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move changes nothing, since the boxes are relative to the item's top left.
    if (newGeometry.size() != oldGeometry.size())
        relayout();
}

void BargaugeBarItem::relayout()
{
    if (!isComponentComplete())
        return;
    const bargauge::BarMetrics metrics = bgiMetrics(this, m_bar.valueText);
    // The anatomy arrives from QML as a plain int; the clamp keeps the cast within the four
    // enumerators, so 7 becomes titleBelow.
    const auto anatomy = static_cast<bargauge::BarAnatomy>(std::clamp(m_anatomy, 0, 3));
    // height() always fills the optional, so the bar counts as bounded even at height 0 and
    // barGeometry's natural heights are not used here.
    m_geometry = bargauge::barGeometry(anatomy,
                                       m_vertical ? bargauge::BarOrientation::vertical
                                                  : bargauge::BarOrientation::horizontal,
                                       m_bar.hasTitle, width(), height(), m_columns, metrics);
    // Stays 0 without a theme or a text, and fitScale then judges the height alone.
    double textWidth = 0;
    if (ds::Fernlo::of(this) && !m_bar.valueText.isEmpty()) {
        const auto painter = ds::paintedTextPainter(this, ds::flType(this).figure.font(), m_bar.valueText, 1);
        painter->layout();
        textWidth = painter->width();
    }
    m_valueScale = bargauge::fitScale(textWidth, metrics.valueLineHeight, m_geometry.valueBox.width(),
                                      m_geometry.valueBox.height());
    Q_EMIT geometryChanged();
}

BargaugeListLayout::BargaugeListLayout(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void BargaugeListLayout::setModel(BargaugeModel *model)
{
    if (m_model == model)
        return;
    // Cut before the pointer changes, otherwise rebuilds of the previous model would go on
    // triggering layouts here. Setting null keeps the last results, since relayout() returns
    // without a model.
    QObject::disconnect(m_modelWatch);
    m_model = model;
    if (model)
        m_modelWatch = connect(model, &BargaugeModel::rebuilt, this, &BargaugeListLayout::relayout);
    Q_EMIT modelChanged();
    relayout();
}

void BargaugeListLayout::componentComplete()
{
    QQuickItem::componentComplete();
    m_themeWatch = bgiWatchTheme(this, [this] { relayout(); });
    relayout();
}

void BargaugeListLayout::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        relayout();
}

void BargaugeListLayout::relayout()
{
    if (!isComponentComplete() || !m_model)
        return;
    const int count = m_model->barCount();
    const bool themed = ds::Fernlo::of(this) != nullptr;
    const double scale = themed ? ds::flType(this).scale : 1.0;
    // Cleared on each pass so that widths from an earlier titleLeft layout do not survive a change
    // of anatomy.
    m_columns = {};
    if (m_model->vertical()) {
        const double minTarget = themed ? ds::flSpacing(this).minTarget : 44.0;
        const bargauge::VerticalListLayout layout =
            bargauge::verticalListLayout(count, width(), m_model->gap(), minTarget);
        m_scrolling = layout.scrolling;
        m_anatomy = bargauge::BarAnatomy::titleBelow;
        m_columnWidth = layout.columnWidth;
        // The extent that does not apply is set to 0 in either branch, so no value of the other
        // orientation lingers.
        m_rowHeight = 0;
    } else {
        const bargauge::HorizontalListLayout layout =
            bargauge::horizontalListLayout(count, height(), m_model->gap(), scale);
        m_scrolling = layout.scrolling;
        m_anatomy = layout.anatomy;
        m_rowHeight = layout.rowHeight;
        m_columnWidth = 0;
        if (m_anatomy == bargauge::BarAnatomy::titleLeft && themed) {
            const ds::FernloTypography type = ds::flType(this);
            // Measured with the outer padding taken off both sides. The fonts come from the theme,
            // so without one the columns stay 0.
            m_columns = bargauge::rowColumns(m_model->values(), type.label.font(), type.figure.font(),
                                             width() - 2 * bargauge::barPadding);
        }
    }
    Q_EMIT layoutChanged();
}

} // namespace korvo

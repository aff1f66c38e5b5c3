/*
 * Keeps the slices, options and layout of one pie chart panel, and paints them through two items,
 * the doughnut and the legend. rebuild derives slices and options from the panel input and hands
 * over to relayout, which measures and places everything; a new body size or theme enters at
 * relayout directly. relayout ends by emitting changed, on which both items repaint from the
 * model. The painters rely on slices, geometry and font belonging to the same relayout.
 */
#include "rendering/panels/piechart/piechartmodel.h"

#include "design_system/painters/painttally.h"

#include "design_system/theme/fernlo.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

PiechartModel::PiechartModel(QObject *parent) : PanelModelBase(parent) {}

void PiechartModel::setBodySize(const QSizeF &size)
{
    // An unchanged size stops here, which spares a full relayout and a repaint of both items.
    if (size == m_bodySize)
        return;
    m_bodySize = size;
    Q_EMIT bodySizeChanged();
    relayout();
}

void PiechartModel::componentComplete()
{
    followTheme();
    PanelModelBase::componentComplete();
}

void PiechartModel::followTheme()
{
    ds::Fernlo *fernlo = ds::Fernlo::of(this);
    if (!fernlo)
        return;
    // Drops the connection of an earlier call, so that calling this again does not run relayout
    // twice per theme change. Without a theme object nothing is watched, and relayout uses the
    // default typography.
    disconnect(m_themeWatch);
    m_themeWatch = connect(fernlo, &ds::Fernlo::themeChanged, this, &PiechartModel::relayout);
}

QString PiechartModel::accessibleText() const
{
    // Reads like "A: 5, B: 3", with the formatted texts in slice order; without slices it is
    // empty.
    QStringList parts;
    parts.reserve(m_slices.size());
    for (const PiechartBody::Slice &slice : m_slices)
        parts.append(slice.label + u": "_s + slice.text);
    return parts.join(u", "_s);
}

void PiechartModel::rebuild()
{
    // Without an input the slices become empty and the text falls back to the default, while the
    // three options keep their last values.
    QList<PiechartBody::Slice> slices;
    QString noDataText = u"No data"_s;
    bool showLabels = m_showLabels;
    bool showLegend = m_showLegend;
    PiechartBody::LegendPosition position = m_position;
    if (input()) {
        const PanelBuild &build = input()->build();
        const KorvoGrafanaTheme theme = build.theme.value_or(KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark));
        slices = PiechartBody::buildSlices(build.panel, build.frames, theme);
        noDataText = PiechartBody::noDataText(build.panel);
        showLabels = PiechartBody::showLabels(build.panel);
        showLegend = PiechartBody::showLegend(build.panel);
        position = PiechartBody::legendPosition(build.panel);
    }
    // New frames with the same slices (a push of the same values) change
    // nothing that is drawn.
    if (m_laidOut && slices == m_slices && noDataText == m_noDataText && showLabels == m_showLabels
        && showLegend == m_showLegend && position == m_position)
        return;
    // All members are stored before relayout runs, since it takes its slices and options from them
    // and not from arguments.
    m_slices = std::move(slices);
    m_noDataText = std::move(noDataText);
    m_showLabels = showLabels;
    m_showLegend = showLegend;
    m_position = position;
    relayout();
}

void PiechartModel::relayout()
{
    const ds::Fernlo *fernlo = ds::Fernlo::of(this);
    // This font both measures the texts here and draws them in the items; a different one in
    // either place would break the fit of labels and elided entries.
    m_font = fernlo ? fernlo->type().micro.font() : ds::FernloTypography::scaled(1.0).micro.font();
    const bool right = m_position == PiechartBody::LegendPosition::right;
    // The 0.4 must match the share piechartBodyLayout grants a legend on the right; a larger value
    // here would lay out entries wider than the visible area.
    const double legendWidth = right ? 0.4 * m_bodySize.width() : m_bodySize.width();
    m_legend = m_showLegend ? piechartLegendLayout(m_slices, m_position, legendWidth, m_font) : PiechartLegendLayout{};
    // The order matters: the legend's content size feeds the body layout, whose chart size feeds
    // the doughnut.
    m_layout = piechartBodyLayout(m_bodySize, m_showLegend && !m_slices.isEmpty(), m_position, m_legend.contentSize);
    m_doughnut = piechartDoughnutGeometry(m_slices, m_layout.chart.size(), m_showLabels, m_font);
    // Until this is set, rebuild cannot take its early return, so the first build is laid out even
    // when it equals the initial members.
    m_laidOut = true;
    Q_EMIT changed();
}

namespace {

// A ring sector from `start` spanning `span` degrees, clockwise from twelve o'clock.
QPainterPath pieSectorPath(const PiechartDoughnutGeometry &g, double start, double span)
{
    const QRectF outer(g.centre.x() - g.outerRadius, g.centre.y() - g.outerRadius, 2 * g.outerRadius,
                       2 * g.outerRadius);
    const QRectF inner(g.centre.x() - g.innerRadius, g.centre.y() - g.innerRadius, 2 * g.innerRadius,
                       2 * g.innerRadius);
    // QPainterPath angles run counter-clockwise from three o'clock.
    const double qtStart = 90.0 - start;
    // The outer arc runs clockwise through a negative sweep, and the inner one runs back the other
    // way; arcTo joins them with a straight edge. For start 90 and span 90, the outer arc goes
    // from 0 to -90 in Qt's angles and the inner one from -90 back to 0.
    QPainterPath path;
    path.arcMoveTo(outer, qtStart);
    path.arcTo(outer, qtStart, -span);
    path.arcTo(inner, qtStart - span, span);
    path.closeSubpath();
    return path;
}

} // namespace

PiechartDoughnut::PiechartDoughnut(QQuickItem *parent) : ds::ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

void PiechartDoughnut::setModel(PiechartModel *model)
{
    if (model == m_model)
        return;
    // Without this the previous model would go on triggering repaints of this item.
    disconnect(m_watch);
    m_model = model;
    if (model)
        m_watch = connect(model, &PiechartModel::changed, this, [this] { update(); });
    Q_EMIT modelChanged();
    update();
}

void PiechartDoughnut::paint(QPainter *painter)
{
    ds::PaintTally::count(this);
    if (!m_model || !m_model->hasSlices())
        return;
    const ds::FernloColors colors = ds::flColors(this);
    const PiechartDoughnutGeometry &g = m_model->doughnut();
    const QList<PiechartBody::Slice> &slices = m_model->slices();
    painter->setRenderHint(QPainter::Antialiasing);
    double total = 0;
    for (const double span : g.spanAngles)
        total += span;
    // Slices exist but none is positive, so a neutral ring stands in for them. Its sweep stops
    // just short of a full turn, which keeps the ends of the arcs apart.
    if (total <= 0) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors.neutralFill);
        painter->drawPath(pieSectorPath(g, 0, 359.999));
    }
    // Outlining each sector in the surface colour shows as a thin gap between neighbours.
    painter->setPen(QPen(colors.surface, 2));
    for (qsizetype i = 0; i < slices.size() && i < g.spanAngles.size(); ++i) {
        // An empty sector would still get its outline, drawn as a stray line across the ring.
        if (g.spanAngles[i] <= 0)
            continue;
        painter->setBrush(slices[i].color);
        // A slice that holds the whole total is shortened in the same way as the neutral ring.
        const double span = g.spanAngles[i] >= 360 ? 359.999 : g.spanAngles[i];
        painter->drawPath(pieSectorPath(g, g.startAngles[i], span));
    }
    if (g.labels.isEmpty())
        return;
    painter->setFont(m_model->textFont());
    // The labels come last, so that no sector covers a connector.
    for (const PiechartLabel &label : g.labels) {
        painter->setPen(QPen(colors.textSecondary, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawPolyline(label.connector.constData(), int(label.connector.size()));
        painter->setPen(colors.textPrimary);
        painter->drawText(label.rect, Qt::AlignLeft | Qt::AlignVCenter, label.text);
    }
}

PiechartLegend::PiechartLegend(QQuickItem *parent) : ds::ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

void PiechartLegend::setModel(PiechartModel *model)
{
    if (model == m_model)
        return;
    disconnect(m_watch);
    m_model = model;
    if (model)
        m_watch = connect(model, &PiechartModel::changed, this, [this] { update(); });
    Q_EMIT modelChanged();
    update();
}

void PiechartLegend::paint(QPainter *painter)
{
    ds::PaintTally::count(this);
    if (!m_model)
        return;
    const ds::FernloColors colors = ds::flColors(this);
    const QList<PiechartBody::Slice> &slices = m_model->slices();
    const QList<PiechartLegendEntry> &entries = m_model->legend().entries;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(m_model->textFont());
    // Entry i belongs to slice i, because the legend layout adds one entry per slice in order. A
    // hidden legend has no entries, so nothing is drawn.
    for (qsizetype i = 0; i < entries.size() && i < slices.size(); ++i) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(slices[i].color);
        painter->drawEllipse(entries[i].swatch);
        painter->setPen(colors.textSecondary);
        // The entry's label is already elided to this rectangle, so it is used here instead of the
        // slice's full label.
        painter->drawText(entries[i].text, Qt::AlignLeft | Qt::AlignVCenter, entries[i].label);
    }
}

} // namespace korvo

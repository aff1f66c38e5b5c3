/*
 * Turns the panel's current build into what the QML shows: either finished bars or, when in scope,
 * instrument rows with a tooltip. rebuild() refills all cached members in one go and the getters
 * only read them. Colours are baked into the bars, so a change of the visual settings needs a
 * rebuild and not just a repaint.
 */
#include "rendering/panels/bargauge/bargaugemodel.h"

#include "design_system/color/legibility.h"
#include "rendering/panels/bargauge/bargaugevalues.h"

using namespace Qt::StringLiterals;

namespace korvo {

// The axis comes first, since ranges and markers need its resolved steps, and labelColor is
// derived from the finished barColor.
BargaugeBar BargaugeBar::of(const bargauge::BarValue &value, const KorvoGrafanaTheme &theme,
                            const ds::FernloColors &colors, const ds::FernloDataViz &dataViz)
{
    const bargauge::BarAxis axis = bargauge::axisOf(value.config);
    BargaugeBar bar;
    bar.valueText = bargauge::valueText(value.value);
    bar.hasTitle = value.title.has_value();
    bar.title = value.title.value_or(QString());
    bar.min = axis.min;
    bar.max = axis.max;
    bar.shown = bargauge::clampToAxis(value.value.numeric, axis.min, axis.max);
    bar.barColor = bargauge::resolveColor(value.value, colors.textPrimary);
    bar.labelColor = ds::textGradeOf(bar.barColor, colors.surface);
    bar.accessibleName = bar.hasTitle ? bar.title + u", "_s + bar.valueText : bar.valueText;
    // Gets the raw number, not bar.shown: for NaN no band is active, although the bar itself
    // stands at min.
    bar.ranges = bargauge::buildRanges(axis.steps, value.value.numeric, dataViz.inactiveBandOpacity, axis.max,
                                       axis.min, theme);
    bar.markers = bargauge::boundaries(axis.steps, axis.max, axis.min);
    return bar;
}

BargaugeModel::BargaugeModel(QObject *parent) : PanelModelBase(parent) {}

void BargaugeModel::setDataViz(const ds::FernloDataViz &dataViz)
{
    if (m_dataViz == dataViz)
        return;
    m_dataViz = dataViz;
    Q_EMIT colorsChanged();
    // The opacity of inactive bands is stored in each bar's range colours, so existing bars would
    // keep the old one.
    requestRebuild();
}

BargaugeBar BargaugeModel::emptyBar() const
{
    BargaugeBar bar;
    bar.min = m_emptyMin;
    bar.max = m_emptyMax;
    bar.shown = m_emptyMin;
    bar.barColor = Qt::transparent;
    return bar;
}

// Any index outside the list, negative ones included, gives the empty bar, so a caller holding an
// outdated index still gets a drawable value.
BargaugeBar BargaugeModel::barAt(int index) const
{
    return index >= 0 && index < m_bars.size() ? m_bars.at(index) : emptyBar();
}

QVariantList BargaugeModel::bars() const
{
    QVariantList list;
    for (const BargaugeBar &bar : m_bars)
        list.append(QVariant::fromValue(bar));
    return list;
}

QVariantList BargaugeModel::readings() const
{
    QVariantList list;
    for (const BargaugeInstrumentRow &row : m_rows)
        list.append(QVariant::fromValue(row.reading));
    return list;
}

// An invalid QVariant when there are no rows, which a caller can tell from a real reading.
QVariant BargaugeModel::reading() const
{
    return m_rows.isEmpty() ? QVariant() : QVariant::fromValue(m_rows.first().reading);
}

void BargaugeModel::rebuild()
{
    // Everything is reset before the input is looked at, so without one the model ends up empty,
    // horizontal and on a 0..100 axis.
    ++m_builds;
    m_values.clear();
    m_bars.clear();
    m_rows.clear();
    m_tooltip.clear();
    m_emptyMin = 0;
    m_emptyMax = 100;
    m_orientation = bargauge::BarOrientation::horizontal;
    m_gap = 10;
    if (input()) {
        const PanelBuild &build = input()->build();
        const Panel &panel = build.panel;
        const KorvoGrafanaTheme theme =
            build.theme.value_or(KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark));
        m_orientation = bargauge::orientationOf(panel);
        m_gap = bargauge::gapOf(panel);
        // Read before the scope test, so emptyBar() has the configured axis in both modes.
        if (panel.fieldConfig) {
            m_emptyMin = panel.fieldConfig->defaults.min.value_or(0.0);
            m_emptyMax = panel.fieldConfig->defaults.max.value_or(100.0);
        }
        // Only one side is filled: in scope the rows and tooltip, otherwise the values and bars.
        // The other stays empty from the reset above.
        if (inScope()) {
            m_rows = BargaugePanel::instrumentRows(colors(), panel, build.frames, build.isStale, theme);
            m_tooltip = BargaugePanel::instrumentTooltip(m_rows, build.staleTimestamp);
        } else {
            m_values = bargauge::barValues(panel, build.frames, theme);
            for (const bargauge::BarValue &value : std::as_const(m_values))
                m_bars.append(BargaugeBar::of(value, theme, colors(), m_dataViz));
        }
    }
    // Sent last and on every path, because BargaugeListLayout reads the new contents as soon as it
    // arrives.
    Q_EMIT rebuilt();
}

} // namespace korvo

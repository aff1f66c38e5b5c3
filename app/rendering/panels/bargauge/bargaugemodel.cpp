#include "rendering/panels/bargauge/bargaugemodel.h"

#include "design_system/color/legibility.h"
#include "rendering/panels/bargauge/bargaugevalues.h"

using namespace Qt::StringLiterals;

namespace korvo {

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
    bar.ranges = bargauge::buildRanges(axis.steps, value.value.numeric, dataViz.inactiveBandOpacity, axis.max,
                                       axis.min, theme);
    bar.markers = bargauge::boundaries(axis.steps, axis.max, axis.min);
    return bar;
}

BargaugeModel::BargaugeModel(QObject *parent)
    : QObject(parent)
{
}

void BargaugeModel::setInput(PanelInput *input)
{
    if (m_input == input)
        return;
    QObject::disconnect(m_inputConnection);
    m_input = input;
    if (input)
        m_inputConnection = connect(input, &PanelInput::changed, this, &BargaugeModel::rebuild);
    Q_EMIT inputChanged();
    rebuild();
}

void BargaugeModel::setColors(const ds::FernloColors &colors)
{
    if (m_colors == colors)
        return;
    m_colors = colors;
    Q_EMIT colorsChanged();
    rebuild();
}

void BargaugeModel::setDataViz(const ds::FernloDataViz &dataViz)
{
    if (m_dataViz == dataViz)
        return;
    m_dataViz = dataViz;
    Q_EMIT colorsChanged();
    rebuild();
}

void BargaugeModel::setInScope(bool inScope)
{
    if (m_inScope == inScope)
        return;
    m_inScope = inScope;
    Q_EMIT inScopeChanged();
    rebuild();
}

void BargaugeModel::componentComplete()
{
    m_complete = true;
    rebuild();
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

QVariant BargaugeModel::reading() const
{
    return m_rows.isEmpty() ? QVariant() : QVariant::fromValue(m_rows.first().reading);
}

QVariant BargaugeModel::staleTimestamp() const
{
    if (!m_input || !m_input->build().staleTimestamp)
        return {};
    return QVariant(*m_input->build().staleTimestamp);
}

void BargaugeModel::rebuild()
{
    if (!m_complete)
        return;
    ++m_builds;
    m_values.clear();
    m_bars.clear();
    m_rows.clear();
    m_tooltip.clear();
    m_hasLinks = false;
    m_emptyMin = 0;
    m_emptyMax = 100;
    m_orientation = bargauge::BarOrientation::horizontal;
    m_gap = 10;
    if (m_input) {
        const PanelBuild &build = m_input->build();
        const Panel &panel = build.panel;
        const KorvoGrafanaTheme theme =
            build.theme.value_or(KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark));
        m_hasLinks = panel.links && !panel.links->isEmpty();
        m_orientation = bargauge::orientationOf(panel);
        m_gap = bargauge::gapOf(panel);
        if (panel.fieldConfig) {
            m_emptyMin = panel.fieldConfig->defaults.min.value_or(0.0);
            m_emptyMax = panel.fieldConfig->defaults.max.value_or(100.0);
        }
        if (m_inScope) {
            m_rows = BargaugePanel::instrumentRows(m_colors, panel, build.frames, build.isStale, theme);
            m_tooltip = BargaugePanel::instrumentTooltip(m_rows, build.staleTimestamp);
        } else {
            m_values = bargauge::barValues(panel, build.frames, theme);
            for (const bargauge::BarValue &value : std::as_const(m_values))
                m_bars.append(BargaugeBar::of(value, theme, m_colors, m_dataViz));
        }
    }
    Q_EMIT rebuilt();
}

} // namespace korvo

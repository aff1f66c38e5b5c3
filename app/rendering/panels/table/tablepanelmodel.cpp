/*
 * Holds the built columns and their layout, and announces changes to the painted items and QML.
 * rebuild() makes new columns from the input and then lays them out, while a new view width runs
 * the layout step alone and so keeps the formatted cells.
 */
#include "rendering/panels/table/tablepanelmodel.h"

#include "rendering/panels/panelinput.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <cmath>

namespace korvo {

TablePanelModel::TablePanelModel(QObject *parent) : PanelModelBase(parent)
{
    m_emptyText = TablePanelRules::defaultNoValue(Panel());
}

void TablePanelModel::setViewWidth(double width)
{
    // NaN never equals itself, so without the second test each repeated NaN would lay the grid out
    // again.
    if (m_viewWidth == width || (std::isnan(width) && std::isnan(m_viewWidth)))
        return;
    m_viewWidth = width;
    relayout();
}

void TablePanelModel::rebuild()
{
    if (input()) {
        const PanelBuild &build = input()->build();
        ColumnsKey key{build.panel, build.frames, build.theme};
        // Returning here keeps the column objects, and with them the cells they have already
        // formatted.
        if (m_columnsKey && *m_columnsKey == key)
            return;
        const KorvoGrafanaTheme theme = build.theme.value_or(KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark));
        m_columns = TablePanelRules::buildColumns(build.panel, build.frames, theme);
        m_emptyText = TablePanelRules::defaultNoValue(build.panel);
        // The key is moved only now, after the comparison. It stores the theme as given, so no
        // theme and an explicit dark theme count as different.
        m_columnsKey = std::move(key);
    } else {
        m_columns.clear();
        m_emptyText = TablePanelRules::defaultNoValue(Panel());
        m_columnsKey.reset();
    }
    Q_EMIT columnsChanged();
    relayout();
}

void TablePanelModel::relayout()
{
    QList<std::optional<double>> widths;
    widths.reserve(m_columns.size());
    for (const auto &column : std::as_const(m_columns))
        widths.append(column->width());
    TableGridLayout next = tableGridLayout(widths, m_viewWidth, rowCount());
    // An unchanged layout sends no signal, which spares the items a repaint.
    if (next == m_layout)
        return;
    m_layout = std::move(next);
    Q_EMIT layoutChanged();
}

TableColumnList TablePanelModel::columnsOf(Part part) const
{
    if (m_columns.isEmpty())
        return {};
    // With a single column sliced(1) is empty. The check above is needed because both calls
    // require at least one column.
    return part == Part::frozen ? m_columns.first(1) : m_columns.sliced(1);
}

QList<double> TablePanelModel::widthsOf(Part part) const
{
    if (m_columns.isEmpty())
        return {};
    return part == Part::frozen ? QList<double>{m_layout.frozenWidth} : m_layout.restWidths;
}

} // namespace korvo

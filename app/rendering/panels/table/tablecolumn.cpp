/*
 * Turns the first data frame that has fields into table columns and answers per-cell questions
 * about them. buildColumns() picks the frame, lays the panel defaults and then the overrides onto
 * its fields, and gives the resulting columns one shared row count. A column reads its width, mode
 * and alignment from the field's custom JSON at construction but formats no cell then. cell()
 * formats a value when it is first asked for, and cellColor() builds on cell(), so asking for a
 * colour can also format the cell.
 */
#include "rendering/panels/table/tablecolumn.h"

#include "grafana_compat/overrides/fieldoverrides.h"
#include "rendering/panels/table/grafanacolor.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

QJsonObject tableColumnCustom(const Field &field)
{
    if (!field.config() || !field.config()->custom)
        return {};
    return *field.config()->custom;
}

// A config display name wins only when it holds text; otherwise the field's own name is used.
QString tableColumnName(const Field &field)
{
    // An empty display name would leave the header blank.
    if (field.config() && field.config()->displayName && !field.config()->displayName->isEmpty())
        return *field.config()->displayName;
    return field.name();
}

} // namespace

// Members initialise in the order the class declares them, and later ones read earlier ones:
// m_name and m_display need m_field, and the three cell stores are sized from m_rowCount. Keep
// that order when adding or moving members. A negative rowCount becomes 0, as a negative size cast
// to size_t would be huge.
TableColumn::TableColumn(Field field, int rowCount, const KorvoGrafanaTheme &theme)
    : m_field(std::move(field))
    , m_name(tableColumnName(m_field))
    , m_rowCount(std::max(rowCount, 0))
    , m_display(getDisplayProcessor(m_field, theme))
    , m_cells(static_cast<std::size_t>(m_rowCount))
    , m_colorState(static_cast<std::size_t>(m_rowCount), 0)
    , m_colors(static_cast<std::size_t>(m_rowCount))
{
    const QJsonObject custom = tableColumnCustom(m_field);
    m_width = TablePanelRules::doubleOrNull(custom.value(u"width"_s));
    m_mode = TablePanelRules::cellMode(custom);
    m_align = TablePanelRules::align(custom.value(u"align"_s));
}

// The stores are mutable so that a const column can fill them during painting. They are never
// resized after construction, so the returned reference stays valid as long as the column does.
const DisplayValue &TableColumn::cell(int row) const
{
    Q_ASSERT(row >= 0 && row < m_rowCount);
    std::optional<DisplayValue> &slot = m_cells[static_cast<std::size_t>(row)];
    if (!slot) {
        const FieldValues &values = m_field.values();
        // Columns share the longest field's row count: beside a field of 5 values, one of 3 gets
        // null for rows 3 and 4.
        const QJsonValue value = row < values.size() ? values.at(row) : QJsonValue(QJsonValue::Null);
        slot = m_display(value);
        ++m_formatted;
    }
    return *slot;
}

std::optional<QColor> TableColumn::cellColor(int row) const
{
    Q_ASSERT(row >= 0 && row < m_rowCount);
    const auto index = static_cast<std::size_t>(row);
    if (m_colorState[index] == 0) {
        const DisplayValue &value = cell(row);
        const std::optional<QColor> color = value.color ? parseGrafanaColor(*value.color) : std::nullopt;
        // State 1 records a missing or unreadable colour, so that text isn't parsed again on the
        // next paint.
        m_colorState[index] = color ? 2 : 1;
        if (color)
            m_colors[index] = *color;
    }
    if (m_colorState[index] == 1)
        return std::nullopt;
    return m_colors[index];
}

TableColumnList TablePanelRules::buildColumns(const Panel &panel, const QList<DataFrame> &frames,
                                              const KorvoGrafanaTheme &theme)
{
    const std::optional<DataFrame> first = frame(frames);
    if (!first)
        return {};
    std::optional<FieldConfigDefaults> defaults;
    QList<FieldOverride> overrides;
    if (panel.fieldConfig) {
        defaults = panel.fieldConfig->defaults;
        overrides = panel.fieldConfig->overrides;
    }
    QList<Field> fields;
    fields.reserve(first->fields().size());
    for (const Field &field : first->fields())
        fields.append(withDefaults(field, defaults));
    // Overrides run after the defaults are in place, so they act on the completed configs.
    fields = applyFieldOverrides(fields, overrides);

    qsizetype rowCount = 0;
    for (const Field &field : std::as_const(fields))
        rowCount = std::max(rowCount, field.values().size());

    TableColumnList columns;
    columns.reserve(fields.size());
    for (const Field &field : std::as_const(fields))
        columns.append(std::make_shared<const TableColumn>(field, static_cast<int>(rowCount), theme));
    return columns;
}

std::optional<DataFrame> TablePanelRules::frame(const QList<DataFrame> &frames)
{
    for (const DataFrame &candidate : frames) {
        if (!candidate.fields().isEmpty())
            return candidate;
    }
    return std::nullopt;
}

QString TablePanelRules::defaultNoValue(const Panel &panel)
{
    if (panel.fieldConfig && panel.fieldConfig->defaults.noValue)
        return *panel.fieldConfig->defaults.noValue;
    return u"No data"_s;
}

TableCellMode TablePanelRules::cellMode(const QJsonObject &custom)
{
    QJsonValue type;
    const QJsonValue options = custom.value(u"cellOptions"_s);
    if (options.isObject())
        type = options.toObject().value(u"type"_s);
    // An object cellOptions without a text type also falls back to displayMode, not only an absent
    // one.
    if (!type.isString())
        type = custom.value(u"displayMode"_s);
    const QString text = type.toString();
    if (text == u"color-background"_s || text == u"color-background-solid"_s)
        return TableCellMode::background;
    if (text == u"color-text"_s)
        return TableCellMode::text;
    return TableCellMode::none;
}

TableAlign TablePanelRules::align(const QJsonValue &value)
{
    const QString text = value.toString();
    if (text == u"center"_s)
        return TableAlign::center;
    if (text == u"right"_s)
        return TableAlign::right;
    if (text == u"left"_s)
        return TableAlign::left;
    return TableAlign::start;
}

std::optional<double> TablePanelRules::doubleOrNull(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

} // namespace korvo

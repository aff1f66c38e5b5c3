#pragma once
// The columns of a table panel: one per field of the panel's first frame with
// fields, each formatting and colouring its cells on first use and keeping
// the results for as long as the column lives.

#include "core/device/displayvalue.h"
#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/model/dashboard.h"
#include "grafana_compat/display/displayprocessor.h"

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace korvo {

class KorvoGrafanaTheme;

namespace TableCellModeNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(TableCellMode)
// How a column uses its cells' colours.
enum class TableCellMode { none, background, text };
Q_ENUM_NS(TableCellMode)
} // namespace TableCellModeNs
using TableCellModeNs::TableCellMode;

// The cells' alignment; start is the reading direction's start.
enum class TableAlign { start, left, center, right };

class TableColumn {
public:
    TableColumn(Field field, int rowCount, const KorvoGrafanaTheme &theme);

    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] std::optional<double> width() const { return m_width; }
    [[nodiscard]] TableCellMode mode() const { return m_mode; }
    [[nodiscard]] TableAlign align() const { return m_align; }
    [[nodiscard]] int rowCount() const { return m_rowCount; }

    // The field's value at `row` through its display processor; a row past
    // the field's values is formatted as no value. Computed once per row.
    [[nodiscard]] const DisplayValue &cell(int row) const;
    // The cell's colour text read by parseGrafanaColor; none included, kept.
    [[nodiscard]] std::optional<QColor> cellColor(int row) const;
    // How many cells have been formatted (the display cache's filled entries).
    [[nodiscard]] int formattedCount() const { return m_formatted; }

private:
    Field m_field;
    QString m_name;
    std::optional<double> m_width;
    TableCellMode m_mode = TableCellMode::none;
    TableAlign m_align = TableAlign::start;
    int m_rowCount = 0;
    DisplayProcessor m_display;
    mutable std::vector<std::optional<DisplayValue>> m_cells;
    // 0: not read yet, 1: no colour, 2: m_colors holds it.
    mutable std::vector<quint8> m_colorState;
    mutable std::vector<QColor> m_colors;
    mutable int m_formatted = 0;
};

using TableColumnList = QList<std::shared_ptr<const TableColumn>>;

// The table panel's column rules. Pure; inputs are never changed.
class TablePanelRules {
public:
    // The columns of the first frame with fields, panel defaults laid under
    // each field's config and the panel's overrides applied; none without
    // such a frame.
    [[nodiscard]] static TableColumnList buildColumns(const Panel &panel, const QList<DataFrame> &frames,
                                                      const KorvoGrafanaTheme &theme);
    // The first frame with at least one field.
    [[nodiscard]] static std::optional<DataFrame> frame(const QList<DataFrame> &frames);
    // The panel defaults' noValue, else "No data".
    [[nodiscard]] static QString defaultNoValue(const Panel &panel);
    // custom.cellOptions.type (when cellOptions is a map), else
    // custom.displayMode: "color-background"/"color-background-solid" give
    // background, "color-text" text, anything else none.
    [[nodiscard]] static TableCellMode cellMode(const QJsonObject &custom);
    // "center", "right", "left"; anything else start.
    [[nodiscard]] static TableAlign align(const QJsonValue &value);
    // A JSON number; anything else (a text "120" too) none.
    [[nodiscard]] static std::optional<double> doubleOrNull(const QJsonValue &value);
};

} // namespace korvo

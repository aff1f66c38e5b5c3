#pragma once
// How one table cell looks: its text, text colour, background and weight,
// from the column's colour mode, the cell's colour and, inside a dashboard
// grid (an instrument presentation scope), the colour's safety family.

#include "design_system/tokens/fernlocolors.h"
#include "rendering/panels/table/tablecolumn.h"

#include <QColor>
#include <QString>

#include <optional>

namespace korvo {

struct TableCellLook {
    QString text;
    QColor textColor;
    // None: the row's own background shows.
    std::optional<QColor> background;
    // The 14 px bold style (background mode) instead of the 12 px figures.
    bool strong = false;

    friend bool operator==(const TableCellLook &, const TableCellLook &) = default;
};

// The look of a cell of `mode` whose text is `text` and colour `color`.
[[nodiscard]] TableCellLook tableCellLook(TableCellMode mode, const QString &text, const std::optional<QColor> &color,
                                          const ds::FernloColors &colors, bool inScope);
// The same for a column's row (formatting and colour reading on first use).
[[nodiscard]] TableCellLook tableCellLook(const TableColumn &column, int row, const ds::FernloColors &colors,
                                          bool inScope);

// `color` (its own alpha ignored) at `alpha` laid over the opaque `under`.
[[nodiscard]] QColor tableBlendOver(const QColor &color, double alpha, const QColor &under);

} // namespace korvo

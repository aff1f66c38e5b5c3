/*
 * Computes the table's column widths and body height from authored widths, the available width and
 * the row count. It keeps no state, so equal inputs give equal layouts.
 */
#include "rendering/panels/table/tablegridlayout.h"

#include <algorithm>
#include <cmath>

namespace korvo {

TableGridLayout tableGridLayout(const QList<std::optional<double>> &widths, double width, int rows)
{
    TableGridLayout layout;
    // The height stops growing at ten rows: 4 rows give 144, 25 rows give 360.
    layout.naturalBodyHeight = std::min(std::max(rows, 0), TableGridLayout::kUnboundedRows) * TableGridLayout::kRowExtent;
    if (widths.isEmpty())
        return layout;
    auto widthOf = [](const std::optional<double> &w) { return w.value_or(TableGridLayout::kDefaultWidth); };
    layout.frozenWidth = widthOf(widths.first());
    for (qsizetype i = 1; i < widths.size(); ++i) {
        layout.restWidths.append(widthOf(widths.at(i)));
        layout.restTotal += layout.restWidths.last();
    }
    const bool bounded = std::isfinite(width);
    // A lone column, or a view without a finite width, keeps its authored or default widths.
    if (!layout.hasRest() || !bounded)
        return layout;

    const double total = layout.frozenWidth + layout.restTotal;
    // Spare room is shared in proportion: widths 140 and 100 in a view of 480 have factor 2 and
    // become 280 and 200.
    if (total > 0 && total < width) {
        const double factor = width / total;
        layout.frozenWidth *= factor;
        for (double &w : layout.restWidths)
            w *= factor;
        layout.restTotal *= factor;
    } else {
        // Without spare room only the frozen column gives way: 300 and 200 in a view of 400 become
        // 240 and 200, and the rest scrolls.
        const double most = std::max(0.0, TableGridLayout::kFrozenShare * width);
        layout.frozenWidth = std::min(std::max(layout.frozenWidth, 0.0), most);
    }
    return layout;
}

} // namespace korvo

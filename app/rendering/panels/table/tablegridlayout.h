#pragma once
// Where the table grid puts its columns: the frozen first column and the
// scrolling rest, stretched to fill a wider view or with the frozen column
// narrowed in a narrower one, and the body's height.

#include <QList>

#include <optional>

namespace korvo {

struct TableGridLayout {
    static constexpr double kDefaultWidth = 140;
    static constexpr double kRowExtent = 36;
    static constexpr double kPadding = 12;
    static constexpr int kUnboundedRows = 10;
    static constexpr double kFrozenShare = 0.6;

    double frozenWidth = 0;
    QList<double> restWidths;
    double restTotal = 0;
    // The body's height when the grid's height is unbounded.
    double naturalBodyHeight = 0;

    [[nodiscard]] bool hasRest() const { return !restWidths.isEmpty(); }
    friend bool operator==(const TableGridLayout &, const TableGridLayout &) = default;
};

// `widths` holds each column's authored width (none: 140); `width` is what
// the columns have inside the grid's padding (infinite or NaN: unbounded).
[[nodiscard]] TableGridLayout tableGridLayout(const QList<std::optional<double>> &widths, double width, int rows);

} // namespace korvo

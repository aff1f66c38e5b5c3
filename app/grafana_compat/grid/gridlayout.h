#pragma once

// The dashboard service's grid normalisation: panels pushed back inside the
// 24 columns and compacted upwards, so that the viewer places them where the
// service's own grid does.

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <vector>

namespace korvo {

// One panel's place on the grid, in grid units.
struct GridItem {
    QString i; // the panel id as text
    int x = 0; // first column, 0-based
    int y = 0; // first row, 0-based
    int w = 0; // columns
    int h = 0; // rows

    [[nodiscard]] QString toString() const;
    friend bool operator==(const GridItem &, const GridItem &) = default;
};

[[nodiscard]] size_t qHash(const GridItem &item, size_t seed = 0) noexcept;

class GridLayout {
public:
    static constexpr int columns = 24;

    // One item per given item, in the given order: bounds corrected, then
    // compacted upwards in row-then-column order. Pure.
    [[nodiscard]] static QList<GridItem> synchronize(const QList<GridItem> &items);

private:
    // A working copy of an item. 64-bit, so that rows pushed down far past
    // the items' own values cannot overflow.
    struct Cell {
        QString i;
        qint64 x = 0;
        qint64 y = 0;
        qint64 w = 0;
        qint64 h = 0;
    };

    static void _correctBounds(std::vector<Cell> &cells);
    [[nodiscard]] static std::vector<Cell> _compact(const std::vector<Cell> &cells);
    // Positions in `cells`, by row, then column, then position.
    [[nodiscard]] static std::vector<qsizetype> _sortByRowCol(const std::vector<Cell> &cells);
    // `position` is where `l`'s original stands in `sorted`.
    static void _compactItem(const std::vector<Cell> &placed, Cell &l, qsizetype position, std::vector<Cell> &sorted);
    static void _resolveCompactionCollision(std::vector<Cell> &sorted, Cell &item, qsizetype position, qint64 moveTo);
    [[nodiscard]] static qint64 _bottom(const std::vector<Cell> &cells);
    [[nodiscard]] static bool collides(const Cell &a, const Cell &b);
};

} // namespace korvo

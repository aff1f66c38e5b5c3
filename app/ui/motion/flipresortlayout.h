#pragma once
// The geometry of FlipResort: where each cell stands, from the cells' keys in
// order, their heights and the width offered; and what a change of the
// entries does to a running slide. Plain values, so tests reach them without
// a window.

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

// How the cells are arranged. One column stacks them at full width. With n
// columns they are cut in order into rows of n: every cell but the last of a
// row is (W − (n − 1) × columnGap) / n wide, with columnGap before every cell
// but the first, and the last cell of a row takes what is left of it (so a
// short last row stretches its last cell to the row's end). Rows align their
// cells at the top, are as high as their highest cell and stand rowGap apart.
//
// With rowLengths the rows hold that many cells each, in order (cells past
// their sum make one more row), and the cells of a row share its width less
// the gaps in proportion to their flex factors (a missing or non-positive
// factor counts 1). With equalRowHeights every cell of a row is as high as
// the row.
struct FlipResortGrid {
    int columns = 1;
    double columnGap = 0;
    double rowGap = 0;
    QList<int> rowLengths;
    QList<double> flex;
    bool equalRowHeights = false;

    friend bool operator==(const FlipResortGrid &, const FlipResortGrid &) = default;
};

// The width of each of `count` cells laid out across `width`.
[[nodiscard]] QList<double> flipResortCellWidths(qsizetype count, const FlipResortGrid &grid, double width);

// The laid-out cells, in order, keyed by their keys.
class FlipResortLayout {
public:
    // Places the cells `keys` (in display order, each unique) of `heights`
    // across `width`.
    void place(const QStringList &keys, const QList<double> &heights, const FlipResortGrid &grid, double width);

    [[nodiscard]] const QStringList &keys() const { return m_keys; }
    [[nodiscard]] std::optional<QRectF> rectOf(const QString &key) const;
    // The top-left corner of every placed cell.
    [[nodiscard]] QHash<QString, QPointF> positions() const;
    // From the top of the first row to the bottom of the last.
    [[nodiscard]] double height() const { return m_height; }

private:
    QStringList m_keys;
    QHash<QString, QRectF> m_rects;
    double m_height = 0;
};

// What a new list of entries does. Orders are the keys in display order, or
// none when some entry has no key of its own.
enum class FlipResortChange {
    keep,  // the same order: a slide under way goes on
    slide, // the same keys in another order: moved cells glide to their places
    jump,  // anything else: cells take their places at once
};

[[nodiscard]] FlipResortChange flipResortChangeOf(const std::optional<QStringList> &before,
                                                  const std::optional<QStringList> &after, bool animationsDisabled);

// How far each cell of `order` is from where it stood: before − after, for
// the keys that stand in both and moved.
[[nodiscard]] QHash<QString, QPointF> flipResortDeltas(const QHash<QString, QPointF> &before,
                                                       const QHash<QString, QPointF> &after,
                                                       const QStringList &order);

} // namespace korvo

/*
 * Measures the labels, picks the largest column count in which the widest one fits, and turns that
 * into cell rectangles. Changing an input property emits inputsChanged, which runs relayout; that
 * stores the columns and cells and then emits layoutChanged, so QML re-reads the results. The free
 * functions hold the arithmetic and keep no state.
 */
#include "design_system/components/rows/segmentedlayout.h"

#include "design_system/components/status/paintedtextpainter.h"

#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace korvo::ds {

namespace segmented {

double rowGap(double minTarget)
{
    return std::max(3.0, minTarget - 40);
}

int columnsFor(int segments, double widestLabel, double available)
{
    if (std::isinf(available))
        return segments;
    // Tries the most columns first. With 3 segments, 200 available and a widest label of 70, three
    // columns leave 192 / 3 - 2 = 62 and fail, two leave 94 and are taken.
    for (int c = segments; c >= 2; --c) {
        if ((available - 2 * kSidePadding) / c - 2 >= widestLabel)
            return c;
    }
    return 1;
}

namespace {
int rowCount(int segments, int columns)
{
    // Rounds up, so 3 segments in 2 columns make 2 rows.
    return columns <= 0 ? 0 : (segments + columns - 1) / columns;
}
} // namespace

std::vector<Cell> cells(int segments, int columns, double width, double gap)
{
    std::vector<Cell> out;
    const int rows = rowCount(segments, columns);
    if (rows == 0)
        return out;
    const double cellWidth = std::max(0.0, width - 2 * kSidePadding) / columns;
    double y = 0;
    for (int r = 0; r < rows; ++r) {
        // Inner rows take half the gap on either side, so neighbouring targets touch without a
        // dead strip between them.
        const double top = r == 0 ? kEdgePadding : gap / 2;
        const double bottom = r == rows - 1 ? kEdgePadding : gap / 2;
        const double h = top + kSegmentHeight + bottom;
        for (int c = 0; c < columns && r * columns + c < segments; ++c)
            out.push_back({QRectF(kSidePadding + c * cellWidth, y, cellWidth, h), top, bottom});
        y += h;
    }
    return out;
}

double height(int segments, int columns, double gap)
{
    const int rows = rowCount(segments, columns);
    if (rows == 0)
        return 0;
    // Must equal the summed heights from cells(): 2 rows at gap 4 give 80 + 8 + 4 = 92, as do two
    // cells of 4 + 40 + 2.
    return rows * kSegmentHeight + 2 * kEdgePadding + (rows - 1) * gap;
}

} // namespace segmented

KorvoSegmentedLayout::KorvoSegmentedLayout(QObject *parent)
    : QObject(parent)
{
    connect(this, &KorvoSegmentedLayout::inputsChanged, this, &KorvoSegmentedLayout::relayout);
}

double KorvoSegmentedLayout::rowGap() const
{
    return segmented::rowGap(m_minTarget);
}

double KorvoSegmentedLayout::implicitHeight() const
{
    return segmented::height(int(m_labels.size()), m_columns, rowGap());
}

QRectF KorvoSegmentedLayout::cellRect(int index) const
{
    // An index outside the cells, as before the first relayout, yields an empty rectangle.
    return index >= 0 && size_t(index) < m_cells.size() ? m_cells[size_t(index)].target : QRectF();
}

double KorvoSegmentedLayout::cellTopPadding(int index) const
{
    return index >= 0 && size_t(index) < m_cells.size() ? m_cells[size_t(index)].topPadding : 0;
}

double KorvoSegmentedLayout::cellBottomPadding(int index) const
{
    return index >= 0 && size_t(index) < m_cells.size() ? m_cells[size_t(index)].bottomPadding : 0;
}

void KorvoSegmentedLayout::relayout()
{
    const TextEnvironment environment = textEnvironmentOf(qobject_cast<QQuickItem *>(parent()));
    QFont font = m_labelFont;
    font.setWeight(QFont::Weight(m_labelWeight));
    double widest = 0;
    for (const QString &label : std::as_const(m_labels)) {
        const auto painter = paintedTextPainter(environment, font, label, 1);
        painter->layout();
        widest = std::max(widest, painter->width());
    }
    const int n = int(m_labels.size());
    // columnsFor returns 0 for no labels at unbounded width, so the floor keeps at least one
    // column.
    m_columns = std::max(1, segmented::columnsFor(n, widest, m_availableWidth));
    m_cells = segmented::cells(n, m_columns, m_availableWidth, rowGap());
    Q_EMIT layoutChanged();
}

} // namespace korvo::ds

#include "moc_segmentedlayout.cpp"

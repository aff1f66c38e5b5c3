/*
 * Keeps a tile grid in step with four inputs. A setter that sees a new value stores it and calls
 * relayout, which rebuilds the whole grid and signals.
 */
#include "features/overview/ui/trendbandlayout.h"

namespace korvo {

TrendBandLayout::TrendBandLayout(QObject *parent)
    : QObject(parent)
{
    // Fills the grid from the default inputs, so the getters agree with them from the start.
    relayout();
}

void TrendBandLayout::setWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    relayout();
}

void TrendBandLayout::setColumns(int columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    relayout();
}

void TrendBandLayout::setTileHeight(double height)
{
    if (height == m_tileHeight)
        return;
    m_tileHeight = height;
    relayout();
}

void TrendBandLayout::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    relayout();
}

QRectF TrendBandLayout::tileRect(int index) const
{
    return index >= 0 && index < m_grid.tiles.size() ? m_grid.tiles.at(index) : QRectF();
}

void TrendBandLayout::relayout()
{
    // The grid is replaced before the signal, so handlers read the new rectangles.
    m_grid = trendBandGridOf(m_width, m_columns, m_tileHeight, m_count);
    Q_EMIT changed();
}

} // namespace korvo

#include "moc_trendbandlayout.cpp"

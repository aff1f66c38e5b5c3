/*
 * Paints the rows and headers of the table's two halves from the columns and widths that the panel
 * model holds. The shared base item asks for a repaint when the model, the part or the theme
 * changes, and the row item adds its row number to that. Each paint asks the model afresh for its
 * half's columns and widths and walks them side by side from x = 0. Cell colours and text come
 * from tableCellLook(), while row stripes and bottom lines are drawn here.
 */
#include "rendering/panels/table/tablepainteditems.h"

#include "design_system/painters/painttally.h"

#include "design_system/theme/fernlo.h"
#include "rendering/panels/table/tablecell.h"

#include <QFontMetricsF>
#include <QPainter>

namespace korvo {
namespace {

// A plain counter without locking, changed by row constructors and destructors, so rows must be
// created and destroyed on the UI thread.
int g_tableLiveRows = 0;
constexpr double kTableCellInset = 8;

// AlignAbsolute stops Qt from swapping left and right for right-to-left text. The start case
// leaves it out, so that AlignLeft does follow the reading direction.
Qt::Alignment tablePaintAlignment(TableAlign align)
{
    switch (align) {
    case TableAlign::left:
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case TableAlign::right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case TableAlign::center:
        return Qt::AlignHCenter;
    case TableAlign::start:
        break;
    }
    return Qt::AlignLeft;
}

void tablePaintText(QPainter *painter, const QRectF &box, const QString &text, const QFont &font,
                    const QColor &color, Qt::Alignment horizontal)
{
    // The inset applies on both sides: a cell 140 wide leaves 124 for text, and one of 16 or less
    // shows none.
    const QRectF inner = box.adjusted(kTableCellInset, 0, -kTableCellInset, 0);
    if (inner.width() <= 0)
        return;
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, inner.width());
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(inner, static_cast<int>(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

QColor tableWithAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

} // namespace

TablePartItem::TablePartItem(QQuickItem *parent) : ds::ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

void TablePartItem::setModel(TablePanelModel *model)
{
    if (m_model == model)
        return;
    // Dropping just the stored connections leaves any other link between the two objects alone.
    // Without this step the former model would go on triggering repaints here.
    for (const auto &watch : std::as_const(m_modelWatches))
        disconnect(watch);
    m_modelWatches.clear();
    m_model = model;
    if (m_model) {
        m_modelWatches.append(connect(m_model, &TablePanelModel::columnsChanged, this, [this] { update(); }));
        m_modelWatches.append(connect(m_model, &TablePanelModel::layoutChanged, this, [this] { update(); }));
        m_modelWatches.append(connect(m_model, &TablePanelModel::inScopeChanged, this, [this] { update(); }));
    }
    Q_EMIT modelChanged();
    update();
}

void TablePartItem::setPart(TablePanelModel::Part part)
{
    if (m_part == part)
        return;
    m_part = part;
    Q_EMIT partChanged();
    update();
}

void TablePartItem::componentComplete()
{
    ds::ImagePaintedItem::componentComplete();
    watchTheme();
}

void TablePartItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    ds::ImagePaintedItem::itemChange(change, value);
    if (change == ItemSceneChange)
        watchTheme();
}

// Runs on completion and again on each scene change, since the theme found for this item may then
// be another one. The old connection goes first, so repeated calls never leave two; disconnecting
// an empty one does nothing.
void TablePartItem::watchTheme()
{
    disconnect(m_themeWatch);
    if (ds::Fernlo *theme = ds::Fernlo::of(this))
        m_themeWatch = connect(theme, &ds::Fernlo::themeChanged, this, [this] { update(); });
}

TableRowItem::TableRowItem(QQuickItem *parent) : TablePartItem(parent)
{
    ++g_tableLiveRows;
}

TableRowItem::~TableRowItem()
{
    --g_tableLiveRows;
}

int TableRowItem::liveCount()
{
    return g_tableLiveRows;
}

void TableRowItem::setRow(int row)
{
    if (m_row == row)
        return;
    m_row = row;
    Q_EMIT rowChanged();
    update();
}

void TableRowItem::paint(QPainter *painter)
{
    ds::PaintTally::count(this);
    // A row may outlive the data it showed: after the model shrinks, its number can lie past the
    // end, and it then paints nothing.
    if (!model() || !ds::Fernlo::of(this) || m_row < 0 || m_row >= model()->rowCount())
        return;
    const ds::FernloColors colors = ds::flColors(this);
    const ds::FernloTypography type = ds::flType(this);
    const double h = height();
    // Rows count from 0, so the first row gets the surface colour and the second the background
    // colour.
    const bool odd = m_row % 2 == 1;
    painter->fillRect(QRectF(0, 0, width(), h), odd ? colors.background : colors.surface);

    const TableColumnList columns = model()->columnsOf(part());
    const QList<double> widths = model()->widthsOf(part());
    const QFont figures = type.mono.font();
    const QFont strong = type.labelStrong.font();
    double x = 0;
    // The model replaces its columns before it lays out their widths, so the two lists can differ
    // in length for a moment. The loop stops at the shorter one.
    for (qsizetype i = 0; i < columns.size() && i < widths.size(); ++i) {
        const TableColumn &column = *columns.at(i);
        const QRectF box(x, 0, widths.at(i), h);
        x += widths.at(i);
        const TableCellLook look = tableCellLook(column, m_row, colors, model()->inScope());
        // This goes over the row stripe and under the text, so the order of these fills matters.
        if (look.background)
            painter->fillRect(box, *look.background);
        tablePaintText(painter, box, look.text, look.strong ? strong : figures, look.textColor,
                       tablePaintAlignment(column.align()));
    }
    // Drawn last, so that cell backgrounds can't cover the separator.
    painter->fillRect(QRectF(0, h - 1, width(), 1), tableWithAlpha(colors.border, 0.4));
}

TableHeaderItem::TableHeaderItem(QQuickItem *parent) : TablePartItem(parent) {}

void TableHeaderItem::paint(QPainter *painter)
{
    ds::PaintTally::count(this);
    if (!model() || !ds::Fernlo::of(this))
        return;
    const ds::FernloColors colors = ds::flColors(this);
    const QFont font = ds::flType(this).overline.font();
    const double h = height();
    painter->fillRect(QRectF(0, 0, width(), h), colors.surfaceRaised);
    const TableColumnList columns = model()->columnsOf(part());
    const QList<double> widths = model()->widthsOf(part());
    double x = 0;
    for (qsizetype i = 0; i < columns.size() && i < widths.size(); ++i) {
        // Names sit at the reading direction's start whatever the column's own alignment is.
        tablePaintText(painter, QRectF(x, 0, widths.at(i), h), columns.at(i)->name(), font, colors.textSecondary,
                       Qt::AlignLeft);
        x += widths.at(i);
    }
    painter->fillRect(QRectF(0, h - 1, width(), 1), colors.border);
}

} // namespace korvo

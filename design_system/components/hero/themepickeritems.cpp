/*
 * Paints the miniature theme scenes and arranges the picker's cells. In ThemePickerLayout a new
 * type, spacing, elevation or text scale is first measured into m_metrics, while a new width or
 * child goes straight to polish(). Both routes end in layoutNow(), run from updatePolish(), so
 * several changes before a frame share one pass. That pass publishes the column count and scene
 * size, then sizes and places the cells.
 */
#include "design_system/components/hero/themepickeritems.h"

#include "design_system/painters/painttally.h"

#include <QMetaEnum>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace korvo::ds {

ThemeSceneItem::ThemeSceneItem(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

void ThemeSceneItem::setMode(AppearanceMode mode)
{
    if (m_mode == mode)
        return;
    // Compared before m_mode is overwritten. The system mode shows the split scene, which no
    // single spec describes, so a change to or from it counts as a new picture.
    const bool sameScene = m_mode != AppearanceMode::system && mode != AppearanceMode::system
                           && themeSceneSpec(m_mode) == themeSceneSpec(mode);
    m_mode = mode;
    Q_EMIT modeChanged();
    if (!sameScene)
        update();
}

void ThemeSceneItem::setCornerRadius(double radius)
{
    if (qFuzzyCompare(m_cornerRadius, radius))
        return;
    m_cornerRadius = radius;
    Q_EMIT modeChanged();
    update();
}

void ThemeSceneItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(QPointF(0, 0), size()), m_cornerRadius, m_cornerRadius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipPath(corners);
    paintThemeSceneFor(*painter, size(), m_mode);
}

ThemePickerLayout::ThemePickerLayout(QQuickItem *parent)
    : QQuickItem(parent)
{
    remeasure();
}

QList<ThemePickerCellChoice> ThemePickerLayout::choices()
{
    QList<ThemePickerCellChoice> list;
    const QMetaEnum modes = QMetaEnum::fromType<AppearanceMode>();
    for (const ThemePickerChoice &c : themePickerChoices()) {
        ThemePickerCellChoice choice;
        choice.mode = int(c.mode);
        choice.name = QString::fromLatin1(modes.valueToKey(int(c.mode)));
        choice.label = c.label;
        choice.semanticLabel = c.semanticLabel;
        choice.caption = c.caption.value_or(QString());
        list.append(choice);
    }
    return list;
}

void ThemePickerLayout::setType(const FernloTypography &type)
{
    if (m_type == type)
        return;
    m_type = type;
    remeasure();
}

void ThemePickerLayout::setSpacing(const FernloSpacing &spacing)
{
    if (m_spacing == spacing)
        return;
    m_spacing = spacing;
    remeasure();
}

void ThemePickerLayout::setElevation(const FernloElevation &elevation)
{
    if (m_elevation == elevation)
        return;
    m_elevation = elevation;
    remeasure();
}

void ThemePickerLayout::setTextScale(double scale)
{
    if (qFuzzyCompare(m_textScale, scale))
        return;
    m_textScale = scale;
    remeasure();
}

void ThemePickerLayout::remeasure()
{
    m_metrics = measureThemePicker(m_type, m_spacing, m_elevation, m_textScale);
    Q_EMIT inputsChanged();
    polish();
}

void ThemePickerLayout::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only the width decides the layout. Reacting to height as well would schedule another pass
    // when setImplicitHeight() in layoutNow() changes this item's height.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void ThemePickerLayout::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // Any child is connected here; layoutNow() filters by name and visibility later, at polish
    // time. The connection renews the row heights when a cell's content grows or shrinks.
    if (change == ItemChildAddedChange && value.item) {
        connect(value.item, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
        polish();
    }
}

void ThemePickerLayout::updatePolish() { layoutNow(); }

void ThemePickerLayout::layoutNow()
{
    const double w = width();
    const int columns = themePickerColumns(w, m_metrics);
    const QSizeF scene = themePickerHorizontalScene(w, columns, m_metrics);
    // Announced before the cells are measured, so cells bound to the arrangement or scene size can
    // update first and the implicit heights read below fit the new layout.
    if (columns != m_columns || scene != m_scene) {
        m_columns = columns;
        m_scene = scene;
        Q_EMIT layoutChanged();
    }
    QList<QQuickItem *> cells;
    for (QQuickItem *child : childItems())
        if (child->isVisible() && child->objectName().startsWith(u"korvo-theme-cell-"))
            cells.append(child);
    const double cellWidth = std::max(0.0, themePickerCellWidth(w, columns, m_metrics));
    double y = 0;
    for (qsizetype row = 0; row < cells.size(); row += columns) {
        double rowHeight = 0;
        for (qsizetype i = row; i < std::min(cells.size(), row + columns); ++i) {
            // The width goes first because a cell's implicit height may depend on it, as with
            // wrapped text.
            cells[i]->setWidth(cellWidth);
            rowHeight = std::max(rowHeight, cells[i]->implicitHeight());
        }
        for (qsizetype i = row; i < std::min(cells.size(), row + columns); ++i) {
            // Needs the finished rowHeight, hence a second loop. With cellWidth 100 and gap 8,
            // four columns start at 0, 108, 216 and 324.
            cells[i]->setPosition(QPointF(double(i - row) * (cellWidth + m_metrics.gap), y));
            cells[i]->setHeight(rowHeight);
        }
        y += rowHeight + m_metrics.gap;
    }
    // Drops the gap added after the last row: rows of 100 and 120 with gap 8 bring y to 236, so
    // the height is 228.
    setImplicitHeight(cells.isEmpty() ? 0 : y - m_metrics.gap);
}

} // namespace korvo::ds

#include "moc_themepickeritems.cpp"

/*
 * Splits a header's width between a title, an optional rule and optional chips, and applies the
 * result in Qt Quick's polish step. Setters, geometry changes and changes of a child's implicit
 * size only request a polish, so several changes before the next frame cost one layout.
 * updatePolish then gathers the natural sizes, lets headerLayoutOf compute the rectangles without
 * touching any item, and moves the children to them.
 */
#include "headerlayout.h"

#include <algorithm>
#include <cmath>

namespace korvo {

namespace {

// The room given, and what a child of natural size takes of it.
QSizeF headerLayoutFit(QSizeF natural, double maxWidth, double maxHeight)
{
    // The inner max keeps the upper bound at zero or above: the room left for the title can be
    // negative in a narrow header, and std::clamp is undefined when its upper bound is below its
    // lower one.
    return {std::clamp(natural.width(), 0.0, std::max(0.0, maxWidth)),
            std::clamp(natural.height(), 0.0, std::max(0.0, maxHeight))};
}

} // namespace

HeaderLayoutRects headerLayoutOf(const HeaderLayoutRule &rule, QSizeF size, QSizeF titleSize,
                                 std::optional<QSizeF> chipsSize, bool hasRuleChild)
{
    const double w = size.width();
    const double h = size.height();
    HeaderLayoutRects rects;
    QSizeF chips(0, 0);
    if (rule.hasChips && chipsSize)
        chips = headerLayoutFit(*chipsSize, w, h);
    // Chips take their room first and the title gets what is left. With w 200, chips 40 wide and
    // compact on, 48 is reserved and the title may take 200 - 48 - 12 = 140.
    const double reserved = rule.hasChips ? chips.width() + 8 : 0;
    const QSizeF title = headerLayoutFit(titleSize, w - reserved - (rule.compact ? 12 : 0), h);
    rects.title = QRectF(QPointF(0, (h - title.height()) / 2), title);
    if (rule.hasChips && chipsSize)
        rects.chips = QRectF(QPointF(w - chips.width(), (h - chips.height()) / 2), chips);
    if (rule.compact && hasRuleChild) {
        // The rule starts after the title's fitted width, not its natural one. Continuing with w
        // 200 and 48 reserved, a title of 60 puts the rule at 72 with width 80, so it ends at 152,
        // 8 px before the chips at 160. A negative remainder becomes width 0.
        const double ruleX = title.width() + 12;
        const double ruleWidth = std::max(0.0, w - reserved - ruleX);
        // The floor keeps the 1 px line on a whole pixel of the item: a height of 24 gives 11, not
        // 11.5.
        rects.rule = QRectF(ruleX, std::floor((h - 1) / 2), ruleWidth, 1);
    }
    return rects;
}

HeaderLayout::HeaderLayout(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void HeaderLayout::setCompact(bool compact)
{
    setRuleValue({compact, m_rule.hasChips});
}

void HeaderLayout::setHasChips(bool hasChips)
{
    setRuleValue({m_rule.compact, hasChips});
}

void HeaderLayout::setRuleValue(const HeaderLayoutRule &rule)
{
    // Setting a flag to the value it has neither polishes nor signals.
    if (!rule.shouldRelayout(m_rule))
        return;
    m_rule = rule;
    polish();
    Q_EMIT ruleChanged();
}

void HeaderLayout::setTitle(QQuickItem *item)
{
    if (item == m_title)
        return;
    m_title = item;
    watch(item);
    Q_EMIT childrenChanged();
}

void HeaderLayout::setRule(QQuickItem *item)
{
    if (item == m_ruleItem)
        return;
    m_ruleItem = item;
    watch(item);
    Q_EMIT childrenChanged();
}

void HeaderLayout::setChips(QQuickItem *item)
{
    if (item == m_chips)
        return;
    m_chips = item;
    watch(item);
    Q_EMIT childrenChanged();
}

void HeaderLayout::watch(QQuickItem *item)
{
    // Requested before the null check, so that clearing a child lays out the others again.
    polish();
    if (!item)
        return;
    // The implicit size is what updatePolish reads as natural size; the width and height it
    // assigns itself are not watched.
    connect(item, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
    connect(item, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
}

void HeaderLayout::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move leaves the children's positions inside this item valid.
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void HeaderLayout::updatePolish()
{
    const auto naturalOf = [](const QQuickItem *item) { return QSizeF(item->implicitWidth(), item->implicitHeight()); };
    // Chips that are set but switched off pass no size, and so get no rectangle.
    const bool chipsShown = m_chips && m_rule.hasChips;
    const QSizeF titleSize = m_title ? naturalOf(m_title) : QSizeF(0, 0);
    const std::optional<QSizeF> chipsSize = chipsShown ? std::optional(naturalOf(m_chips)) : std::nullopt;
    const bool ruleShown = m_ruleItem && m_rule.compact;
    const HeaderLayoutRects rects = headerLayoutOf(m_rule, size(), titleSize, chipsSize, ruleShown);
    const auto place = [](QQuickItem *item, const QRectF &rect) {
        item->setPosition(rect.topLeft());
        item->setSize(rect.size());
    };
    if (m_title)
        place(m_title, rects.title);
    // A child without a rectangle keeps the geometry it had.
    if (m_chips && rects.chips)
        place(m_chips, *rects.chips);
    if (m_ruleItem && rects.rule)
        place(m_ruleItem, *rects.rule);
}

} // namespace korvo

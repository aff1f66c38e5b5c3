/*
 * Positions the parts of the command-center card. The setters and the watched signals do no layout
 * themselves but call polish(), so several changes before a frame end in one updatePolish() and
 * one layoutNow(). That method gathers the inputs, has commandCenterGeometry() compute the
 * rectangles, applies them and then publishes the result through the implicit height and
 * geometryUpdated().
 */
#include "design_system/components/hero/herocommandcenterlayout.h"

namespace korvo::ds {

namespace {

// Parts are optional, so a null item is skipped here and layoutNow() need not test for it.
void place(QQuickItem *item, const QRectF &rect)
{
    if (!item)
        return;
    item->setPosition(rect.topLeft());
    item->setSize(rect.size());
}

} // namespace

HeroCommandCenterLayout::HeroCommandCenterLayout(QQuickItem *parent)
    : QQuickItem(parent)
{
}

// Used for the parts whose implicit height or visibility layoutNow() reads. The trace block is not
// watched because its rectangle comes entirely from the geometry.
void HeroCommandCenterLayout::watch(QQuickItem *item)
{
    if (!item)
        return;
    connect(item, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
    connect(item, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
}

void HeroCommandCenterLayout::setLockup(QQuickItem *item)
{
    if (m_lockup == item)
        return;
    m_lockup = item;
    watch(item);
    Q_EMIT partsChanged();
    polish();
}

void HeroCommandCenterLayout::setTraceBlock(QQuickItem *item)
{
    if (m_traceBlock == item)
        return;
    m_traceBlock = item;
    Q_EMIT partsChanged();
    polish();
}

void HeroCommandCenterLayout::setStats(QQuickItem *item)
{
    if (m_stats == item)
        return;
    m_stats = item;
    watch(item);
    Q_EMIT partsChanged();
    polish();
}

void HeroCommandCenterLayout::setSpacing(const FernloSpacing &spacing)
{
    if (m_spacing == spacing)
        return;
    m_spacing = spacing;
    Q_EMIT partsChanged();
    polish();
}

void HeroCommandCenterLayout::setCaptionHeight(double height)
{
    // qFuzzyCompare() is relative and of little use near 0, the initial height; adding 1 to both
    // sides gives it a sound scale.
    if (qFuzzyCompare(m_captionHeight + 1, height + 1))
        return;
    m_captionHeight = height;
    Q_EMIT partsChanged();
    polish();
}

void HeroCommandCenterLayout::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The height is a result of the layout, not an input, so a change of height alone needs no new
    // pass.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void HeroCommandCenterLayout::updatePolish() { layoutNow(); }

void HeroCommandCenterLayout::layoutNow()
{
    CommandCenterInput in;
    in.width = width();
    in.spacing = m_spacing;
    in.captionHeight = m_captionHeight;
    // Hidden statistics count as absent: they get no room and keep their old rectangle until they
    // show again.
    in.hasStats = m_stats && m_stats->isVisible();
    in.statsHeight = in.hasStats ? m_stats->implicitHeight() : 0;

    // The lockup's height depends on its width (the link may stack): place
    // it at the width it will get, then measure.
    in.lockupHeight = 0;
    CommandCenterGeometry g = commandCenterGeometry(in);
    if (m_lockup) {
        m_lockup->setWidth(g.lockup.width());
        in.lockupHeight = m_lockup->implicitHeight();
        // The first pass supplied the lockup's width; this one, with the measured height, settles
        // the rest. It relies on the lockup's width not depending on its height.
        g = commandCenterGeometry(in);
    }
    place(m_lockup, g.lockup);
    place(m_traceBlock, g.traceBlock);
    if (in.hasStats)
        place(m_stats, g.stats);
    const bool changed = g.arrangement != m_geometry.arrangement || g.traceHeight != m_geometry.traceHeight
                         || g.complexWidth != m_geometry.complexWidth || g.container != m_geometry.container
                         || g.statsPanel != m_geometry.statsPanel || g.lockup != m_geometry.lockup;
    // Stored before the signal goes out, so handlers of geometryUpdated() read the new values.
    m_geometry = g;
    setImplicitHeight(g.height);
    if (changed)
        Q_EMIT geometryUpdated();
}

} // namespace korvo::ds

#include "moc_herocommandcenterlayout.cpp"

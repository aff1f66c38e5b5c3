/*
 * Turns the grid's inputs into a page plan and decides which of its cells are live. A changed
 * input goes from its setter through inputChanged to relayout, which has the engine make a plan,
 * hands its cells to the cell model and queues the scrolls that are due. Scroll position and
 * keyboard focus take a shorter path: they lay nothing out and only schedule an update of the cell
 * model, whose source of wanted cells is wantedCells. Both paths meet in m_plan, m_height and
 * m_pendingOffset.
 */
#include "features/dashboard_viewer/ui/dashboardgridlayout.h"

#include "design_system/components/instruments/instrumentbankpanel.h"
#include "features/dashboard_viewer/state/dashboardtilewindow.h"
#include "design_system/motion/korvomotionsettings.h"
#include "design_system/theme/fernlo.h"
#include "core/kernel/container.h"
#include "core/kernel/slicescheduler.h"
#include "ui/viewmodel/containerscope.h"

#include <QPointer>
#include <QQuickWindow>

#include <cmath>

namespace korvo {

DashboardGridLayout::DashboardGridLayout(QQuickItem *parent)
    : QQuickItem(parent)
    , m_engine([this](const Panel &panel, int bars, double width) {
        // Reads m_density when the engine measures a panel, not when the engine is built, so a
        // density change needs no new engine.
        const ds::InstrumentDensity density = instrumentDensity();
        const bool hasLinks = panel.links && !panel.links->isEmpty();
        return ds::InstrumentBankPanel::naturalHeight(ds::InstrumentPaintContext::of(this), density, hasLinks, bars,
                                                      panel.title, width);
    })
{
    m_cells.setWantedSource([this] { return wantedCells(); });
    // The container is looked up when the model asks, not in the constructor; while containerOf
    // finds none, the answer is null.
    m_cells.setSchedulerSource([this]() -> std::shared_ptr<SliceScheduler> {
        ProviderContainer *container = containerOf(this);
        return container ? container->read(sliceSchedulerProvider) : nullptr;
    });
    connect(&m_cells, &DashboardGridCellModel::settledChanged, this, &DashboardGridLayout::tilesSettledChanged);
}

void DashboardGridLayout::setViewportY(double y)
{
    if (y == m_viewportY)
        return;
    m_viewportY = y;
    Q_EMIT viewportChanged();
    // Scrolling moves no cell within the page, so the plan stands and only the choice of live
    // cells is made again.
    m_cells.scheduleUpdate();
}

void DashboardGridLayout::setViewportTarget(double y)
{
    // NaN never equals itself, so without the second test setting "no target" twice would count as
    // a change and emit again.
    if (y == m_viewportTarget || (std::isnan(y) && std::isnan(m_viewportTarget)))
        return;
    m_viewportTarget = y;
    Q_EMIT viewportChanged();
    m_cells.scheduleUpdate();
}

// Picks the offset to build tiles around: a scroll not yet handed over first, then a running
// animation's target, then the current position. With position 0, target 1200 and a pending 3000
// the answer is 3000; once the pending one is cleared it is 1200, and when the target goes back to
// NaN it is the position.
QList<qsizetype> DashboardGridLayout::wantedCells() const
{
    // Where the view is going matters more than where it is.
    const double offset = m_pendingOffset ? *m_pendingOffset
                          : std::isfinite(m_viewportTarget) ? m_viewportTarget
                                                            : m_viewportY;
    QSet<int> pinned;
    if (m_focusHolder)
        pinned.insert(*m_focusHolder);
    return DashboardTileWindow::wanted(m_plan, offset, m_height, m_cells.livePanels(), pinned);
}

void DashboardGridLayout::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    // The watch belongs to the window the item was in; left connected, focus moves there would
    // still reach this grid.
    disconnect(m_focusWatch);
    if (value.window)
        m_focusWatch = connect(value.window, &QQuickWindow::activeFocusItemChanged, this,
                               &DashboardGridLayout::focusMoved);
    // Also runs when the item has left its window: the search then finds nothing and the pinned
    // cell is let go.
    focusMoved();
}

void DashboardGridLayout::focusMoved()
{
    // The cell that holds the focused item, if it is one of this grid's.
    std::optional<int> holder;
    const QQuickItem *page = parentItem();
    // Climbs from the focused item to the nearest cell and stops there, even if that cell belongs
    // to another grid. Ownership is tested against this item's parent, so the cells need not be
    // children of this item.
    for (const QQuickItem *item = window() ? window()->activeFocusItem() : nullptr; item && page;
         item = item->parentItem()) {
        if (item->objectName() == u"dashboard-grid-cell") {
            bool ok = false;
            // A missing or unreadable panelId leaves ok false, so it is not mistaken for panel 0.
            const int id = item->property("panelId").toInt(&ok);
            if (ok && page->isAncestorOf(item))
                holder = id;
            break;
        }
    }
    // Focus moving between items of the same cell ends here.
    if (holder == m_focusHolder)
        return;
    m_focusHolder = holder;
    m_cells.scheduleUpdate();
}

void DashboardGridLayout::setPanels(const DashboardPanelList &panels)
{
    if (panels == m_panels)
        return;
    m_panels = panels;
    inputChanged();
}

void DashboardGridLayout::setAuthoredPanels(const DashboardPanelList &panels)
{
    if (panels == m_authored)
        return;
    m_authored = panels;
    inputChanged();
}

void DashboardGridLayout::setDensity(DashboardDensity density)
{
    if (density == m_density)
        return;
    m_density = density;
    inputChanged();
}

void DashboardGridLayout::setFill(bool fill)
{
    if (fill == m_fill)
        return;
    m_fill = fill;
    inputChanged();
}

void DashboardGridLayout::setFocusPanelId(std::optional<int> panel)
{
    if (panel == m_focusPanel)
        return;
    m_focusPanel = panel;
    // The focus panel is no part of the engine's input. The layout is run again for its last step,
    // where m_targets decides on scrolls; setJump relies on the same.
    inputChanged();
}

void DashboardGridLayout::setJump(const DashboardJumpRequest &jump)
{
    if (jump == m_jump)
        return;
    m_jump = jump;
    inputChanged();
}

void DashboardGridLayout::setBankRows(const QHash<int, int> &rows)
{
    if (rows == m_bankRows)
        return;
    m_bankRows = rows;
    inputChanged();
}

void DashboardGridLayout::setAvailableWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    inputChanged();
}

void DashboardGridLayout::setAvailableHeight(double height)
{
    if (height == m_height)
        return;
    m_height = height;
    inputChanged();
}

ds::InstrumentDensity DashboardGridLayout::instrumentDensity() const
{
    return m_density == DashboardDensity::compact ? ds::InstrumentDensity::compact
                                                  : ds::InstrumentDensity::comfortable;
}

void DashboardGridLayout::componentComplete()
{
    QQuickItem::componentComplete();
    // The first layout. Inputs assigned before this point were stored and announced, but
    // inputChanged held the layout back, so they share this one.
    relayout();
}

void DashboardGridLayout::inputChanged()
{
    Q_EMIT inputsChanged();
    if (isComponentComplete())
        relayout();
}

void DashboardGridLayout::relayout()
{
    ds::Fernlo *theme = ds::Fernlo::of(this);
    if (theme && !m_themeWatched) {
        // The theme is looked up on each layout but connected once; a second connection would run
        // relayout twice for one theme change.
        m_themeWatched = true;
        connect(theme, &ds::Fernlo::themeChanged, this, &DashboardGridLayout::relayout);
    }
    DashboardGridInput input;
    input.panels = m_panels.list;
    input.authoredPanels = m_authored.list;
    input.density = m_density;
    input.fill = m_fill;
    input.bankRows = m_bankRows;
    input.width = m_width;
    input.height = m_height;
    // Without a theme, spacing and scale keep the defaults of DashboardGridInput.
    if (theme) {
        input.spacing = theme->spacing();
        input.scale = theme->type().scale;
    }
    // The plan has to be stored before the model gets its cells, because wantedCells chooses from
    // m_plan.
    m_plan = m_engine.layout(input);
    m_cells.setCells(m_plan.cells);
    Q_EMIT layoutChanged();

    // Scroll targets wait for the first real size: an offset decided on an
    // empty box would be lost.
    if (!(m_width > 0) || !(m_height > 0))
        return;
    const ds::KorvoMotionSettings *motion = ds::KorvoMotionSettings::of(this);
    const bool disableAnimations = motion && motion->disableAnimations();
    const QList<DashboardScroll> scrolls =
        m_targets.decide(m_plan, m_focusPanel, m_jump.jump(), disableAnimations);
    for (const DashboardScroll &scroll : scrolls) {
        // Set now, ahead of the queued call, so wantedCells works around the target while the view
        // still stands at its old place.
        m_pendingOffset = scroll.offset;
        // After the frame in which it was decided; dropped with the grid.
        QMetaObject::invokeMethod(
            this,
            [this, scroll] {
                // Cleared before the signal, so that a viewport change made by the receiver is no
                // longer overruled by this offset in wantedCells. Without a window the scroll is
                // dropped, but the offset is cleared all the same.
                m_pendingOffset.reset();
                if (window())
                    Q_EMIT scrollRequested(scroll.offset, scroll.animate);
                // Needed even if nothing scrolled: the pending offset is gone, so the wanted cells
                // may differ.
                m_cells.scheduleUpdate();
            },
            Qt::QueuedConnection);
    }
}

} // namespace korvo

/*
 * Turns one overview slot into the values its tile shows. The slot, slug and dashboard uid decide
 * what is watched, so changing one of them reopens the watches, while new colors merely recompute.
 * Watch callbacks store the latest snapshot and panel states, and recompute derives title, status
 * and card from them together. The changed signal goes out when that result differs from the last
 * one.
 */
#include "features/overview/ui/slottilemodel.h"

using namespace Qt::StringLiterals;

namespace korvo {

SlotTileModel::SlotTileModel(QObject *parent)
    : ViewModel(parent)
{
    // Gives the status properties a look without a reading, in the default colors, before the
    // model is attached.
    m_status = statusTileLookOf(nullptr, false, m_colors);
}

void SlotTileModel::setSlot(const OverviewSlot &slot)
{
    if (slot == m_slot)
        return;
    m_slot = slot;
    // Rebuilt before inputsChanged goes out, because the panels property is notified by that
    // signal.
    m_panels = m_slot.value ? DashboardPanelList(std::make_shared<const QList<Panel>>(QList<Panel>{slotPanel(*m_slot.value)}))
                            : DashboardPanelList();
    Q_EMIT inputsChanged();
    resubscribe();
}

void SlotTileModel::setSlug(const QString &slug)
{
    if (slug == m_slug)
        return;
    m_slug = slug;
    Q_EMIT inputsChanged();
    resubscribe();
}

void SlotTileModel::setDashboardUid(const QString &uid)
{
    if (uid == m_dashboardUid)
        return;
    m_dashboardUid = uid;
    Q_EMIT inputsChanged();
    resubscribe();
}

void SlotTileModel::setColors(const ds::FernloColors &colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    Q_EMIT inputsChanged();
    recompute();
}

SlotTileModel::Tile SlotTileModel::tile() const
{
    if (!m_slot.value)
        return None;
    switch (slotTileKindOf(*m_slot.value)) {
    case SlotTileKind::status: return Status;
    case SlotTileKind::chart: return Chart;
    case SlotTileKind::composite: return Composite;
    case SlotTileKind::panel: break;
    }
    return PanelTile;
}

void SlotTileModel::attached()
{
    resubscribe();
}

void SlotTileModel::resubscribe()
{
    // Inputs set before attachment are just stored; attached() calls this again to open the
    // watches.
    if (!isAttached())
        return;
    // The new watches open before the old ones close, so shared providers stay.
    std::vector<Subscription> previous = std::move(m_watches);
    m_watches.clear();
    // States are keyed by panel id alone, so those of the former slot, slug or dashboard must go
    // before the new watches report.
    m_states.clear();
    m_snapshot.reset();
    // With one of the three inputs missing nothing is watched, and the recompute at the end still
    // clears what the old slot showed.
    if (m_slot.value && !m_slug.isEmpty() && !m_dashboardUid.isEmpty()) {
        const Tile kind = tile();
        // Chart and panel tiles take nothing from the snapshot, so they do not watch it.
        if (kind == Status || kind == Composite) {
            m_watches.push_back(container().listen(
                overviewSnapshotProvider,
                heldWhileHidden<std::optional<OverviewSnapshot>>([this](const std::optional<OverviewSnapshot> &snapshot) {
                    m_snapshot = snapshot;
                    recompute();
                }),
                true));
        }
        for (const korvo::Panel &panel : panelsOf(*m_slot.value)) {
            // The callback outlives this loop, so it captures a copy of the id and not the panel
            // reference.
            const int id = panel.id;
            m_watches.push_back(container().listen(
                slotPanelStateProvider(PanelTileKey{m_slug, m_dashboardUid, panel}),
                heldWhileHidden<SlotPanelState>([this, id](const SlotPanelState &state) {
                    m_states.insert(id, state);
                    recompute();
                }),
                true));
        }
    }
    for (Subscription &subscription : previous)
        subscription.close();
    recompute();
}

SlotPanelState SlotTileModel::stateOf(const korvo::Panel &panel) const
{
    // Until a panel's first state arrives, its own definition stands in, marked as not stale, so
    // the tile has a title at once.
    return m_states.value(panel.id, SlotPanelState{panel, false});
}

void SlotTileModel::recompute()
{
    QString title;
    // Both looks start from their blank form, so a tile that changes kind does not keep values of
    // its former kind.
    StatusTileLook status = statusTileLookOf(nullptr, false, m_colors);
    CompositeCardLook card;
    if (m_slot.value) {
        const CcSlot &slot = *m_slot.value;
        const OverviewSnapshot *snapshot = m_snapshot ? &*m_snapshot : nullptr;
        if (const auto *composite = std::get_if<CcCompositeSlot>(&slot)) {
            card = compositeCardOf(*composite, [this](const korvo::Panel &p) { return stateOf(p); }, snapshot, m_colors);
            title = card.title;
        } else {
            const SlotPanelState state = stateOf(slotPanel(slot));
            title = state.panel.title;
            if (tile() == Status)
                status = statusTileLookOf(snapshot ? snapshot->readingOf(state.panel.id) : nullptr, state.stale, m_colors);
        }
    }
    // The card is compared field by field. A field added to it that QML shows must be added here
    // too, or its change goes out without a signal.
    const bool same = title == m_title && status == m_status && card.title == m_card.title
                      && card.headline == m_card.headline && card.readings == m_card.readings
                      && card.level == m_card.level && card.art == m_card.art && card.ornament == m_card.ornament;
    m_title = title;
    m_status = status;
    m_card = card;
    if (!same)
        Q_EMIT changed();
}

} // namespace korvo

#include "moc_slottilemodel.cpp"

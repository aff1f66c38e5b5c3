/*
 * Offers QML a tile model with two groups of properties. Slot, slug, dashboardUid and colors are
 * written from QML, and tile and panels follow directly from the slot, so these six share
 * inputsChanged. The remaining properties are read from the stored title, status look and card
 * look, which are replaced together and announced by changed. Live data starts to flow once the
 * view model is attached.
 */
#pragma once
// One overview slot's tile: which tile its kind takes (status word, chart,
// equipment card or the dashboard's own panel tile), its title and spoken
// label, and what the status and composite tiles show, from the overview
// snapshot and each member panel's interpolated title and staleness.

#include "dashboard_state/ui/dashboardpanellist.h"
#include "design_system/components/alarms/compositeequipmentcard.h"
#include "design_system/tokens/fernlocolors.h"
#include "features/overview/state/slottiles.h"
#include "features/overview/ui/overviewslot.h"
#include "ui/viewmodel/viewmodel.h"

#include <QColor>
#include <QHash>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// Status and card properties exist for every kind of tile, so QML should pick by tile which of
// them to show. The ones that do not belong to the current kind hold their blank look.
class SlotTileModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::OverviewSlot slot READ slot WRITE setSlot NOTIFY inputsChanged)
    Q_PROPERTY(QString slug READ slug WRITE setSlug NOTIFY inputsChanged)
    Q_PROPERTY(QString dashboardUid READ dashboardUid WRITE setDashboardUid NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY inputsChanged)
    Q_PROPERTY(Tile tile READ tile NOTIFY inputsChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY changed)
    // The dashboard panel tile's input: the slot's panel alone.
    Q_PROPERTY(korvo::DashboardPanelList panels READ panels NOTIFY inputsChanged)
    Q_PROPERTY(QString statusValue READ statusValue NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    Q_PROPERTY(bool stale READ stale NOTIFY changed)
    Q_PROPERTY(bool hasData READ hasData NOTIFY changed)
    Q_PROPERTY(korvo::ds::CompositeReading headline READ headline NOTIFY changed)
    Q_PROPERTY(QList<korvo::ds::CompositeReading> readings READ readings NOTIFY changed)
    Q_PROPERTY(QColor levelColor READ levelColor NOTIFY changed)
    Q_PROPERTY(QString badge READ badge NOTIFY changed)
    Q_PROPERTY(int severity READ severity NOTIFY changed)
    Q_PROPERTY(int art READ art NOTIFY changed)
    Q_PROPERTY(QUrl ornament READ ornament NOTIFY changed)

public:
    // None stands for an absent slot. PanelTile is the fallback for a slot that is neither status,
    // chart nor composite.
    enum Tile { None, Status, Chart, Composite, PanelTile };
    Q_ENUM(Tile)

    explicit SlotTileModel(QObject *parent = nullptr);

    [[nodiscard]] OverviewSlot slot() const { return m_slot; }
    void setSlot(const OverviewSlot &slot);
    [[nodiscard]] QString slug() const { return m_slug; }
    void setSlug(const QString &slug);
    [[nodiscard]] QString dashboardUid() const { return m_dashboardUid; }
    void setDashboardUid(const QString &uid);
    [[nodiscard]] ds::FernloColors colors() const { return m_colors; }
    void setColors(const ds::FernloColors &colors);

    // Worked out from the slot at each call, so it is right as soon as the slot is set, before any
    // watch has reported.
    [[nodiscard]] Tile tile() const;
    [[nodiscard]] QString title() const { return m_title; }
    // Built from the title alone, so it shares the title's signal.
    [[nodiscard]] QString accessibleLabel() const { return slotTileLabel(m_title); }
    // Holds one panel, the slot's slotPanel, or is empty without a slot.
    [[nodiscard]] DashboardPanelList panels() const { return m_panels; }
    [[nodiscard]] QString statusValue() const { return m_status.value; }
    [[nodiscard]] QColor statusColor() const { return m_status.color; }
    // Staleness of the status tile's panel; for other kinds it comes from the look without a
    // reading.
    [[nodiscard]] bool stale() const { return m_status.stale; }
    [[nodiscard]] bool hasData() const { return m_status.hasData; }
    [[nodiscard]] ds::CompositeReading headline() const { return m_card.headline; }
    [[nodiscard]] QList<ds::CompositeReading> readings() const { return m_card.readings; }
    [[nodiscard]] QColor levelColor() const { return m_card.level.color; }
    [[nodiscard]] QString badge() const { return m_card.level.badge; }
    [[nodiscard]] int severity() const { return m_card.level.severity; }
    // The art enum is passed to QML as its integer value.
    [[nodiscard]] int art() const { return int(m_card.art); }
    [[nodiscard]] QUrl ornament() const { return m_card.ornament; }

Q_SIGNALS:
    // Emitted by the setters after the field is stored and before the watches are reopened, so the
    // values under changed may still belong to the former inputs when a handler runs.
    void inputsChanged();
    // Emitted by recompute after title, status and card are all stored, so a handler sees them in
    // agreement.
    void changed();

protected:
    void attached() override;

private:
    // Replaces the whole set of watches and then recomputes; it does nothing while detached.
    void resubscribe();
    void recompute();
    // Does not fail for a panel that has not reported yet, but answers with a state made from the
    // panel itself.
    [[nodiscard]] SlotPanelState stateOf(const Panel &panel) const;

    OverviewSlot m_slot;
    QString m_slug;
    QString m_dashboardUid;
    ds::FernloColors m_colors;
    DashboardPanelList m_panels;
    // The open watches for the current inputs. They are closed after their successors have opened.
    std::vector<Subscription> m_watches;
    // Latest state by panel id; a composite slot can have several entries.
    QHash<int, SlotPanelState> m_states;
    // Empty until the snapshot watch delivers one, and for tiles that do not watch it.
    std::optional<OverviewSnapshot> m_snapshot;
    // The last published result, kept together with the two looks below so that recompute can tell
    // whether a new one differs.
    QString m_title;
    StatusTileLook m_status;
    CompositeCardLook m_card;
};

} // namespace korvo

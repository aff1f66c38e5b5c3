#pragma once

#include "dashboard_state/ui/dashboardpaneltilemodel.h"
#include "features/dashboard_viewer/state/dashboardgridengine.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace korvo {

class SliceScheduler;

// The placed cells of the dashboard grid that have a tile, one row each, in
// the cells' order. It holds every placed cell; which of them have a row
// comes from the wanted source (most urgent first), and is applied a slice
// at a time on a slice scheduler: rows far out go first, then new rows are
// made until the slice's time is used up, and the rest follows a frame later,
// so that making (and drawing) many tiles never holds the event loop for
// long. The wanted cells are asked for once a slice. A new layout keeps the row
// (and its delegate) of every panel still placed; only a list of panels with
// repeated ids resets the model.
class DashboardGridCellModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { PanelIdRole = Qt::UserRole + 1, PanelIndexRole, CellRectRole };
    // Positions in cells(), most urgent first.
    using WantedSource = std::function<QList<qsizetype>()>;
    // The scheduler to slice on, asked for when work is first queued.
    using SchedulerSource = std::function<std::shared_ptr<SliceScheduler>()>;

    // The same slice as the panel tiles' making of renderers; the next slice
    // waits about a frame, so that the new tiles are drawn in between rather
    // than all in one frame.
    static constexpr qint64 sliceBudgetMs = DashboardPanelTileModel::sliceBudgetMs;
    static constexpr int dropsPerSlice = 24;

    explicit DashboardGridCellModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void setCells(const QList<DashboardGridCell> &cells);
    // Every placed cell, with or without a row.
    [[nodiscard]] const QList<DashboardGridCell> &cells() const { return m_cells; }
    void setWantedSource(WantedSource source) { m_wanted = std::move(source); }
    // Without one, or when it gives none, a scheduler of the model's own on
    // the process's clock and timers.
    void setSchedulerSource(SchedulerSource source) { m_schedulerSource = std::move(source); }
    // The wanted cells may have changed: a slice in the next turn.
    void scheduleUpdate();
    // The panel ids that have a row now.
    [[nodiscard]] QSet<int> livePanels() const;
    // Every wanted cell has a row and no other has one.
    [[nodiscard]] bool settled() const { return !m_queued; }

Q_SIGNALS:
    // A slice left nothing to do.
    void settledChanged();

private:
    // One step of a slice: a batch of rows far out goes, or one new row is
    // made; false once nothing is left.
    bool step();
    void insertRow(qsizetype cell);

    QList<DashboardGridCell> m_cells;
    QList<qsizetype> m_rows; // positions in m_cells
    WantedSource m_wanted;
    SchedulerSource m_schedulerSource;
    std::shared_ptr<SliceScheduler> m_slices;
    bool m_queued = false;
    // The wanted cells of the running slice, asked for in its first step.
    QList<qsizetype> m_wantedNow;
    QSet<qsizetype> m_wantedSet;
    std::optional<quint64> m_wantedPass;
};

} // namespace korvo

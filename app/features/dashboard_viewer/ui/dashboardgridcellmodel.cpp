/*
 * Decides which placed grid cells have a model row, and so a tile, and changes those rows in small
 * steps. m_cells holds the whole layout and m_rows holds positions in it, so the two must change
 * together. setCells() carries existing rows over to a new layout, and scheduleUpdate() posts a
 * job whose step() drops unwanted rows and then adds missing ones.
 */
#include "features/dashboard_viewer/ui/dashboardgridcellmodel.h"

#include "core/kernel/slicescheduler.h"
#include "ui/viewmodel/containerscope.h"

#include <algorithm>

namespace korvo {

namespace {

// Panel id to position; none when an id repeats.
std::optional<QHash<int, qsizetype>> positionsById(const QList<DashboardGridCell> &cells)
{
    QHash<int, qsizetype> positions;
    positions.reserve(cells.size());
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // Ids 7, 9, 7 give no map, because a row could not tell which 7 to follow.
        if (positions.contains(cells.at(i).panelId))
            return std::nullopt;
        positions.insert(cells.at(i).panelId, i);
    }
    return positions;
}

} // namespace

DashboardGridCellModel::DashboardGridCellModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int DashboardGridCellModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant DashboardGridCellModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // A row leads to a cell in two hops: row 0 may hold position 12, which is the thirteenth
    // placed cell.
    const DashboardGridCell &cell = m_cells.at(m_rows.at(index.row()));
    switch (role) {
    case PanelIdRole:
        return cell.panelId;
    case PanelIndexRole:
        return static_cast<int>(cell.panelIndex);
    case CellRectRole:
        return cell.rect;
    default:
        return {};
    }
}

QHash<int, QByteArray> DashboardGridCellModel::roleNames() const
{
    return {{PanelIdRole, "panelId"}, {PanelIndexRole, "panelIndex"}, {CellRectRole, "cellRect"}};
}

QSet<int> DashboardGridCellModel::livePanels() const
{
    QSet<int> ids;
    ids.reserve(m_rows.size());
    for (const qsizetype cell : m_rows)
        ids.insert(m_cells.at(cell).panelId);
    return ids;
}

void DashboardGridCellModel::setCells(const QList<DashboardGridCell> &cells)
{
    const std::optional<QHash<int, qsizetype>> next = positionsById(cells);
    if (!next) {
        beginResetModel();
        m_cells = cells;
        m_rows.clear();
        endResetModel();
        scheduleUpdate();
        return;
    }
    // The old cells are kept aside because m_rows still holds positions in them until each row is
    // remapped.
    const QList<DashboardGridCell> previous = std::exchange(m_cells, cells);
    // Rows whose panel is gone go; the others follow their panel.
    for (qsizetype row = m_rows.size() - 1; row >= 0; --row) {
        const DashboardGridCell &old = previous.at(m_rows.at(row));
        const auto found = next->constFind(old.panelId);
        if (found == next->cend()) {
            // Walking from the last row down means a removal does not shift the rows still to be
            // visited.
            beginRemoveRows({}, int(row), int(row));
            m_rows.removeAt(row);
            endRemoveRows();
            continue;
        }
        // If panel 5 moves from position 2 to 4, its row now holds 4, and only the roles whose
        // values differ are announced. Newly placed panels get no row here; step() adds them.
        m_rows[row] = *found;
        const DashboardGridCell &now = m_cells.at(*found);
        QList<int> roles;
        if (now.panelIndex != old.panelIndex)
            roles.append(PanelIndexRole);
        if (now.rect != old.rect)
            roles.append(CellRectRole);
        if (!roles.isEmpty()) {
            const QModelIndex changed = index(int(row));
            Q_EMIT dataChanged(changed, changed, roles);
        }
    }
    scheduleUpdate();
}

void DashboardGridCellModel::scheduleUpdate()
{
    // The running slice asks for the wanted cells again.
    m_wantedPass.reset();
    // One job at a time is enough: clearing m_wantedPass above makes it ask afresh, so it cannot
    // use positions from an older layout.
    if (m_queued)
        return;
    if (!m_slices && m_schedulerSource)
        m_slices = m_schedulerSource();
    if (!m_slices)
        m_slices = std::make_shared<SliceScheduler>(timeServicesOf(nullptr));
    // Set before the signal, so listeners already read settled() as false.
    m_queued = true;
    m_slices->post(this, [this] { return step(); }, sliceBudgetMs);
    Q_EMIT settledChanged();
}

void DashboardGridCellModel::insertRow(qsizetype cell)
{
    // In the cells' order where it can be, so that the delegates stack and
    // take keyboard focus in reading order.
    const auto at = std::lower_bound(m_rows.cbegin(), m_rows.cend(), cell);
    const int row = int(at - m_rows.cbegin());
    beginInsertRows({}, row, row);
    m_rows.insert(row, cell);
    endInsertRows();
}

bool DashboardGridCellModel::step()
{
    if (m_wantedPass != m_slices->passNumber()) {
        m_wantedPass = m_slices->passNumber();
        // Without a source nothing is wanted, and the steps below remove every row.
        m_wantedNow = m_wanted ? m_wanted() : QList<qsizetype>();
        m_wantedSet = QSet<qsizetype>(m_wantedNow.cbegin(), m_wantedNow.cend());
    }
    int drops = 0;
    // With 30 unwanted rows, one step drops 24, the next 6, and only the one after that may
    // insert.
    for (qsizetype row = m_rows.size() - 1; row >= 0 && drops < dropsPerSlice; --row) {
        if (m_wantedSet.contains(m_rows.at(row)))
            continue;
        beginRemoveRows({}, int(row), int(row));
        m_rows.removeAt(row);
        endRemoveRows();
        ++drops;
    }
    if (drops > 0)
        return true;
    const QSet<qsizetype> present(m_rows.cbegin(), m_rows.cend());
    // Follows the source's order, so the most urgent missing cell comes first. Adding a single row
    // per step lets the scheduler stop between tiles.
    for (const qsizetype cell : std::as_const(m_wantedNow)) {
        if (!present.contains(cell)) {
            insertRow(cell);
            return true;
        }
    }
    // The flag falls before the signal, so listeners read settled() as true.
    m_queued = false;
    m_wantedPass.reset();
    m_wantedNow.clear();
    m_wantedSet.clear();
    Q_EMIT settledChanged();
    return false;
}

} // namespace korvo

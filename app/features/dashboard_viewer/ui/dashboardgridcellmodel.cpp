#include "features/dashboard_viewer/ui/dashboardgridcellmodel.h"

namespace korvo {

DashboardGridCellModel::DashboardGridCellModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int DashboardGridCellModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_cells.size());
}

QVariant DashboardGridCellModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DashboardGridCell &cell = m_cells.at(index.row());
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

void DashboardGridCellModel::setCells(const QList<DashboardGridCell> &cells)
{
    const bool samePanels = cells.size() == m_cells.size() &&
                            std::equal(cells.begin(), cells.end(), m_cells.begin(), [](const auto &a, const auto &b) {
                                return a.panelId == b.panelId && a.panelIndex == b.panelIndex;
                            });
    if (!samePanels) {
        beginResetModel();
        m_cells = cells;
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (cells.at(i).rect == m_cells.at(i).rect)
            continue;
        m_cells[i].rect = cells.at(i).rect;
        const QModelIndex changed = index(static_cast<int>(i));
        Q_EMIT dataChanged(changed, changed, {CellRectRole});
    }
}

} // namespace korvo

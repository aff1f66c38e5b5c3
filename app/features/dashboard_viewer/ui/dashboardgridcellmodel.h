#pragma once

#include "features/dashboard_viewer/state/dashboardgridengine.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// The placed cells of the dashboard grid, one row per panel. A new layout of
// the same panels in the same order only moves rows (their delegates stay);
// other changes reset the model.
class DashboardGridCellModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { PanelIdRole = Qt::UserRole + 1, PanelIndexRole, CellRectRole };

    explicit DashboardGridCellModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void setCells(const QList<DashboardGridCell> &cells);
    [[nodiscard]] const QList<DashboardGridCell> &cells() const { return m_cells; }

private:
    QList<DashboardGridCell> m_cells;
};

} // namespace korvo

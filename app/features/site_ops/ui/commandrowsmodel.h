#pragma once
// The card's command rows as a list model: a change that keeps the same
// commands in the same order updates rows in place, so their delegates (and
// keyboard focus and hover) stay; any other change resets the list.

#include "features/site_ops/ui/commandscardmodel.h"

#include <QAbstractListModel>

namespace korvo {

class CommandRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { CommandRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void setRows(const QList<CommandRowView> &rows);

private:
    QList<CommandRowView> m_rows;
};

} // namespace korvo

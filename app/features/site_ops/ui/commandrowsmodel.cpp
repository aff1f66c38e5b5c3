/*
 * Serves the command rows to QML under a single role: setRows() matches the new list to the old
 * one by id, and data() hands out a whole row, or nothing for a bad index.
 */
#include "features/site_ops/ui/commandrowsmodel.h"

namespace korvo {

QVariant CommandRowsModel::data(const QModelIndex &index, int role) const
{
    if (!validIndex(index) || role != CommandRole)
        return {};
    return QVariant::fromValue(rowAt(index.row()));
}

QHash<int, QByteArray> CommandRowsModel::roleNames() const
{
    return {{CommandRole, QByteArrayLiteral("command")}};
}

void CommandRowsModel::setRows(const QList<CommandRowView> &rows)
{
    syncRows(rows, [](const CommandRowView &a, const CommandRowView &b) { return a.id == b.id; }, CommandRole);
}

} // namespace korvo

#include "moc_commandrowsmodel.cpp"

#include "features/site_ops/ui/commandrowsmodel.h"

namespace korvo {

int CommandRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CommandRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || role != CommandRole)
        return {};
    return QVariant::fromValue(m_rows.at(index.row()));
}

QHash<int, QByteArray> CommandRowsModel::roleNames() const
{
    return {{CommandRole, QByteArrayLiteral("command")}};
}

void CommandRowsModel::setRows(const QList<CommandRowView> &rows)
{
    const bool sameIds = rows.size() == m_rows.size()
        && std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(),
                      [](const CommandRowView &a, const CommandRowView &b) { return a.id == b.id; });
    if (!sameIds) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i) == m_rows.at(i))
            continue;
        m_rows[i] = rows.at(i);
        const QModelIndex at = index(int(i));
        Q_EMIT dataChanged(at, at, {CommandRole});
    }
}

} // namespace korvo

#include "moc_commandrowsmodel.cpp"

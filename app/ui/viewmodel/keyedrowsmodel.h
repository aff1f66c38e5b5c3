#pragma once
// A list model over value rows that carry a key. A new list that keeps the
// same keys in the same order updates the rows that differ in place, so their
// delegates (and keyboard focus and hover) stay; any other list resets it.

#include <QAbstractListModel>
#include <QList>

#include <algorithm>

namespace korvo {

template <typename Row>
class KeyedRowsModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

protected:
    [[nodiscard]] bool validIndex(const QModelIndex &index) const
    {
        return checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid);
    }
    [[nodiscard]] const Row &rowAt(int row) const { return m_rows.at(row); }

    // `sameKey(a, b)` says whether two rows stand for the same item; `role` is
    // the role a changed row announces.
    template <typename SameKey>
    void syncRows(const QList<Row> &rows, SameKey sameKey, int role)
    {
        const bool sameKeys = rows.size() == m_rows.size()
            && std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(), sameKey);
        if (!sameKeys) {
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
            Q_EMIT dataChanged(at, at, {role});
        }
    }

private:
    QList<Row> m_rows;
};

} // namespace korvo

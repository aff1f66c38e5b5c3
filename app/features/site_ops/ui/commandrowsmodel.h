#pragma once
// The card's command rows as a list model, keyed by command id.

#include "features/site_ops/ui/commandscardmodel.h"
#include "ui/viewmodel/keyedrowsmodel.h"

namespace korvo {

class CommandRowsModel : public KeyedRowsModel<CommandRowView> {
    Q_OBJECT
public:
    enum Role { CommandRole = Qt::UserRole + 1 };

    using KeyedRowsModel::KeyedRowsModel;

    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void setRows(const QList<CommandRowView> &rows);
};

} // namespace korvo

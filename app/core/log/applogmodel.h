#pragma once
// The log's history as a list model for views, oldest first, newest last.
// Follows the log live: appends insert a row, a full history drops row 0.

#include <QAbstractListModel>
#include <QPointer>

namespace korvo {

class AppLog;

class AppLogModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        LevelRole = Qt::UserRole + 1, // level name, "" for none
        KeyRole,
        TitleRole,
        MessageRole,
        TimeRole,
        TextRole,
        IsErrorRole, // has an error value
    };
    Q_ENUM(Role)

    // The log must outlive the model or be destroyed with it as parent.
    explicit AppLogModel(AppLog *log, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    QPointer<AppLog> m_log;
};

} // namespace korvo

/*
 * Mirrors a live log as list rows without copying it: each read goes to the log's own history, and
 * the log's paired signals open and close every row change. Those pairs must bracket the actual
 * change, since views rely on the row count on either side of it.
 */
#include "core/log/applogmodel.h"

#include "core/log/applog.h"

namespace korvo {

AppLogModel::AppLogModel(AppLog *log, QObject *parent)
    : QAbstractListModel(parent)
    , m_log(log)
{
    if (!log)
        return;
    // The oldest records are at the front, so a count of 3 removes rows 0 to 2.
    connect(log, &AppLog::aboutToRemoveOldest, this, [this](int count) { beginRemoveRows({}, 0, count - 1); });
    connect(log, &AppLog::oldestRemoved, this, [this] { endRemoveRows(); });
    connect(log, &AppLog::aboutToAppend, this, [this] {
        // Taken before the append: with 5 records the new one becomes row 5.
        const int row = rowCount();
        beginInsertRows({}, row, row);
    });
    connect(log, &AppLog::appended, this, [this] { endInsertRows(); });
    // The log's own part is already gone when this arrives, so the model resets to zero rows
    // instead of reading it.
    connect(log, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_log = nullptr;
        endResetModel();
    });
}

int AppLogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_log ? 0 : int(m_log->size());
}

QVariant AppLogModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_log)
        return {};
    const LogRecord &record = m_log->history().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TextRole: return record.text();
    case LevelRole: return logLevelName(record.level);
    case KeyRole: return record.key;
    case TitleRole: return record.title;
    case MessageRole: return record.message;
    case TimeRole: return record.time;
    case IsErrorRole: return record.hasError();
    default: return {};
    }
}

QHash<int, QByteArray> AppLogModel::roleNames() const
{
    return {{LevelRole, "level"},     {KeyRole, "key"},   {TitleRole, "title"},     {MessageRole, "message"},
            {TimeRole, "time"},       {TextRole, "text"}, {IsErrorRole, "isError"}};
}

} // namespace korvo

#include "moc_applogmodel.cpp"

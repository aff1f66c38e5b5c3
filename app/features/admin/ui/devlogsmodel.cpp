/*
 * Shows the entries of the current AppLog as list rows and lets the user copy or clear them.
 * follow attaches to the log that logProvider supplies; its signals schedule a rebuild, which
 * turns the whole history into new rows for DevLogRowsModel. clearFlow asks first, then hands over
 * a function that finds the log, so the page's state is examined when that function is called.
 */
#include "features/admin/ui/devlogsmodel.h"

#include "core/kernel/async.h"
#include "core/log/logprovider.h"
#include "ui/modal/modalhelpers.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace korvo {

int DevLogRowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DevLogRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DevLogRow &row = m_rows.at(index.row());
    switch (role) {
    case HeaderRole: return row.header.text;
    case WarningRole: return row.header.warning;
    case MessageRole: return row.message;
    default: return {};
    }
}

QHash<int, QByteArray> DevLogRowsModel::roleNames() const
{
    return {{HeaderRole, "header"}, {WarningRole, "warning"}, {MessageRole, "message"}};
}

void DevLogRowsModel::setRows(QList<DevLogRow> rows)
{
    // A reset makes attached views rebuild their delegates, so equal rows are left alone.
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

DevLogsModel::DevLogsModel(QObject *parent)
    : ViewModel(parent)
    , m_rows(new DevLogRowsModel(this))
    , m_confirm([](QQuickItem *context) {
        return modal::showKorvoConfirm(
            context, modal::KorvoConfirmSpec{devlogtexts::clearTitle, devlogtexts::clearMessage, devlogtexts::clearConfirm});
    })
{
}

DevLogsModel::~DevLogsModel()
{
    // Ends the connections while the members are still alive; the log is shared and may outlive
    // this model.
    for (const QMetaObject::Connection &connection : std::as_const(m_logConnections))
        disconnect(connection);
}

void DevLogsModel::setView(QQuickItem *view)
{
    if (view == m_view)
        return;
    m_view = view;
    Q_EMIT viewChanged();
}

void DevLogsModel::attached()
{
    listen(
        logProvider, [this](const std::shared_ptr<AppLog> &log) { follow(log); }, true);
}

void DevLogsModel::follow(std::shared_ptr<AppLog> log)
{
    if (log == m_log)
        return;
    // The old log's connections go before m_log is replaced, or a log still held elsewhere would
    // keep triggering rebuilds here.
    for (const QMetaObject::Connection &connection : std::as_const(m_logConnections))
        disconnect(connection);
    m_logConnections.clear();
    m_log = std::move(log);
    if (m_log) {
        // A burst of entries (or a clear) rebuilds once, on the next turn.
        m_logConnections << connect(m_log.get(), &AppLog::appended, this, [this] { scheduleRebuild(); });
        m_logConnections << connect(m_log.get(), &AppLog::oldestRemoved, this, [this] { scheduleRebuild(); });
    }
    rebuild();
}

void DevLogsModel::rebuild()
{
    // empty() is derived from the rows, so it is read before and after the change. Going from 3
    // rows to 5 emits nothing here; going from 3 to 0 emits changed.
    const bool wasEmpty = empty();
    m_rows->setRows(m_log ? devLogRows(m_log->history()) : QList<DevLogRow>{});
    if (wasEmpty != empty())
        Q_EMIT changed();
}

void DevLogsModel::copyAll()
{
    if (!m_log)
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(devLogsCopyText(m_log->history()));
}

void DevLogsModel::clear()
{
    fireAndForget(clearFlow(), u"developer-logs"_s);
}

QCoro::Task<bool> DevLogsModel::clearFlow()
{
    QPointer<DevLogsModel> self(this);
    // The question function and the item are copied, so that ask needs nothing from this model,
    // which may be destroyed while the question is open.
    Confirm confirm = m_confirm;
    QPointer<QQuickItem> context = m_view;
    DevLogsConfirm ask = [confirm, context]() { return confirm(context.data()); };
    std::function<std::shared_ptr<AppLog>()> shownLog = [self]() -> std::shared_ptr<AppLog> {
        // Only while the page (its view model and its item) is still shown.
        if (!self || !self->m_view)
            return nullptr;
        // Returns the log followed at the time of the call, which may differ from the one shown
        // when the question was asked.
        return self->m_log;
    };
    const bool cleared = co_await confirmAndClearDevLogs(std::move(ask), std::move(shownLog));
    if (cleared && self)
        self->rebuild();
    co_return cleared;
}

} // namespace korvo

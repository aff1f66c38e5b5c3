/*
 * Formats log records for the viewer and clears the log once the user agrees. Rows and copied text
 * both walk the history backwards, so they come out in the same order.
 */
#include "features/admin/state/devlogs.h"

#include "core/log/loglevel.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

DevLogHeader devLogHeader(const LogRecord &record)
{
    const QString levelName = logLevelName(record.level);
    QString label = levelName;
    if (label.isEmpty())
        label = record.key;
    if (label.isEmpty())
        label = u"log"_s;

    // A record with neither level name nor key, logged at 09:05:07, gives "LOG · 09:05:07".
    QStringList parts{label.toUpper()};
    if (!record.key.isEmpty() && record.key != levelName)
        parts << record.key;
    parts << record.time.toString(u"HH:mm:ss"_s);

    bool warning = false;
    // A record without a level is not marked as a warning.
    if (record.level) {
        switch (*record.level) {
        case LogLevel::Critical:
        case LogLevel::Error:
        case LogLevel::Warning: warning = true; break;
        case LogLevel::Info:
        case LogLevel::Debug:
        case LogLevel::Verbose: break;
        }
    }
    return {parts.join(u" · "_s), warning};
}

QList<DevLogRow> devLogRows(const QList<LogRecord> &history)
{
    QList<DevLogRow> rows;
    rows.reserve(history.size());
    for (auto it = history.crbegin(); it != history.crend(); ++it)
        rows.append({devLogHeader(*it), it->message});
    return rows;
}

QString devLogsCopyText(const QList<LogRecord> &history)
{
    QStringList texts;
    texts.reserve(history.size());
    for (auto it = history.crbegin(); it != history.crend(); ++it)
        texts << it->text();
    return texts.join(u'\n');
}

QCoro::Task<bool> confirmAndClearDevLogs(DevLogsConfirm confirm, std::function<std::shared_ptr<AppLog>()> shownLog)
{
    const bool confirmed = co_await confirm();
    if (!confirmed)
        co_return false;
    // Asked for only after the answer, because the log may have gone while the question was open.
    // The shared pointer then keeps it alive through the clearing.
    const std::shared_ptr<AppLog> log = shownLog ? shownLog() : nullptr;
    if (!log)
        co_return false;
    log->clear();
    co_return true;
}

} // namespace korvo

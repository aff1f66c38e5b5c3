#pragma once
// What the developer log viewer shows of the in-app log: its entries newest
// first, each row's header line, the text "Copy all" puts on the clipboard,
// and the confirmed clearing of the log.

#include "core/log/applog.h"
#include "core/log/logrecord.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace korvo {

namespace devlogtexts {
inline const QString copyAll = QStringLiteral("Copy all");
inline const QString clear = QStringLiteral("Clear");
inline const QString empty = QStringLiteral("No logs yet");
inline const QString clearTitle = QStringLiteral("Clear logs?");
inline const QString clearMessage = QStringLiteral(
    "Removes every entry from this device's log history. A field report filed afterwards will not include them.");
inline const QString clearConfirm = QStringLiteral("Clear");
} // namespace devlogtexts

// The header line of a row: the level name upper-cased (else the key, else
// "LOG"), the key when it is not the level's name, and the time as HH:mm:ss,
// joined with " · ". Warnings, errors and critical entries are marked.
struct DevLogHeader {
    QString text;
    bool warning = false;
    friend bool operator==(const DevLogHeader &, const DevLogHeader &) = default;
};
[[nodiscard]] DevLogHeader devLogHeader(const LogRecord &record);

// One row of the viewer.
struct DevLogRow {
    DevLogHeader header;
    QString message;
    friend bool operator==(const DevLogRow &, const DevLogRow &) = default;
};

// The history (oldest first) as rows, newest first.
[[nodiscard]] QList<DevLogRow> devLogRows(const QList<LogRecord> &history);

// The text forms of all entries, newest first, one after another on their own lines.
[[nodiscard]] QString devLogsCopyText(const QList<LogRecord> &history);

// Asks with `confirm` (title, message, label above); once it answers true,
// empties the log that `shownLog` gives, unless it gives none (the page has
// gone). Yields whether the log was cleared.
using DevLogsConfirm = std::function<QCoro::Task<bool>()>;
[[nodiscard]] QCoro::Task<bool> confirmAndClearDevLogs(DevLogsConfirm confirm,
                                                       std::function<std::shared_ptr<AppLog>()> shownLog);

} // namespace korvo

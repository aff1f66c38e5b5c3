#pragma once
// A notice that a dashboard of the site was added, edited or removed, as the
// dashboard service's change channel publishes it.

#include <QDateTime>
#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

#include <stdexcept>

namespace korvo {

enum class DashboardChangeAction { added, updated, removed };

// A notice that breaks the format.
class DashboardChangeFormatError : public std::runtime_error {
public:
    explicit DashboardChangeFormatError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// "added", "updated", "removed"; anything else throws
// DashboardChangeFormatError "unknown dashboard change action: <text>".
[[nodiscard]] DashboardChangeAction dashboardChangeActionFromWire(const QString &text);
[[nodiscard]] QString dashboardChangeActionName(DashboardChangeAction action);
// "DashboardChangeAction.<name>"
[[nodiscard]] QString toString(DashboardChangeAction action);

struct DashboardChangeEvent {
    DashboardChangeAction action = DashboardChangeAction::updated;
    QString dashboardUid;
    qint64 version = 0;
    QDateTime timestamp; // UTC
    QString title;

    // Throws DashboardChangeFormatError for a missing or mistyped key, an
    // unknown action or a time outside the date-time range.
    [[nodiscard]] static DashboardChangeEvent fromJson(const QJsonObject &json);
    // "DashboardChangeEvent(<action name>, <uid>, v<version>)"
    [[nodiscard]] QString toString() const;
    friend bool operator==(const DashboardChangeEvent &, const DashboardChangeEvent &) = default;
};

inline size_t qHash(const DashboardChangeEvent &event, size_t seed = 0) noexcept
{
    return qHashMulti(seed, int(event.action), event.dashboardUid, event.version,
                      event.timestamp.toMSecsSinceEpoch(), event.title);
}

} // namespace korvo

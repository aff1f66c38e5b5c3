#pragma once
// The backend's history of a site's alerts, page by page, as timeline events.
// The timeline derives events of its own with the same type.

#include "core/kernel/providers.h"
#include "data/alerts/alert.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace korvo {

class HttpClient;

// lastResolved is the timeline's own marker; it never comes from the wire.
enum class AlertTimelineKind { fired, acknowledged, shelved, unshelved, resolved, lastResolved };
enum class AlertResolveReason { autoClose, integration };

// One event of an alert's life.
struct AlertTimelineEvent {
    AlertTimelineKind kind = AlertTimelineKind::fired;
    QDateTime at;
    std::optional<QString> alertId;
    std::optional<QString> name;
    std::optional<AlertSeverity> severity;
    // Whether it still stands, and is acknowledged; none for history events.
    std::optional<bool> stillStanding;
    std::optional<bool> acknowledged;
    // Who acknowledged, shelved or resolved it.
    std::optional<QString> actor;
    // The end of a shelving.
    std::optional<QDateTime> until;
    std::optional<AlertResolveReason> reason;
    // From the first firing to the resolution.
    std::optional<std::chrono::milliseconds> clearedAfter;
    bool fromHistory = false;

    // Times equal in instant and in their time spec.
    friend bool operator==(const AlertTimelineEvent &a, const AlertTimelineEvent &b);
};

[[nodiscard]] size_t qHash(const AlertTimelineEvent &event, size_t seed = 0);

// A history read failed on the shape of an answer (not on a single event).
class AlertHistoryFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One wire event: none when it is not an object, its kind is not one of the
// five wire words or it has no readable `at`. A `name`, `summary` or `actor`
// that is there but not text throws AlertHistoryFormatError.
[[nodiscard]] std::optional<AlertTimelineEvent> parseHistoryEvent(const QJsonValue &value);

// One answer of "/me/alerts/history": its events and the cursor of the next
// page (none when the answer is the last page).
struct AlertHistoryPage {
    QList<AlertTimelineEvent> events;
    std::optional<QString> nextCursor;
};
// Throws AlertHistoryFormatError when `events` is there but not a list or
// `nextCursor` is there but neither text nor null.
[[nodiscard]] AlertHistoryPage parseHistoryPage(const QJsonValue &body);

class AlertHistorySource {
public:
    virtual ~AlertHistorySource() = default;
    // Every event of the site between the two times, in the backend's order.
    [[nodiscard]] virtual QCoro::Task<QList<AlertTimelineEvent>> history(QString clientId, QDateTime from,
                                                                        QDateTime to) = 0;
};

// The backend's alert history, following its page cursor for at most
// `maxPages` pages of 200 events.
class TolvanAlertHistorySource final : public AlertHistorySource {
public:
    static constexpr int pageLimit = 200;

    TolvanAlertHistorySource(std::shared_ptr<HttpClient> client, int maxPages)
        : m_client(std::move(client)), m_maxPages(maxPages)
    {
    }
    [[nodiscard]] int maxPages() const { return m_maxPages; }
    // A transport failure propagates as it is; nothing read is kept.
    [[nodiscard]] QCoro::Task<QList<AlertTimelineEvent>> history(QString clientId, QDateTime from,
                                                                QDateTime to) override;

private:
    std::shared_ptr<HttpClient> m_client;
    int m_maxPages;
};

inline const auto alertHistorySourceProvider = unimplementedProvider<std::shared_ptr<AlertHistorySource>>(
    QStringLiteral("alertHistorySourceProvider"),
    QStringLiteral("alertHistorySourceProvider must be overridden (Tolvan /me/alerts/history / fake)"), KeepAlive);

// A window the history can be read over.
struct AlertHistoryPreset {
    QString key;
    QString label;
    QString shortLabel;
    qint64 durationS = 0;
};

// 6h, 24h, 7d, 30d, 3mo, 1y.
[[nodiscard]] const QList<AlertHistoryPreset> &historyPresets();

// The chosen site's history over the preset window that ends now; keyed by
// the preset key. An unknown key fails the member.
extern const Family<FutureProvider<QList<AlertTimelineEvent>>, QString> alertHistoryProvider;

} // namespace korvo

// Screens hand timelines to QML views as a QVariant.
Q_DECLARE_METATYPE(korvo::AlertTimelineEvent)

#pragma once
// The demo sites' alerts on the dev backend: one store that the alerting
// routes, the on-call GraphQL, /me/alerts, the alert history, the mutes and
// the alert socket all read, and that tells its listeners of each change.
//
// An alert is raised by the plant simulation (demoalertsimulation.h) under
// the on-call service's number (its id, unique across sites) and the
// alerting service's fingerprint; it is firing, then perhaps acknowledged,
// and resolved when its reading returns. Resolved alerts stay in the store
// (newest last) for the history. Silences are the alerting service's: a
// silence whose matchers all equal an alert's labels silences it while the
// time lies between its start and end.

#include "core/kernel/clock.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

namespace korvo::dev {

enum class DemoAlertState { firing, acknowledged, resolved };
enum class DemoAlertChange { created, acknowledged, resolved };

// What the simulation gives when it raises an alert.
struct DemoAlertSpec {
    QString rule;      // the alert rule's name, "alertname"
    QString severity;  // "critical", "warning" or "info"
    QString summary;
    QString equipment; // the "equipment" label
    QString dashboardUid;
    int panelId = 0;
};

struct DemoAlert {
    QString slug;
    qint64 id = 0;          // the on-call service's alert number
    QString fingerprint;    // the alerting service's, 16 hex digits
    DemoAlertSpec spec;
    QDateTime startsAt;
    DemoAlertState state = DemoAlertState::firing;
    std::optional<QString> ackBy;
    std::optional<QDateTime> ackAt;
    std::optional<QDateTime> resolvedAt;

    [[nodiscard]] bool standing() const { return state != DemoAlertState::resolved; }
    // alertname, severity, equipment, site.
    [[nodiscard]] QMap<QString, QString> labels() const;
};

struct DemoSilence {
    QString id;
    QString slug;
    QJsonArray matchers; // [{"name", "value", "isRegex", "isEqual"}]
    QString createdBy;
    QString comment;
    QDateTime startsAt;
    QDateTime endsAt;
    // "pending", "active" or "expired" at `now`.
    [[nodiscard]] QString state(const QDateTime &now) const;
};

class DemoAlertStore : public QObject {
    Q_OBJECT
public:
    // `clock` must outlive the store.
    explicit DemoAlertStore(Clock &clock = defaultClock(), QObject *parent = nullptr);

    [[nodiscard]] Clock &clock() const { return m_clock; }

    // Every alert of the site, resolved ones included, oldest first.
    [[nodiscard]] QList<DemoAlert> alerts(const QString &slug) const;
    // The site's firing and acknowledged alerts, oldest first.
    [[nodiscard]] QList<DemoAlert> standing(const QString &slug) const;
    [[nodiscard]] std::optional<DemoAlert> alert(qint64 id) const;
    // The standing alert of a site's rule on one piece of equipment.
    [[nodiscard]] std::optional<DemoAlert> standingFor(const QString &slug, const QString &rule,
                                                       const QString &equipment) const;

    // A new firing alert; announced as created.
    DemoAlert raise(const QString &slug, const DemoAlertSpec &spec);
    // False (and nothing announced) for an unknown, resolved or acknowledged alert.
    bool acknowledge(qint64 id, const QString &by);
    // False for an unknown or resolved alert.
    bool resolve(qint64 id);

    [[nodiscard]] QList<DemoSilence> silences(const QString &slug) const;
    DemoSilence addSilence(const QString &slug, const QJsonArray &matchers, const QString &createdBy,
                           const QString &comment, const QDateTime &startsAt, const QDateTime &endsAt);
    // Ends the silence now; false for an unknown one.
    bool expireSilence(const QString &slug, const QString &id);
    // The ids of the site's active silences that silence the alert.
    [[nodiscard]] QStringList silencedBy(const DemoAlert &alert) const;

Q_SIGNALS:
    void alertChanged(const korvo::dev::DemoAlert &alert, korvo::dev::DemoAlertChange change);
    void silencesChanged(const QString &slug);

private:
    Clock &m_clock;
    QList<DemoAlert> m_alerts;
    QList<DemoSilence> m_silences;
    qint64 m_nextId = 4101;
    int m_nextSilence = 1;
};

} // namespace korvo::dev

Q_DECLARE_METATYPE(korvo::dev::DemoAlert)

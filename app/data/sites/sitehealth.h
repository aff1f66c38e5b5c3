#pragma once
// The fleet status: per site, how many alarms stand now and when the last
// one was resolved, as GET /me/fleet gives it.

#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace korvo {

struct SiteHealth {
    std::optional<qint64> activeAlarms;
    std::optional<QDateTime> lastResolvedAt;
    bool operator==(const SiteHealth &other) const = default;
};

// Site slug to health, in the order of the backend's answer.
class FleetStatus {
public:
    // A slug already present keeps its place and takes the new health.
    void insert(const QString &slug, const SiteHealth &health);
    [[nodiscard]] std::optional<SiteHealth> value(const QString &slug) const;
    [[nodiscard]] const QList<QString> &slugs() const { return m_slugs; }
    [[nodiscard]] qsizetype size() const { return m_slugs.size(); }
    [[nodiscard]] bool isEmpty() const { return m_slugs.isEmpty(); }
    bool operator==(const FleetStatus &other) const = default;

private:
    QList<QString> m_slugs;
    QHash<QString, SiteHealth> m_health;
};

// An answer of /me/fleet that does not have the shape the app reads.
class FleetStatusFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fleet status of a /me/fleet body (null for an empty body). Throws
// FleetStatusFormatError for a body that is not an object, a "sites" that is
// not an array, a "clientId" that is not text, or a resolution time out of range.
[[nodiscard]] FleetStatus parseFleetStatus(const QJsonValue &body);

} // namespace korvo

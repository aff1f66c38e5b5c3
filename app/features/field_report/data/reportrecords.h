#pragma once
// The small records a field report carries from the recorders: one visited
// location, and one failed HTTP request.

#include <QByteArray>
#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace korvo {

// One location the router showed and when it arrived there.
struct TrailEntry {
    QString route;
    qint64 atMs = 0; // epoch milliseconds

    // Compact JSON text: "route", "atMs".
    [[nodiscard]] QByteArray toJson() const;
    [[nodiscard]] static TrailEntry fromJson(const QJsonObject &object);
    // "TrailEntry(<route>, <atMs>)"
    [[nodiscard]] QString toString() const;
    bool operator==(const TrailEntry &other) const = default;
};

// One failed HTTP request (or a run of the same failure).
struct RecentFailure {
    QString method;
    QString url; // path and redacted query
    std::optional<int> status;
    std::optional<QString> message;
    int count = 1; // how many times in a row, at least 1
    qint64 atMs = 0; // epoch milliseconds of the latest occurrence

    // Compact JSON text; "count" only when it is above 1.
    [[nodiscard]] QByteArray toJson() const;
    [[nodiscard]] static RecentFailure fromJson(const QJsonObject &object);
    bool operator==(const RecentFailure &other) const = default;
};

[[nodiscard]] size_t qHash(const TrailEntry &entry, size_t seed = 0) noexcept;
[[nodiscard]] size_t qHash(const RecentFailure &failure, size_t seed = 0) noexcept;

} // namespace korvo

#pragma once
// The site's on-call summary (GET /clients/<site>/oncall): who is on call
// now and whether the alerting system reaches them, by e-mail. A reply for
// another site, or one not marked known, is the unknown snapshot; malformed
// people are skipped.

#include "features/oncall/data/oncallboard.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

// Trimmed and lower-cased text; the empty text for anything else.
[[nodiscard]] QString normalizeOnCallEmail(const QJsonValue &value);

struct OnCallPerson {
    QString email;
    bool onCall = false;
    bool reachable = false;
    QStringList channels;
    std::optional<PushState> pushState;
    bool demoAccount = false;

    [[nodiscard]] static std::optional<OnCallPerson> tryFromJson(const QJsonValue &value);
    bool operator==(const OnCallPerson &) const = default;
};

struct OnCallSnapshot {
    bool unknown = true;
    std::optional<QDateTime> asOf;
    std::optional<int> onCallCount;
    std::optional<bool> siteReachable;
    QList<OnCallPerson> people;

    [[nodiscard]] static OnCallSnapshot unknownSnapshot() { return {}; }
    // Throws std::range_error for an asOf beyond representable instants.
    [[nodiscard]] static OnCallSnapshot fromJson(const QJsonObject &object, const QString &siteSlug);
    bool operator==(const OnCallSnapshot &) const = default;
};

} // namespace korvo

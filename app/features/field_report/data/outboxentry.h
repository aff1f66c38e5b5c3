#pragma once
// One report waiting in the on-device outbox, and its stored row: a JSON
// object with the report's payload (its JSON without the picture) and the
// picture in base64 beside it.

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace korvo {

struct OutboxEntry {
    QString reportId;
    QString payload; // the report's JSON text without its screenshot
    QDateTime createdAt; // when the report was captured; the queue's order
    QString composerSub; // who composed it; empty when nobody was signed in
    std::optional<QByteArray> screenshot;
    int attempts = 0; // failed sends so far
    std::optional<QString> lastError;

    [[nodiscard]] OutboxEntry copyWith(int newAttempts, std::optional<QString> newLastError) const;

    // The stored row: "reportId", "payload", "createdAt", "composerSub",
    // "attempts", then "lastError" and "screenshot" when present.
    [[nodiscard]] QByteArray toJson() const;
    // None when the row is not an entry: "reportId" or "payload" not a
    // string, "createdAt" not a time, "attempts" present but not a number,
    // "lastError" present but not a string. A picture that is not base64
    // is left out; the entry stays.
    [[nodiscard]] static std::optional<OutboxEntry> fromJson(const QJsonObject &row);
    bool operator==(const OutboxEntry &) const = default;
};

} // namespace korvo

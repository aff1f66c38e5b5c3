#pragma once
// The user's own alert mutes, kept by the backend: a rule or a piece of
// equipment silenced on this user's devices only. A mute key is
// "<scope>:<target>" (alertMuteKey).

#include "core/kernel/providers.h"
#include "data/alerts/alert.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonValue>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace korvo {

class HttpClient;

class AlertMuteSource {
public:
    virtual ~AlertMuteSource() = default;
    [[nodiscard]] virtual QCoro::Task<QSet<QString>> activeMutes() = 0;
    virtual QCoro::Task<> mute(AlertMuteScope scope, QString target, QDateTime until) = 0;
    virtual QCoro::Task<> unmute(AlertMuteScope scope, QString target) = 0;
    // When the earliest mute of the last read ends, when the answer said.
    [[nodiscard]] virtual std::optional<QDateTime> nextExpiry() const { return std::nullopt; }
};

// The mute keys of a "/me/alert-mutes" answer: the text `muteKey` of every
// object in its `mutes` list; other elements are skipped.
[[nodiscard]] QSet<QString> parseAlertMutes(const QJsonValue &body);
// The earliest `mutedUntil` (epoch seconds) among those mutes; none when no
// mute carries a readable one.
[[nodiscard]] std::optional<QDateTime> earliestMuteEnd(const QJsonValue &body);

// The user's mutes on the backend. Writes are never retried by the
// transport: the mute sheet reports a failure and the user tries again.
class TolvanAlertMuteSource final : public AlertMuteSource {
public:
    explicit TolvanAlertMuteSource(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}
    [[nodiscard]] QCoro::Task<QSet<QString>> activeMutes() override;
    // Both fail with the mapped AppException of a transport failure.
    QCoro::Task<> mute(AlertMuteScope scope, QString target, QDateTime until) override;
    QCoro::Task<> unmute(AlertMuteScope scope, QString target) override;
    [[nodiscard]] std::optional<QDateTime> nextExpiry() const override { return m_nextExpiry; }

private:
    std::shared_ptr<HttpClient> m_client;
    std::optional<QDateTime> m_nextExpiry;
};

inline const auto alertMuteSourceProvider = unimplementedProvider<std::shared_ptr<AlertMuteSource>>(
    QStringLiteral("alertMuteSourceProvider"),
    QStringLiteral("alertMuteSourceProvider must be overridden (Tolvan /me/alert-mutes / fake)"), KeepAlive);

// The signed-in (or viewed) user's active mute keys. A failed read is an
// empty set, never an error. Read again on every view-as change, every
// resume of the app and when the earliest mute ends.
extern const FutureProvider<QSet<QString>> myAlertMutesProvider;

} // namespace korvo

#pragma once
// Everything about one request that the interceptor chain reads or changes:
// address parts, headers, body, per-request flags, time-outs and the cancel
// token. The client fills in its own base address and time-outs when the
// caller left them unset, so a replay through another client keeps them.

#include "core/network/canceltoken.h"
#include "core/network/httpheaders.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

namespace korvo {

// Time limits of one request; none means no limit. Connect: until the
// connection carries the request. Send: until the request is written.
// Receive: the longest silence while the answer arrives.
struct HttpTimeouts {
    std::optional<qint64> connectMs;
    std::optional<qint64> sendMs;
    std::optional<qint64> receiveMs;
    bool operator==(const HttpTimeouts &) const = default;
};

// The retry step's count of the retries a request has had, kept in
// RequestOptions::extra.
inline constexpr char retryAttemptExtraKey[] = "korvo.retryAttempt";
// The per-request view-as flag: false marks an actor-only request.
inline constexpr char actingAsExtraKey[] = "korvo.actingAs";

// The no-retry switch: whether the retry step may send a request again after
// a transient failure. Off for a write that must not happen twice, and for a
// read whose caller falls back or retries by itself.
enum class HttpRetry { allowed, off };

struct RequestOptions {
    QByteArray method = QByteArrayLiteral("GET");
    // Unset: the client's. Empty: no host (the request cannot be sent).
    std::optional<QString> baseUrl;
    // Already percent-encoded, starting with "/"; or a whole http(s) address.
    QString path;
    // Decoded names and values; the client encodes each fully.
    QList<QPair<QString, QString>> queryParameters;
    HttpHeaders headers;
    QVariantMap extra;
    QByteArray body;
    std::optional<HttpTimeouts> timeouts;
    std::optional<CancelToken> cancelToken;
    // Off: a successful answer's body is left as bytes (HttpResponse::data
    // stays null), for a caller that reads the bytes itself. Failing answers
    // are decoded either way.
    bool decodeSuccessBody = true;
    HttpRetry retry = HttpRetry::allowed;

    // A JSON body with its content type.
    void setJsonBody(const QJsonValue &value);

    // How many retries this request has had (0 for a fresh one).
    [[nodiscard]] int retryAttempt() const;
    void setRetryAttempt(int attempt);

    [[nodiscard]] bool isCancelled() const { return cancelToken && cancelToken->isCancelled(); }

    // The address the request goes to: base + path + encoded query. Throws
    // url::UnsendablePathError for a path that cannot reach the wire as written.
    [[nodiscard]] QUrl url() const;
};

// Options of a request made as the staff member, never as the viewed user.
[[nodiscard]] RequestOptions actorOnlyOptions();

} // namespace korvo

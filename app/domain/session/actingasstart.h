#pragma once
// The backend's view-as session as the start request answers it
// (POST /admin/impersonate).

#include "domain/session/actingas.h"
#include "domain/session/effectiveidentity.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>

#include <memory>
#include <optional>

namespace korvo {

class HttpClient;

// One active session: the value the app keeps, the viewed user's contact and
// when the backend ends it.
struct ActingAsState {
    ActingAs session;
    ViewedContact contact;
    QDateTime expiresAt; // UTC; the epoch when the answer had none that parsed
};

// The session of an impersonation state; none unless "active" is exactly
// true and "target" is an object.
[[nodiscard]] std::optional<ActingAsState> actingAsFromState(const QJsonObject &state);

// Starts viewing as `username`. The write is never repeated by the transport;
// HTTP failures arrive mapped (AppException), an inactive answer as FormatError.
[[nodiscard]] QCoro::Task<ActingAsState> requestActingAsStart(std::shared_ptr<HttpClient> http, QString username,
                                                              std::optional<QString> reason);

} // namespace korvo

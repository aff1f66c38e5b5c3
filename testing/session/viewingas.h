#pragma once
// A view-as session for tests: the viewed user's name, whether actions are
// on and, when a test needs them, claims and sites. The e-mail address is
// the user name at example.com. It has no expiry, so no timer is armed for it
// and no test's clock runs it out unless the test sets `expiresAt`.

#include "domain/entities/flclaims.h"
#include "domain/session/actingas.h"

#include <memory>
#include <optional>

namespace korvo::testing {

inline ActingAs viewingAs(const QString &username, std::optional<QString> name, bool allowActions = false,
                          std::shared_ptr<const FlClaims> claims = nullptr, QList<Site> clients = {})
{
    ActingAs session;
    session.username = username;
    session.email = username + QStringLiteral("@example.com");
    session.name = std::move(name);
    session.claims = std::move(claims);
    session.clients = std::move(clients);
    session.allowActions = allowActions;
    return session;
}

} // namespace korvo::testing

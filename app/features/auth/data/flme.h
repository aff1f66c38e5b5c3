#pragma once
// What the backend's sign-in endpoints answer besides tokens: the signed-in
// user of /auth/me and the address of the backend's browser sign-in. The site
// list of a clients answer is read by parseClients (domain/entities/site.h).

#include "domain/entities/flclaims.h"
#include "domain/entities/orderedjsonobject.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

struct FlMe {
    QString username;
    QString email;
    FlClaims claims;
    std::optional<bool> demo;

    // "username" (else "subject"), "email", the claims of the whole object
    // and "demo" when it is a boolean.
    [[nodiscard]] static FlMe fromJson(const OrderedJsonObject &object);
    bool operator==(const FlMe &) const = default;
};

// "<base without one trailing slash>/auth/login?return_to=…[&identity_provider=…][&login_hint=…]".
[[nodiscard]] QString buildLoginUrl(const QString &baseUrl, const QString &identityProvider, const QString &loginHint,
                                    const QString &returnTo);

} // namespace korvo

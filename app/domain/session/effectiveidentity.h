#pragma once
// Who "me" is right now: the viewed user while viewing as someone, else the
// signed-in user; none when signed out.

#include "core/kernel/providers.h"

#include <QString>

#include <optional>

namespace korvo {

struct EffectiveIdentity {
    QString email;
    std::optional<QString> name;
    QString username;

    friend bool operator==(const EffectiveIdentity &, const EffectiveIdentity &) = default;
};

// While a view-as session is active: the viewed user's e-mail, name and user
// name. Else, signed in: the user's e-mail, no name and the subject as the
// user name. Else none.
extern const Provider<std::optional<EffectiveIdentity>> effectiveIdentityProvider;

} // namespace korvo

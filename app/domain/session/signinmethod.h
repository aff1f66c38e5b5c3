#pragma once
// How the current session began, for features that treat a fresh password
// sign-in differently (the passkey offer).

#include "core/kernel/providers.h"

#include <QString>

namespace korvo {

enum class SignInMethod { restored, password, idp, passkey };
// "SignInMethod." followed by the name.
[[nodiscard]] QString toString(SignInMethod method);

// How the current session began; `restored` until a sign-in in this run. It
// follows every change of the session. The sign-in feature provides it at
// start-up; there is no default.
extern const Provider<SignInMethod> signInMethodProvider;

} // namespace korvo

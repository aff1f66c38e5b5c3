#pragma once
// The session as the live connections see it: whether someone is signed in
// and the ID token the session holds now. The sign-in feature provides the
// token at start-up (features/auth/state/sessionoverrides.h).

#include "core/kernel/providers.h"

#include <QString>

#include <optional>

namespace korvo {

// The signed-in session's current ID token, none unless the session is
// signed in. While the session reloads or after a failure, its earlier value
// counts. It changes with every sign-in and every token refresh.
extern const Provider<std::optional<QString>> sessionIdTokenProvider;

// The signed-in user's subject (the token's "sub"); none unless the session
// is signed in. Provided with the token at start-up.
extern const Provider<std::optional<QString>> sessionSubjectProvider;

// The signed-in user's own e-mail address (not the viewed user's while
// viewing as someone); none unless the session is signed in. Provided with
// the token at start-up.
extern const Provider<std::optional<QString>> sessionEmailProvider;

// Whether a user is signed in.
extern const Provider<bool> authIsSignedInProvider;

} // namespace korvo

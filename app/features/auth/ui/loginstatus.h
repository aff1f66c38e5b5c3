#pragma once
// What the sign-in screen reads from the session: whether it is busy, which
// stage a session state opens or closes, which sentence a failure shows, and
// what a reset or invitation result does. Pure functions, so the screen's
// decisions are tested without a session notifier.

#include "core/kernel/asyncvalue.h"
#include "domain/entities/authstate.h"
#include "features/auth/data/authservice.h"
#include "features/auth/data/bffresults.h"

#include <QString>

#include <optional>

namespace korvo::auth {

using SessionValue = AsyncValue<AuthState>;

// The state the session holds; for a loading or failed session the last one
// it still carries. Null when it carries none.
[[nodiscard]] const AuthState *carriedState(const SessionValue &session);

// No failure, and loading or a sign-in flow running.
[[nodiscard]] bool isLoginBusy(const SessionValue &session);

// The two stages that the session opens by itself.
struct SessionStages {
    bool newPasswordStage = false;
    bool totpStage = false;
    friend bool operator==(const SessionStages &, const SessionStages &) = default;
};

// A new-password challenge opens its stage; a pending authenticator code
// opens its stage; a sign-out without failure closes the code stage.
[[nodiscard]] SessionStages followSession(SessionStages stages, const SessionValue &session);

// The failure asks the user to choose a new password by e-mail.
[[nodiscard]] bool asksForPasswordReset(const SessionValue &session);
// The sign-in stage's one failure line; none when asksForPasswordReset (the
// stage then offers the reset link instead). Without a failure, the line
// says so when the app signed an expired session out, else there is none.
[[nodiscard]] std::optional<QString> signInFailureLine(const SessionValue &session, bool demoStarted,
                                                       bool passkeyStarted);
[[nodiscard]] std::optional<QString> newPasswordFailureLine(const SessionValue &session);
[[nodiscard]] std::optional<QString> totpFailureLine(const SessionValue &session);

// What an invitation or reset result does to its stage.
struct LinkResultEffect {
    bool goHome = false;     // signed in: navigate to "/"
    bool leaveStage = false; // back to the password step, then `notice`
    QString notice;
    bool linkInvalid = false; // the stage shows its expired-link form
    QString error;            // the stage's error line
    friend bool operator==(const LinkResultEffect &, const LinkResultEffect &) = default;
};

[[nodiscard]] LinkResultEffect effectOf(InviteResult result);
[[nodiscard]] LinkResultEffect effectOf(PasswordResetResult result);

} // namespace korvo::auth

namespace korvo {

// "PasswordResetResult." and "InviteResult." followed by the value's name.
[[nodiscard]] QString toString(PasswordResetResult result);
[[nodiscard]] QString toString(InviteResult result);

} // namespace korvo

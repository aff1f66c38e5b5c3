/*
 * Turns session values and link results into what the sign-in screen shows. Session failures are
 * first reduced to a reason and a message, from which the line for the current stage is chosen;
 * the carried state decides whether the screen is busy and which stages are open. Invitation and
 * reset results go through two parallel mappings into one shared effect type. The functions keep
 * nothing between calls, so the caller has to store the stages it gets back.
 */
#include "loginstatus.h"

#include "core/network/appexception.h"
#include "logintexts.h"

namespace korvo::auth {

namespace {

// What the screen reads of a session failure: its reason and message when it
// is an AuthException.
struct AuthFailure {
    AuthFailureReason reason;
    QString message;
};

// The stored error reveals its type only when rethrown, so it is thrown and caught here. None
// means either no failure or one that is not an AuthException; callers that must tell these apart
// ask hasError() themselves.
std::optional<AuthFailure> authFailure(const SessionValue &session)
{
    if (!session.hasError())
        return std::nullopt;
    try {
        std::rethrow_exception(session.error());
    } catch (const AuthException &failure) {
        return AuthFailure{failure.reason(), failure.message()};
    } catch (...) {
        return std::nullopt;
    }
}

bool hasReason(const std::optional<AuthFailure> &failure, AuthFailureReason reason)
{
    return failure && failure->reason == reason;
}

bool hasMessage(const std::optional<AuthFailure> &failure, const QString &message)
{
    return failure && failure->message == message;
}

} // namespace

const AuthState *carriedState(const SessionValue &session)
{
    return session.valueOrNull();
}

// The error check comes first because a failed session may still carry an earlier AuthLoading
// state, which would otherwise keep the screen busy.
bool isLoginBusy(const SessionValue &session)
{
    if (session.hasError())
        return false;
    if (session.isLoading())
        return true;
    const AuthState *state = carriedState(session);
    return state && std::holds_alternative<AuthLoading>(*state);
}

// Returns the caller's stages with at most a few flags changed; without a carried state they come
// back untouched. The new-password stage is only ever opened here, so closing it is up to the
// caller.
SessionStages followSession(SessionStages stages, const SessionValue &session)
{
    const AuthState *state = carriedState(session);
    if (!state)
        return stages;
    if (std::holds_alternative<NewPasswordRequired>(*state) && !stages.newPasswordStage)
        stages.newPasswordStage = true;
    if (std::holds_alternative<PasskeyTotpRequired>(*state) && !stages.totpStage) {
        stages.totpStage = true;
        return stages;
    }
    // A sign-out that comes with an error leaves the code stage open, so a rejected code can show
    // its line there. For example, an open code stage with Unauthenticated and an error stays
    // open; the same state without an error closes it.
    if (std::holds_alternative<Unauthenticated>(*state) && !session.hasError() && stages.totpStage)
        stages.totpStage = false;
    return stages;
}

bool asksForPasswordReset(const SessionValue &session)
{
    return hasReason(authFailure(session), AuthFailureReason::passwordResetRequired);
}

// The order of the checks sets the priority: an unreachable backend is reported as such even when
// a demo or passkey sign-in was started, and the demo line wins if both flags are set.
std::optional<QString> signInFailureLine(const SessionValue &session, bool demoStarted, bool passkeyStarted)
{
    if (!session.hasError()) {
        // Signed out by the app because the backend no longer took the session.
        const AuthState *state = carriedState(session);
        const auto *out = state ? std::get_if<Unauthenticated>(state) : nullptr;
        if (out && out->reason == AuthFailureReason::expired)
            return texts::sessionExpired;
        return std::nullopt;
    }
    // For an exception of another type this is none, so the reason and message checks all fail and
    // a general line is returned.
    const std::optional<AuthFailure> failure = authFailure(session);
    if (hasReason(failure, AuthFailureReason::passwordResetRequired))
        return std::nullopt;
    if (hasReason(failure, AuthFailureReason::unreachable))
        return texts::unreachable;
    if (demoStarted)
        return texts::demoFailed;
    if (passkeyStarted) {
        // These two cases are recognised by message text, so the texts must stay identical to the
        // messages the exceptions carry.
        if (hasMessage(failure, texts::tooManyPasskeySignIns))
            return texts::tooManyAttempts;
        if (hasMessage(failure, texts::passkeySignInOff))
            return texts::passkeyTurnedOff;
        return texts::passkeyDidntWork;
    }
    return texts::signInFailed;
}

std::optional<QString> newPasswordFailureLine(const SessionValue &session)
{
    if (!session.hasError())
        return std::nullopt;
    return texts::newPasswordFailed;
}

// Apart from the attempt limit, every failure reads as a code that was not accepted, whatever its
// reason.
std::optional<QString> totpFailureLine(const SessionValue &session)
{
    if (!session.hasError())
        return std::nullopt;
    if (hasMessage(authFailure(session), texts::tooManyPasskeySignIns))
        return texts::tooManyAttempts;
    return texts::codeNotAccepted;
}

namespace {

// This helper and the three after it each start from a default effect and set only their own
// outcome, so outcomes never mix.
LinkResultEffect goHome()
{
    LinkResultEffect effect;
    effect.goHome = true;
    return effect;
}

LinkResultEffect leaveWith(const QString &notice)
{
    LinkResultEffect effect;
    effect.leaveStage = true;
    effect.notice = notice;
    return effect;
}

LinkResultEffect linkInvalid()
{
    LinkResultEffect effect;
    effect.linkInvalid = true;
    return effect;
}

LinkResultEffect errorLine(const QString &error)
{
    LinkResultEffect effect;
    effect.error = error;
    return effect;
}

} // namespace

// The failed case breaks out to the return below the switch, which also covers a value outside the
// enumerators. Leaving out a default label lets compilers warn when a new enumerator is not
// handled.
LinkResultEffect effectOf(InviteResult result)
{
    switch (result) {
    case InviteResult::ok:
        return goHome();
    case InviteResult::passwordSet:
        return leaveWith(texts::invitePasswordSet);
    case InviteResult::inviteInvalid:
        return linkInvalid();
    case InviteResult::passwordPolicy:
        return errorLine(texts::passwordPolicy);
    case InviteResult::failed:
        break;
    }
    return errorLine(texts::inviteFailed);
}

// Mirrors the invitation mapping: a code that is no longer valid leads to the same expired-link
// form as an invalid invitation, and only the notice and the general failure text differ.
LinkResultEffect effectOf(PasswordResetResult result)
{
    switch (result) {
    case PasswordResetResult::ok:
        return goHome();
    case PasswordResetResult::passwordSet:
        return leaveWith(texts::resetPasswordSet);
    case PasswordResetResult::codeInvalid:
        return linkInvalid();
    case PasswordResetResult::passwordPolicy:
        return errorLine(texts::passwordPolicy);
    case PasswordResetResult::failed:
        break;
    }
    return errorLine(texts::resetFailed);
}

} // namespace korvo::auth

namespace korvo {

// As in the effect mappings, failed shares the final return with values outside the enumerators,
// so some name is always returned.
QString toString(PasswordResetResult result)
{
    switch (result) {
    case PasswordResetResult::ok:
        return QStringLiteral("PasswordResetResult.ok");
    case PasswordResetResult::passwordSet:
        return QStringLiteral("PasswordResetResult.passwordSet");
    case PasswordResetResult::codeInvalid:
        return QStringLiteral("PasswordResetResult.codeInvalid");
    case PasswordResetResult::passwordPolicy:
        return QStringLiteral("PasswordResetResult.passwordPolicy");
    case PasswordResetResult::failed:
        break;
    }
    return QStringLiteral("PasswordResetResult.failed");
}

QString toString(InviteResult result)
{
    switch (result) {
    case InviteResult::ok:
        return QStringLiteral("InviteResult.ok");
    case InviteResult::passwordSet:
        return QStringLiteral("InviteResult.passwordSet");
    case InviteResult::inviteInvalid:
        return QStringLiteral("InviteResult.inviteInvalid");
    case InviteResult::passwordPolicy:
        return QStringLiteral("InviteResult.passwordPolicy");
    case InviteResult::failed:
        break;
    }
    return QStringLiteral("InviteResult.failed");
}

} // namespace korvo

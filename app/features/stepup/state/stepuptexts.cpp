/*
 * Turns a failure into the one sentence a verification view shows. The exception is rethrown to
 * find its type; a step-up failure is then looked up by its code, next by its detail text and last
 * by its cause, while the other types carry their own message or get a general one. The result is
 * empty only for a cancelled passkey prompt, so callers must handle that case.
 */
#include "features/stepup/state/stepuptexts.h"

#include "core/network/appexception.h"
#include "core/passkeys/passkeybridge.h"
#include "features/stepup/data/stepupexception.h"

#include <QHash>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

const QString connectionText = u"Check your connection and try again."_s;
const QString fallbackText = u"Couldn't verify. Try again."_s;
const QString tooManyTriesText = u"Too many tries. Start again."_s;

// The codes whose sentence does not depend on the failure's fields.
const QHash<QString, QString> &fixedCodeTexts()
{
    // Built on the first call and shared afterwards. A code found here wins over the failure's
    // detail, so a server text for such a code is not shown.
    static const QHash<QString, QString> texts{
        {u"not_while_acting"_s, u"You can't do this while viewing as someone else."_s},
        {u"factors_not_ready"_s, u"Set up two-step verification first."_s},
        {u"command_not_available"_s, u"This command is no longer available."_s},
        {u"command_changed"_s, u"This command changed since you confirmed it. Start again."_s},
        {u"command_incomplete"_s,
         u"This command isn't ready to run yet — its setup at the site isn't finished. Nothing was sent."_s},
        {u"challenge_expired"_s, u"This verification expired. Start again."_s},
        {u"challenge_consumed"_s, u"This verification was already used. Start again."_s},
        {u"too_many_attempts"_s, tooManyTriesText},
        {u"rung_unavailable"_s, u"That way of verifying isn't available right now. Try another."_s},
        {u"passkey_invalid"_s, u"This device's passkey wasn't accepted. Try another way."_s},
        {u"stepup_unavailable"_s, u"Verification is unavailable right now. Try again in a moment."_s},
        {u"dispatch_failed"_s,
         u"The command was not sent to the site, so nothing changed. Start again to try once more."_s},
        {u"dispatch_unknown"_s,
         u"The command may or may not have reached the site. Its record is being confirmed — check the run before "
         "trying again."_s},
        {u"challenge_busy"_s, u"This verification is already being completed. Try again in a moment."_s},
        {u"send_failed"_s, u"We couldn't send the code. Try again, or choose another way."_s},
        {u"stepup_required"_s, u"Verify it is you first, then try again."_s},
        {u"passkey_not_found"_s, u"That passkey isn't on your account any more. Try another way."_s},
        {u"phone_invalid"_s, u"That mobile number isn't valid. Check it and try again."_s},
        {u"passkey_login_disabled"_s, u"Passkey sign-in is turned off for this account. Use your password."_s},
        {u"email_required"_s, u"Your account has no email address. Ask an admin to add one, then try again."_s},
    };
    return texts;
}

// Gives the trimmed text, or none for absent, empty and whitespace-only input, so a blank detail
// falls through to the next choice.
std::optional<QString> nonBlank(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// An unknown count gives the bare sentence, and 0 or less the same text as too_many_attempts. For
// 1 it ends in "1 try left.", for 3 in "3 tries left."
QString codeInvalidText(std::optional<int> attemptsLeft)
{
    if (!attemptsLeft)
        return u"That code isn't right."_s;
    if (*attemptsLeft <= 0)
        return tooManyTriesText;
    if (*attemptsLeft == 1)
        return u"That code isn't right. "_s + u"1 try"_s + u" left."_s;
    return u"That code isn't right. "_s + QString::number(*attemptsLeft) + u" tries"_s + u" left."_s;
}

// The sentence of a failure's cause when its code names none.
QString causeText(const std::shared_ptr<const AppException> &cause)
{
    // A dynamic_cast of a null pointer gives null, so a failure without a cause ends at the
    // fallback text. An AuthException with a reason other than the two below does too.
    if (dynamic_cast<const NetworkException *>(cause.get()))
        return connectionText;
    if (const auto *auth = dynamic_cast<const AuthException *>(cause.get())) {
        if (auth->reason() == AuthFailureReason::actingReadOnly)
            return auth->message();
        if (auth->reason() == AuthFailureReason::unauthorized)
            return u"You don't have permission to do this."_s;
    }
    return fallbackText;
}

// The order matters: fixed texts first, then the codes whose sentence needs a field of the
// failure, then the detail, then the cause. An unknown code therefore still shows its detail when
// it has one.
QString stepUpExceptionText(const StepUpException &e)
{
    const QString code = e.code().value_or(QString());
    if (e.code()) {
        const auto &fixed = fixedCodeTexts();
        if (const auto it = fixed.constFind(code); it != fixed.constEnd())
            return *it;
        if (code == u"role_insufficient"_s)
            return nonBlank(e.detail()).value_or(u"Your role cannot run this command. Nothing was sent."_s);
        if (code == u"code_invalid"_s)
            return codeInvalidText(e.attemptsLeft());
        // The wait is shown in whole seconds: a retryAfter of 30 s gives "You can send a new code
        // in 30s."
        if (code == u"resend_cooldown"_s) {
            if (!e.retryAfter())
                return u"Wait a moment before sending another code."_s;
            return u"You can send a new code in "_s + QString::number(e.retryAfter()->count()) + u"s."_s;
        }
    }
    if (const auto detail = nonBlank(e.detail()))
        return *detail;
    return causeText(e.cause());
}

} // namespace

// A null pointer is answered first, because std::rethrow_exception must not be given one. Handlers
// are tried from top to bottom, so a type derived from another has to stand above it. An
// AuthException thrown directly gets its own message only for actingReadOnly; the permission
// sentence belongs to causeText.
std::optional<QString> stepUpErrorText(std::exception_ptr error)
{
    if (!error)
        return fallbackText;
    try {
        std::rethrow_exception(error);
    } catch (const StepUpException &e) {
        return stepUpExceptionText(e);
    } catch (const PasskeyUnavailableException &e) {
        return e.message();
    } catch (const PasskeyFailedException &e) {
        return e.message();
    } catch (const PasskeyCancelledException &) {
        // Cancelling is the user's own choice, so there is no sentence; the approval view model
        // turns this into an empty error text.
        return std::nullopt;
    } catch (const ActingReadOnlyException &e) {
        return e.message();
    } catch (const AuthException &e) {
        if (e.reason() == AuthFailureReason::actingReadOnly)
            return e.message();
        return fallbackText;
    } catch (const NetworkException &) {
        return connectionText;
    } catch (...) {
        return fallbackText;
    }
}

} // namespace korvo

// The sign-in screen's pure decisions: the field rules, the sign-in method
// of an address, the stages the session opens and closes, the failure
// sentences and what a reset or invitation result does.
#include "core/network/appexception.h"
#include "features/auth/ui/loginmethodresolver.h"
#include "features/auth/ui/loginstatus.h"
#include "features/auth/ui/loginvalidators.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::auth;
using namespace Qt::StringLiterals;

namespace {

SessionValue data(AuthState state)
{
    return SessionValue::data(std::move(state));
}

// With `carried`, the error lies on top of a value that still holds that state, which is what
// ScriptedSession::fail() produces too. Without it there is only the error. The stage rules depend
// on the difference, because they look at the carried state even when the session has failed.
SessionValue failed(std::exception_ptr error, std::optional<AuthState> carried = std::nullopt)
{
    if (carried)
        return SessionValue::errorAfter(data(*carried), std::move(error));
    return SessionValue::error(std::move(error));
}

// With the default reason, only the message tells one failure from another, as the passkey cases
// need. Cases that hinge on the reason pass their own.
std::exception_ptr ruleAuthError(const QString &message, AuthFailureReason reason = AuthFailureReason::unauthenticated)
{
    return std::make_exception_ptr(AuthException(message, reason));
}

} // namespace

TEST(LoginRules, PlausibleEmails)
{
    struct Case {
        QString text;
        bool plausible;
    };
    // The text is judged as it stands, so a trailing tab is enough to refuse it; trimming is left
    // to validateEmail. The last label needs at least two characters and only letters, in either
    // case: "EXAMPLE" passes, "e" and "ex4mple" do not. Dots and a plus sign are fine before the
    // "@".
    const Case cases[] = {
        {u"ada@plant.example"_s, true},
        {u"a.b+c@mail.north.example"_s, true},
        {u"ada@plant.EXAMPLE"_s, true},
        {u"ada@plant"_s, false},             // domain without a dot
        {u"ada@plant.e"_s, false},           // last label of one letter
        {u"ada@plant.ex4mple"_s, false},     // last label with a digit
        {u"ada lovelace@plant.example"_s, false},
        {u"ada@plant.example\t"_s, false},   // white space anywhere
        {u"ada@@plant.example"_s, false},
        {u"ada@b@plant.example"_s, false},   // two "@"
        {u"ada@plant..example"_s, false},    // empty label between dots
        {u"ada@.plant.example"_s, false},
        {u"@plant.example"_s, false},
        {u"ada@"_s, false},
        {u"plant.example"_s, false},
        {u"ada@plant.example."_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isPlausibleEmail(c.text), c.plausible) << c.text.toStdString();
}

TEST(LoginRules, FieldRulesGiveTheirSentenceInOrder)
{
    // An expected std::nullopt means that the field passes.
    struct Case {
        FieldError actual;
        FieldError expected;
    };
    // One sentence is given at a time, even when several rules are broken: "abcdefghijkl" lacks an
    // uppercase letter, a number and a symbol, and only the uppercase letter is asked for. The
    // sign-in password is refused only when empty, so a single space passes. An empty repeat gets
    // its own sentence instead of the mismatch one. The passing passwords have exactly 12
    // characters, for example six letters, a space, four letters and a digit.
    const Case cases[] = {
        {validateEmail(u"   "_s), u"Enter your email"_s},
        {validateEmail(u"ada@plant"_s), u"Enter a valid email"_s},
        {validateEmail(u"  ada@plant.example  "_s), std::nullopt}, // trimmed first
        {validateSignInPassword(QString()), u"Enter your password"_s},
        {validateSignInPassword(u" "_s), std::nullopt},
        {validateNewPassword(QString()), u"Enter a new password"_s},
        {validateNewPassword(u"Abcdefgh1!x"_s), u"Use at least 12 characters"_s}, // 11
        {validateNewPassword(u"abcdefghijkl"_s), u"Add an uppercase letter"_s},
        {validateNewPassword(u"ABCDEFGHIJKL"_s), u"Add a lowercase letter"_s},
        {validateNewPassword(u"abcdefGHIJKL"_s), u"Add a number"_s},
        {validateNewPassword(u"abcdefGHIJK1"_s), u"Add a symbol"_s},
        {validateNewPassword(u"abcdef GHIJ1"_s), std::nullopt}, // a space is a symbol
        {validateNewPassword(u"abcdéfGHIJK1"_s), std::nullopt}, // so is a non-ASCII letter
        {validateConfirmPassword(QString(), u"abcdef GHIJ1"_s), u"Re-enter the new password"_s},
        {validateConfirmPassword(u"abcdef GHIJ2"_s, u"abcdef GHIJ1"_s), u"Passwords don't match"_s},
        {validateConfirmPassword(u"abcdef GHIJ1"_s, u"abcdef GHIJ1"_s), std::nullopt},
    };
    // The index goes into the failure output because a case holds only results, not the input they
    // came from.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

TEST(LoginRules, LengthCountsUtf16Units)
{
    // Eleven code units, one of them half of a surrogate pair.
    const QString eleven = u"Abcdefgh1!"_s + QChar(0xD83D);
    // "Abcdefgh1!" has 10 units and the lone half makes 11, one short.
    EXPECT_EQ(validateNewPassword(eleven), u"Use at least 12 characters"_s);
    // The complete pair makes 10 + 2 = 12 units and passes, although a reader would count eleven
    // characters.
    EXPECT_EQ(validateNewPassword(u"Abcdefgh1!"_s + u"😀"_s), std::nullopt);
}

TEST(LoginRules, AuthenticatorCodeNeedsSixCharactersAndTakesOnlyDigits)
{
    EXPECT_FALSE(isCompleteTotpCode(u"12345"_s));
    // Surrounding spaces are trimmed before counting, so six digits between two spaces are
    // complete. Exactly six are needed: five and seven both fail.
    EXPECT_TRUE(isCompleteTotpCode(u" 123456 "_s));
    EXPECT_FALSE(isCompleteTotpCode(u"1234567"_s));

    TotpCodeValidator validator;
    int position = 0;
    // The validator rules on what the field may hold, not on whether the code is finished. Empty
    // text is therefore accepted, which lets the user clear the field, and completeness is left to
    // isCompleteTotpCode. The last input consists of Arabic-Indic digits, which are digits in
    // Unicode but not 0 to 9.
    for (const auto &[input, accepted] : {std::pair{u"123456"_s, true}, {u""_s, true}, {u"1234567"_s, false},
                                          {u"12a"_s, false}, {u"١٢٣"_s, false}}) {
        // QValidator::validate takes its text by non-const reference, so it needs a copy it may
        // change.
        QString text = input;
        // Comparing with Acceptable counts Intermediate as refused, just like Invalid.
        EXPECT_EQ(validator.validate(text, position) == QValidator::Acceptable, accepted) << input.toStdString();
    }
}

TEST(LoginRules, StaffDomainsInAnyCaseSignInThroughGoogle)
{
    // The first argument maps a domain to its provider's name; the second lists the staff domains,
    // which resolve to Google.
    const LoginMethodResolver resolver({{u"partner.example"_s, u"Okta"_s}},
                                       {u"fernlo.example"_s, u"staff.fernlo.example"_s});
    struct Case {
        QString email;
        LoginMethod method;
    };
    // Domains are compared whole, without regard to case or surrounding spaces.
    // "staff.fernlo.example" matches because it is listed itself, while "sub.fernlo.example" does
    // not match through its parent. An address without a usable domain falls back to the password
    // instead of failing.
    const Case cases[] = {
        {u"ada@fernlo.example"_s, IdpLogin{u"Google"_s}},
        {u"ada@FerNlo.Example"_s, IdpLogin{u"Google"_s}},
        {u"ada@staff.fernlo.example "_s, IdpLogin{u"Google"_s}},
        {u"x@y@fernlo.example"_s, IdpLogin{u"Google"_s}}, // the text after the last "@"
        {u"ada@partner.example"_s, IdpLogin{u"Okta"_s}},
        {u"ada@plant.example"_s, PasswordLogin{}},
        {u"ada@sub.fernlo.example"_s, PasswordLogin{}},
        {u"ada"_s, PasswordLogin{}},
        {u"ada@"_s, PasswordLogin{}},
        {u"ada@   "_s, PasswordLogin{}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resolver.resolve(c.email), c.method) << c.email.toStdString();

    // The result is trimmed and lower-cased, ready for a lookup.
    EXPECT_EQ(LoginMethodResolver::domainOf(u"a@ Plant.Example "_s), u"plant.example"_s);
    // Nothing after the "@" gives std::nullopt, not an empty string, so callers must handle the
    // missing domain.
    EXPECT_EQ(LoginMethodResolver::domainOf(u"a@"_s), std::nullopt);
    // Pins the size of the built-in list: adding or removing a staff domain means changing this
    // number as well.
    EXPECT_EQ(staffEmailDomains().size(), 2);
}

TEST(LoginStatus, BusyWhileLoadingOrSigningInUnlessFailed)
{
    EXPECT_TRUE(isLoginBusy(SessionValue::loading()));
    EXPECT_TRUE(isLoginBusy(data(AuthLoading{})));
    // A session that loads again while it still holds Unauthenticated is busy too: the loading
    // counts, not the old state.
    EXPECT_TRUE(isLoginBusy(data(Unauthenticated{}).asLoading(false)));
    EXPECT_FALSE(isLoginBusy(data(Unauthenticated{})));
    EXPECT_FALSE(isLoginBusy(data(NewPasswordRequired{})));
    // The error outweighs the AuthLoading it carries. Otherwise the form would stay locked after a
    // failed sign-in.
    EXPECT_FALSE(isLoginBusy(failed(ruleAuthError(u"x"_s), AuthState(AuthLoading{}))));
}

TEST(LoginStatus, SessionOpensAndClosesStages)
{
    struct Case {
        const char *name;
        SessionStages before;
        SessionValue session;
        SessionStages after;
    };
    // Of the two flags, the first is the new-password stage and the second the code stage.
    const SessionStages none;
    const SessionStages code{false, true};
    const SessionStages newPassword{true, false};
    // A stage opens from its state however that arrives: as plain data, under an error or while
    // loading. Closing is stricter. Only a plain Unauthenticated ends the code stage; the same
    // state under an error leaves it open, so a refused code does not send the user back to the
    // start. The new-password stage outlasts even the plain signed-out state.
    const Case cases[] = {
        {"new password opens", none, data(NewPasswordRequired{}), newPassword},
        {"new password carried by a failure", none, failed(ruleAuthError(u"x"_s), AuthState(NewPasswordRequired{})),
         newPassword},
        {"code opens", none, data(PasskeyTotpRequired{}), code},
        {"code carried by loading", none, data(PasskeyTotpRequired{}).asLoading(false), code},
        {"signed out closes the code stage", code, data(Unauthenticated{}), none},
        {"a failed sign-out keeps it", code, failed(ruleAuthError(u"Code not accepted"_s), AuthState(Unauthenticated{})),
         code},
        {"a failed code keeps it", code, failed(ruleAuthError(u"Code not accepted"_s), AuthState(AuthLoading{})), code},
        {"signed out leaves the new-password stage", newPassword, data(Unauthenticated{}), newPassword},
        {"loading changes nothing", code, SessionValue::loading(), code},
    };
    for (const Case &c : cases)
        EXPECT_EQ(followSession(c.before, c.session), c.after) << c.name;
}

TEST(LoginStatus, SignInFailureSentences)
{
    struct Case {
        const char *name;
        SessionValue session;
        bool demo;
        bool passkey;
        // std::nullopt means that no sentence is shown.
        std::optional<QString> line;
    };
    const auto unreachable = ruleAuthError(u"offline"_s, AuthFailureReason::unreachable);
    // Not an AuthException, so there is no AuthFailureReason to choose a sentence by.
    const auto network = std::make_exception_ptr(NetworkException(u"timeout"_s));
    // An unreachable service is worded the same with or without the demo, while other demo
    // failures get the demo sentence. The passkey messages count only when the passkey flag is
    // set: "Too many passkey sign-ins" gives the rate-limit sentence with it and the general one
    // without. An expired session is explained until a new attempt fails; then that failure is
    // worded, although the expired state is still carried below it.
    const Case cases[] = {
        {"no failure", data(Unauthenticated{}), true, false, std::nullopt},
        {"signed out by the app", data(Unauthenticated{false, AuthFailureReason::expired}), false, false,
         u"Your session expired. Sign in again."_s},
        {"a failed sign-in after that", failed(ruleAuthError(u"Incorrect username or password."_s),
                                               AuthState(Unauthenticated{false, AuthFailureReason::expired})),
         false, false, u"Sign-in failed. Check your details and try again."_s},
        {"signed in again and out by the user", data(Unauthenticated{true}), false, false, std::nullopt},
        {"reset required has its own line", failed(ruleAuthError(u"r"_s, AuthFailureReason::passwordResetRequired)),
         false, false, std::nullopt},
        {"unreachable", failed(unreachable), false, false,
         u"Couldn't reach Fernlo. Check your connection and try again."_s},
        {"unreachable during the demo", failed(unreachable), true, false,
         u"Couldn't reach Fernlo. Check your connection and try again."_s},
        {"demo, connection error", failed(network), true, false, u"Demo sign-in failed. Please try again."_s},
        {"passkey rate limit", failed(ruleAuthError(u"Too many passkey sign-ins"_s)), false, true,
         u"Too many sign-in attempts just now. Try again in a moment."_s},
        {"passkey off", failed(ruleAuthError(u"Passkey sign-in is off for this account"_s)), false, true,
         u"Passkey sign-in is turned off for this account. Use your password."_s},
        {"passkey other", failed(ruleAuthError(u"Passkey sign-in failed"_s)), false, true,
         u"Passkey sign-in didn't work. Try again, or continue with your email."_s},
        {"password", failed(ruleAuthError(u"Incorrect username or password."_s)), false, false,
         u"Sign-in failed. Check your details and try again."_s},
        {"rate limit text outside a passkey sign-in", failed(ruleAuthError(u"Too many passkey sign-ins"_s)), false,
         false, u"Sign-in failed. Check your details and try again."_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(signInFailureLine(c.session, c.demo, c.passkey), c.line) << c.name;

    // The reset-required failure has no sentence above because it is reported here, for the screen
    // to show in its own way.
    EXPECT_TRUE(asksForPasswordReset(failed(ruleAuthError(u"r"_s, AuthFailureReason::passwordResetRequired))));
    EXPECT_FALSE(asksForPasswordReset(failed(unreachable)));
}

TEST(LoginStatus, StageFailureSentences)
{
    EXPECT_EQ(newPasswordFailureLine(data(NewPasswordRequired{})), std::nullopt);
    // The exception's own text, here "policy", does not reach the user.
    EXPECT_EQ(newPasswordFailureLine(failed(ruleAuthError(u"policy"_s))),
              u"Couldn't set your password. Make sure it meets the rules and try again."_s);
    EXPECT_EQ(totpFailureLine(data(PasskeyTotpRequired{})), std::nullopt);
    // The rate limit shares its sentence with the passkey sign-in; another message is taken as a
    // refused code.
    EXPECT_EQ(totpFailureLine(failed(ruleAuthError(u"Too many passkey sign-ins"_s))),
              u"Too many sign-in attempts just now. Try again in a moment."_s);
    EXPECT_EQ(totpFailureLine(failed(ruleAuthError(u"Code not accepted"_s))), u"That code wasn't accepted. Try again."_s);
}

TEST(LoginStatus, ResetAndInvitationResults)
{
    // Expected effects start from a default LinkResultEffect and set only their own fields, so the
    // comparisons also fail when an effect sets one field too many.
    const auto leave = [](const QString &notice) {
        LinkResultEffect e;
        e.leaveStage = true;
        e.notice = notice;
        return e;
    };
    const auto error = [](const QString &text) {
        LinkResultEffect e;
        e.error = text;
        return e;
    };
    LinkResultEffect home;
    home.goHome = true;
    LinkResultEffect invalid;
    invalid.linkInvalid = true;

    // The results fall into three kinds. With ok there is nothing left to do here, so the user
    // goes home. With passwordSet the password is stored but the user still has to sign in, so the
    // stage is left with a notice. The others keep the stage, either marking the link as invalid
    // or showing an error that allows another try.
    EXPECT_EQ(effectOf(PasswordResetResult::ok), home);
    EXPECT_EQ(effectOf(PasswordResetResult::passwordSet),
              leave(u"Password updated. Sign in with your new password."_s));
    EXPECT_EQ(effectOf(PasswordResetResult::codeInvalid), invalid);
    EXPECT_EQ(effectOf(PasswordResetResult::passwordPolicy),
              error(u"That password doesn't meet the rules. Try a different one."_s));
    EXPECT_EQ(effectOf(PasswordResetResult::failed),
              error(u"Couldn't reset your password. Check your connection and try again."_s));

    // Invitations follow the same pattern. The sentence for a refused password is shared, while
    // those for passwordSet and failed differ from the reset's.
    EXPECT_EQ(effectOf(InviteResult::ok), home);
    EXPECT_EQ(effectOf(InviteResult::passwordSet), leave(u"Your password is set. Sign in to continue."_s));
    EXPECT_EQ(effectOf(InviteResult::inviteInvalid), invalid);
    EXPECT_EQ(effectOf(InviteResult::passwordPolicy),
              error(u"That password doesn't meet the rules. Try a different one."_s));
    EXPECT_EQ(effectOf(InviteResult::failed),
              error(u"Couldn't set your password. Check your connection and try again."_s));
}

TEST(LoginStatus, ResultTextForms)
{
    // The type name comes first, so values that both enums have, such as failed, stay distinct in
    // text.
    EXPECT_EQ(toString(PasswordResetResult::codeInvalid), u"PasswordResetResult.codeInvalid"_s);
    EXPECT_EQ(toString(PasswordResetResult::passwordSet), u"PasswordResetResult.passwordSet"_s);
    EXPECT_EQ(toString(InviteResult::inviteInvalid), u"InviteResult.inviteInvalid"_s);
    EXPECT_EQ(toString(InviteResult::failed), u"InviteResult.failed"_s);
}

// The sign-in screen's view model: the stage a link opens, the e-mail step
// and its routing, the reactions to each session state, the reset link,
// the authenticator code, and the invitation and reset results.
#include "loginfixture.h"

#include "core/network/appexception.h"
#include "features/auth/ui/loginhandover.h"
#include "routing/location.h"
#include "routing/routetable.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::auth;
using namespace Qt::StringLiterals;
using korvo::testing::LoginFixture;
using Stage = LoginViewModel::Stage;

namespace {

// The properties the router gives the sign-in screen at `location`.
QVariantMap routeProperties(const QString &location)
{
    routing::RouteMatch match;
    match.kind = routing::RouteKind::login;
    return routing::argumentsToVariantMap(routing::RouteKind::login,
                                          routing::routeArguments(match, routing::parseLocation(location)));
}

std::exception_ptr authError(const QString &message, AuthFailureReason reason = AuthFailureReason::unauthenticated)
{
    return std::make_exception_ptr(AuthException(message, reason));
}

// Passes the new-password rules: 14 characters with both cases, a digit and "-" as the symbol.
const QString kStrong = u"Valid-Passw0rd"_s;

class Login : public LoginFixture {
protected:
    // A screen in the reset or invitation stage with both password fields filled.
    LoginViewModel &linkStage(const QString &location)
    {
        LoginViewModel &model = open(routeProperties(location));
        // With the same strong text in both fields, submitting reaches ops unless a test changes
        // one of them.
        model.newPassword()->setText(kStrong);
        model.confirmPassword()->setText(kStrong);
        return model;
    }
};

} // namespace

TEST_F(Login, LinksInTheRouteOpenTheirStage)
{
    struct Case {
        QString location;
        Stage stage;
        QString email;
    };
    // A reset link needs reset=1 exactly and a code that is not blank: "%20" decodes to a single
    // space and "true" does not count, so both open the plain form and even their address is
    // dropped. A link that carries both kinds opens the reset stage.
    const Case cases[] = {
        {u"/login?reset=1&email=ada%40plant.example&code=C0DE"_s, Stage::Reset, u"ada@plant.example"_s},
        {u"/login?reset=1&email=ada%40plant.example&code=%20"_s, Stage::SignIn, QString()},
        {u"/login?reset=true&email=ada%40plant.example&code=C0DE"_s, Stage::SignIn, QString()},
        {u"/login?invite=1&email=bo%40plant.example&token=T0K"_s, Stage::Invite, u"bo@plant.example"_s},
        {u"/login?invite=1&email=bo%40plant.example&token=T0K&reset=1&code=C0DE"_s, Stage::Reset,
         u"bo@plant.example"_s},
        {u"/login?from=%2Falerts"_s, Stage::SignIn, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        // Earlier screens stay open in the fixture, which is why the lines after the loop can find
        // them by case index.
        LoginViewModel &model = open(routeProperties(c.location));
        EXPECT_EQ(model.stage(), c.stage);
        EXPECT_EQ(model.email(), c.email);
        EXPECT_FALSE(model.passwordStep());
    }
    EXPECT_EQ(screens[0]->resetAddress(), u"ada@plant.example"_s);
    EXPECT_EQ(screens[3]->inviteAddressLine(), u"Choose a password for bo@plant.example"_s);
}

TEST_F(Login, ContinueRoutesTheAddress)
{
    LoginViewModel &model = open();
    model.continueWithEmail();
    EXPECT_EQ(model.emailError(), u"Enter your email"_s);
    model.setEmail(u"ada@plant"_s);
    model.submitEmail();
    EXPECT_EQ(model.emailError(), u"Enter a valid email"_s);
    // Neither refused address got as far as the session.
    EXPECT_TRUE(ops->calls.isEmpty());

    // A staff address goes to the browser sign-in without a password step.
    model.setEmail(u"  Ada@Fernlo.Example "_s);
    model.continueWithEmail();
    // The address is trimmed but keeps its case, since only the domain comparison ignores case.
    EXPECT_EQ(ops->calls, QStringList{u"idp Google Ada@Fernlo.Example"_s});
    EXPECT_FALSE(model.passwordStep());
    EXPECT_EQ(model.mainButtonLabel(), u"Continue"_s);

    model.setEmail(u"ada@plant.example"_s);
    // In the e-mail step the main button does what Continue does. An ordinary domain only opens
    // the password step, so the number of calls stays at 1.
    model.mainAction();
    EXPECT_TRUE(model.passwordStep());
    EXPECT_EQ(model.emailError(), QString());
    EXPECT_EQ(model.mainButtonLabel(), u"Sign in"_s);
    EXPECT_EQ(ops->calls.size(), 1);
}

TEST_F(Login, SignInSendsTheTrimmedAddressAndRoutesItAgain)
{
    LoginViewModel &model = open();
    model.setEmail(u" ada@plant.example "_s);
    model.continueWithEmail();
    model.signIn();
    EXPECT_EQ(model.passwordError(), u"Enter your password"_s);
    model.password()->setText(u" s3cret "_s);
    model.submitEmail(); // in the password step the e-mail's submit does nothing
    model.signIn();
    // The address is trimmed and the password is not: of the two spaces, the first separates the
    // arguments and the second belongs to the password. The single entry also shows that the
    // attempt with an empty password and the e-mail's submit sent nothing.
    EXPECT_EQ(ops->calls, QStringList{u"password ada@plant.example  s3cret "_s});

    // The address stays editable: a staff address goes to the browser.
    model.setEmail(u"ada@staff.fernlo.example"_s);
    // signIn() resolves the address anew, so a password typed for the earlier address is not sent
    // along with a staff one.
    model.signIn();
    EXPECT_EQ(ops->calls.last(), u"idp Google ada@staff.fernlo.example"_s);

    model.changeEmail();
    EXPECT_FALSE(model.passwordStep());
    // Going back to the address forgets the typed password.
    EXPECT_EQ(model.password()->text(), QString());
}

TEST_F(Login, FollowsTheSessionAndWordsItsFailures)
{
    LoginViewModel &model = open();
    EXPECT_FALSE(model.busy());

    become(AuthLoading{});
    EXPECT_TRUE(model.busy());
    EXPECT_TRUE(model.mainButtonBusy());
    model.setEmail(u"ada@plant.example"_s);
    model.continueWithEmail(); // refused while busy
    EXPECT_FALSE(model.passwordStep());

    // The error carries AuthLoading, the last state set, and still ends the busy state.
    fail(authError(u"Incorrect username or password."_s));
    EXPECT_FALSE(model.busy());
    EXPECT_EQ(model.failureLine(), u"Sign-in failed. Check your details and try again."_s);

    fail(authError(u"Password reset required"_s, AuthFailureReason::passwordResetRequired));
    EXPECT_TRUE(model.showsResetRequired());
    // The general line stays empty here, so the user does not get two messages for one failure.
    EXPECT_EQ(model.failureLine(), QString());

    become(NewPasswordRequired{});
    EXPECT_EQ(model.stage(), Stage::NewPassword);
    // The failure carries NewPasswordRequired, so the stage stays and the sentence comes from its
    // own wording, not from the sign-in form's.
    fail(authError(u"policy"_s));
    EXPECT_EQ(model.stage(), Stage::NewPassword);
    EXPECT_EQ(model.newPasswordFailure(), u"Couldn't set your password. Make sure it meets the rules and try again."_s);

    become(PasskeyTotpRequired{});
    EXPECT_EQ(model.stage(), Stage::Totp);
    fail(authError(u"Code not accepted"_s)); // a refused code keeps the stage
    EXPECT_EQ(model.stage(), Stage::Totp);
    EXPECT_EQ(model.totpFailure(), u"That code wasn't accepted. Try again."_s);
    become(Unauthenticated{});
    // Both stages were opened in turn and the code stage was shown in front. A plain signed-out
    // state closes only that one, which uncovers the stage below.
    EXPECT_EQ(model.stage(), Stage::NewPassword); // the new-password stage stays on
}

TEST_F(Login, DemoAndPasskeyFailuresHaveTheirOwnSentences)
{
    LoginViewModel &model = open();
    EXPECT_TRUE(model.demoOffered());
    EXPECT_FALSE(model.passkeyOffered()); // no platform authenticator here
    model.viewDemo();
    EXPECT_EQ(ops->calls, QStringList{u"demo"_s});
    become(AuthLoading{});
    // Both buttons wait on the same session state; which one shows it depends on the action that
    // was started last.
    EXPECT_TRUE(model.demoButtonBusy());
    EXPECT_FALSE(model.mainButtonBusy());
    fail(std::make_exception_ptr(NetworkException(u"timeout"_s)));
    EXPECT_EQ(model.failureLine(), u"Demo sign-in failed. Please try again."_s);

    // The recorder leaves the session alone, so it still holds the demo's NetworkException.
    // Starting a passkey sign-in clears the demo mark, and the same error is now worded as a
    // passkey failure.
    model.signInWithPasskey();
    EXPECT_FALSE(model.demoStarted());
    EXPECT_EQ(model.failureLine(), u"Passkey sign-in didn't work. Try again, or continue with your email."_s);
}

TEST_F(Login, NoDemoUnderTheTestHarness)
{
    harness = true;
    EXPECT_FALSE(open().demoOffered());
}

TEST_F(Login, ForgottenPasswordAsksThenSendsTheLink)
{
    LoginViewModel &model = open();
    model.forgotPassword();
    // Without an address there is nothing to confirm, so the dialog is not reached.
    EXPECT_EQ(model.errorNotice(), u"Enter your email above first."_s);
    EXPECT_TRUE(asked.isEmpty());

    model.setEmail(u" ada@plant.example"_s);
    confirmAnswer = false;
    model.forgotPassword();
    // Must hold before asked[0] is read below.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, u"Email a reset link?"_s);
    EXPECT_EQ(asked[0].message, u"We'll send a link to choose a new password to ada@plant.example. Your current "
                                u"password keeps working until you use it."_s);
    EXPECT_EQ(asked[0].confirmLabel, u"Send link"_s);
    // Declining the question ends the matter without a call.
    EXPECT_TRUE(ops->calls.isEmpty());

    confirmAnswer = true;
    ops->linkSent = false;
    model.forgotPassword();
    EXPECT_EQ(ops->calls, QStringList{u"reset link ada@plant.example"_s});
    EXPECT_EQ(model.errorNotice(), u"Couldn't send the link. Please try again in a moment."_s);
    // The flag falls after a failure too; otherwise the user could not try again.
    EXPECT_FALSE(model.sendingResetLink());

    ops->linkSent = true;
    model.forgotPassword();
    // A sent link moves the form on to the password step, since the current password still works.
    EXPECT_TRUE(model.passwordStep());
    // The leading space is gone from the field itself by now, not only from what was sent.
    EXPECT_EQ(model.email(), u"ada@plant.example"_s);
    // Success also takes away the error notice of the failed attempt before it.
    EXPECT_EQ(model.errorNotice(), QString());
    EXPECT_EQ(model.notice(), u"Check your email. We sent a link to reset your password to ada@plant.example."_s);
    EXPECT_TRUE(navigations.isEmpty()); // no link in the address to drop
}

TEST_F(Login, AuthenticatorCodeNeedsSixCharacters)
{
    LoginViewModel &model = open();
    become(PasskeyTotpRequired{});
    model.setTotpCode(u"12345"_s);
    model.continueTotp();
    // Five digits are refused by the model, so the session never sees them.
    EXPECT_TRUE(ops->calls.isEmpty());
    model.setTotpCode(u"123456"_s);
    model.continueTotp();
    EXPECT_EQ(ops->calls, QStringList{u"code 123456"_s});

    // The recorder only notes the cancel and the session still holds PasskeyTotpRequired, so it is
    // the model that closes the stage and clears the code.
    model.backFromTotp();
    EXPECT_EQ(model.stage(), Stage::SignIn);
    EXPECT_EQ(model.totpCode(), QString());
    EXPECT_EQ(ops->calls.last(), u"cancel code"_s);
}

TEST_F(Login, NewPasswordIsSentOnlyWhenBothFieldsPass)
{
    LoginViewModel &model = open();
    become(NewPasswordRequired{});
    model.newPassword()->setText(u"abcdefghijkl"_s);
    // Both fields are checked in one attempt, so the user sees both errors at once instead of one
    // after the other.
    model.setNewPassword();
    EXPECT_EQ(model.newPasswordError(), u"Add an uppercase letter"_s);
    EXPECT_EQ(model.confirmError(), u"Re-enter the new password"_s);
    model.newPassword()->setText(kStrong);
    model.confirmPassword()->setText(kStrong);
    model.setNewPassword();
    EXPECT_EQ(model.newPasswordError(), QString());
    // One entry in the list: the refused attempt sent nothing.
    EXPECT_EQ(ops->calls, QStringList{u"new password "_s + kStrong});
}

TEST_F(Login, ResetResults)
{
    const QString link = u"/login?reset=1&email=ada%40plant.example&code=C0DE"_s;
    {
        // Opening the screen replaces ops, so the scripted result has to be set after this line,
        // in each block anew.
        LoginViewModel &model = linkStage(link);
        ops->resetResult = PasswordResetResult::passwordPolicy;
        model.resetPassword();
        EXPECT_EQ(ops->calls, QStringList{u"reset ada@plant.example C0DE "_s + kStrong});
        EXPECT_EQ(model.resetError(), u"That password doesn't meet the rules. Try a different one."_s);
        // The stage stays open after an error, so the same screen can submit again with the same
        // code.
        ops->resetResult = PasswordResetResult::failed;
        model.resetPassword();
        EXPECT_EQ(model.resetError(), u"Couldn't reset your password. Check your connection and try again."_s);
        ops->resetResult = PasswordResetResult::ok;
        model.resetPassword();
        EXPECT_EQ(model.resetError(), QString());
        // Going home happens at once, without running turns, unlike the "/login" navigation that
        // drops a link.
        EXPECT_EQ(navigations, QStringList{u"/"_s});
    }
    {
        // An already used code: the expired-link form, whose new link goes
        // to the link's address although the e-mail field never showed.
        LoginViewModel &model = linkStage(link);
        ops->resetResult = PasswordResetResult::codeInvalid;
        model.resetPassword();
        EXPECT_TRUE(model.resetLinkInvalid());
        model.setEmail(u"typed@plant.example"_s);
        // When the new link cannot be sent, the stage stays as it is, so the user can ask again
        // from the same place.
        ops->linkSent = false;
        model.emailNewResetLink();
        EXPECT_EQ(ops->calls.last(), u"reset link ada@plant.example"_s);
        EXPECT_EQ(model.stage(), Stage::Reset);
        EXPECT_EQ(model.errorNotice(), u"Couldn't send the link. Please try again in a moment."_s);
    }
}

TEST_F(Login, LeavingALinkDropsItFromTheAddressAndHandsTheFormOver)
{
    LoginViewModel &model = linkStage(u"/login?reset=1&email=ada%40plant.example&code=C0DE"_s);
    ops->resetResult = PasswordResetResult::passwordSet;
    // The router makes the "/login" page while it navigates.
    LoginViewModel *next = nullptr;
    // open() also points ops at the new screen's recorder, so from the navigation on it no longer
    // belongs to `model`.
    QObject::connect(&model, &LoginViewModel::navigate, &model, [&] { next = &open({}, false); });
    model.resetPassword();
    // The old screen changes to the sign-in form right away; only the change of address waits for
    // the next turn.
    EXPECT_EQ(model.stage(), Stage::SignIn);
    EXPECT_TRUE(model.passwordStep());
    // The chosen password is cleared on leaving and has to be typed again to sign in.
    EXPECT_EQ(model.newPassword()->text(), QString());
    EXPECT_EQ(model.notice(), u"Password updated. Sign in with your new password."_s);
    EXPECT_TRUE(navigations.isEmpty()); // on the next turn
    runPendingTurns();
    EXPECT_EQ(navigations, QStringList{u"/login"_s});

    // Must hold before the pointer is used: it stays null if navigate was never emitted.
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->stage(), Stage::SignIn);
    // This screen was opened without route arguments, so its step, address and notice can only
    // have come through the hand-over.
    EXPECT_TRUE(next->passwordStep());
    EXPECT_EQ(next->email(), u"ada@plant.example"_s);
    EXPECT_EQ(next->notice(), u"Password updated. Sign in with your new password."_s);
    // Nothing is left for a later screen.
    EXPECT_EQ(container->read(loginHandOverProvider), std::nullopt);
    // A third screen starts at the e-mail step again, because the hand-over was used up by the one
    // before it.
    EXPECT_FALSE(open().passwordStep());
}

TEST_F(Login, InvitationResults)
{
    const QString link = u"/login?invite=1&email=bo%40plant.example&token=T0K"_s;
    LoginViewModel &model = linkStage(link);
    model.confirmPassword()->setText(u"different"_s);
    model.completeInvite();
    EXPECT_EQ(model.confirmError(), u"Passwords don't match"_s);
    // The mismatch is found before sending, so the invitation's token is not used for it.
    EXPECT_TRUE(ops->calls.isEmpty());

    model.confirmPassword()->setText(kStrong);
    ops->inviteResult = InviteResult::failed;
    model.completeInvite();
    // The address and the token come from the link, as decoded by the route.
    EXPECT_EQ(ops->calls, QStringList{u"invite bo@plant.example T0K "_s + kStrong});
    EXPECT_EQ(model.inviteError(), u"Couldn't set your password. Check your connection and try again."_s);

    ops->inviteResult = InviteResult::inviteInvalid;
    model.completeInvite();
    EXPECT_TRUE(model.inviteInvalid());

    // Leaving lands in the password step, not the e-mail step, and clears the invalid mark, so the
    // dead link leaves no trace in the form.
    model.leaveInviteStage();
    EXPECT_EQ(model.stage(), Stage::SignIn);
    EXPECT_TRUE(model.passwordStep());
    EXPECT_FALSE(model.inviteInvalid());
    // The link leaves the address on the next turn, so the navigation is not there before this.
    runPendingTurns();
    EXPECT_EQ(navigations, QStringList{u"/login"_s});

    // A fresh screen with a fresh recorder; the result set below belongs to it and not to the
    // first one.
    LoginViewModel &again = linkStage(link);
    ops->inviteResult = InviteResult::passwordSet;
    again.completeInvite();
    EXPECT_EQ(again.stage(), Stage::SignIn);
    EXPECT_EQ(again.notice(), u"Your password is set. Sign in to continue."_s);
}

TEST_F(Login, ResetStageIsLockedWhileALinkIsSent)
{
    LoginViewModel &model = linkStage(u"/login?reset=1&email=ada%40plant.example&code=C0DE"_s);
    ops->resetResult = PasswordResetResult::codeInvalid;
    model.resetPassword();
    // The lock comes from the busy session, which the recorder would not bring about by itself.
    become(AuthLoading{});
    EXPECT_TRUE(model.resetLocked());
    model.emailNewResetLink();
    // The one call is the reset above; the request for a new link was refused while locked.
    EXPECT_EQ(ops->calls.size(), 1);
}

namespace {

// Browser sign-in that the user abandons; every other call is unexpected.
class AbandonedBrowserSignIn final : public AuthService {
public:
    QStringList calls;
    // Without a co_ keyword this is a plain function, so it throws at the call itself and not when
    // the task is awaited. The other unexpected calls do the same.
    QCoro::Task<PasswordLoginResult> loginWithPassword(QString, QString) override { throw unexpected(); }
    QCoro::Task<AuthTokens> completeNewPassword(CognitoNewPasswordChallenge, QString) override { throw unexpected(); }
    QCoro::Task<PasswordResetResult> confirmPasswordReset(QString, QString, QString) override { throw unexpected(); }
    QCoro::Task<AuthTokens> loginWithIdp(QString provider, QString hint) override
    {
        calls << provider + u" "_s + hint;
        throw AuthException(u"Sign-in cancelled"_s, AuthFailureReason::cancelled);
        // Never reached, but it makes the function a coroutine: the exception is kept in the task
        // and comes out where that is awaited, as from a real service.
        co_return {};
    }
    QCoro::Task<AuthTokens> refresh(QString) override { throw unexpected(); }
    // A sign-out is not treated as unexpected; it finishes without being recorded.
    QCoro::Task<> signOut() override { co_return; }

private:
    static std::logic_error unexpected() { return std::logic_error("unexpected call"); }
};

} // namespace

TEST(LoginWiring, ActionsReachTheSessionNotifier)
{
    auto service = std::make_shared<AbandonedBrowserSignIn>();
    // No recorder is set in this test, so the model's actions take its own way through the session
    // notifier down to the service, the stretch that LoginFixture replaces.
    ProviderContainer container({
        overrideWith(authProvider, [] { return std::make_unique<korvo::testing::ScriptedSession>(Unauthenticated{}); }),
        overrideWithValue(authServiceProvider, std::shared_ptr<AuthService>(service)),
    });
    {
        LoginViewModel model;
        model.attachTo(container);
        // Lets the attached model settle before it is used.
        runPendingTurns();
        model.setEmail(u" Ada@Fernlo.example"_s);
        model.continueWithEmail();
        // Runs the browser sign-in to its end, including the failure it throws.
        runPendingTurns();
        EXPECT_EQ(service->calls, QStringList{u"Google Ada@Fernlo.example"_s});
        // Giving up in the browser must free the form again.
        EXPECT_FALSE(model.busy());
        // The cancelled reason has no sentence of its own and gets the general one.
        EXPECT_EQ(model.failureLine(), u"Sign-in failed. Check your details and try again."_s);
    }
    // The model's scope has ended by now, which keeps the order of LoginFixture::TearDown.
    container.dispose();
}

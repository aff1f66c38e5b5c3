// The sign-in screen's actions: what each button and submitted field does.
#include "loginviewmodel.h"

#include "core/kernel/nextturn.h"
#include "loginhandover.h"
#include "loginmethodresolver.h"
#include "loginvalidators.h"
#include "logintexts.h"

namespace korvo::auth {

namespace {

// An empty target means that the rule passed, so this also wipes an older text.
void setError(QString &target, const FieldError &error)
{
    target = error.value_or(QString());
}

} // namespace

bool LoginViewModel::validateForm()
{
    // The result below tests all four texts, so one left from another stage would fail this form.
    clearFieldErrors();
    switch (stage()) {
    case SignIn:
        setError(m_emailError, validateEmail(m_email));
        if (m_passwordStep)
            setError(m_passwordError, validateSignInPassword(m_password->text()));
        break;
    case NewPassword:
        setError(m_newPasswordError, validateNewPassword(m_newPassword->text()));
        setError(m_confirmError, validateConfirmPassword(m_confirmPassword->text(), m_newPassword->text()));
        break;
    case Invite:
    case Reset:
        // The password rules are skipped when the link is already marked invalid.
        if (stage() == Invite ? !m_inviteInvalid : !m_resetLinkInvalid) {
            setError(m_newPasswordError, validateNewPassword(m_newPassword->text()));
            setError(m_confirmError, validateConfirmPassword(m_confirmPassword->text(), m_newPassword->text()));
        }
        break;
    // The code has no rule text; continueTotp() checks its length itself.
    case Totp:
        break;
    }
    // Emitted directly, because commit() would erase the texts just set if the shown fields had
    // changed.
    Q_EMIT changed();
    return m_emailError.isEmpty() && m_passwordError.isEmpty() && m_newPasswordError.isEmpty()
        && m_confirmError.isEmpty();
}

// Either starts the identity provider's login or calls `then` before returning, never both.
// Because the call is immediate, callers may pass a temporary lambda that captures this.
void LoginViewModel::routeByEmail(const std::function<void()> &then)
{
    const LoginMethod method = container().read(loginMethodResolverProvider)->resolve(trimmedEmail());
    if (const auto *idp = std::get_if<IdpLogin>(&method))
        start(m_session->loginWithIdp(idp->providerName, trimmedEmail()));
    else
        then();
}

// In the password step a submitted e-mail does nothing; signing in is left to mainAction() and
// signIn().
void LoginViewModel::submitEmail()
{
    if (!m_passwordStep)
        continueWithEmail();
}

void LoginViewModel::mainAction()
{
    if (m_passwordStep)
        signIn();
    else
        continueWithEmail();
}

void LoginViewModel::continueWithEmail()
{
    // busy() is tested first, so a press during a running operation does not alter the rule texts
    // either.
    if (busy() || !validateForm())
        return;
    // Flags left from an earlier demo or passkey attempt would show the wrong button as busy and
    // skew the failure line.
    m_demoStarted = false;
    m_passkeyStarted = false;
    // With an identity provider the lambda is not run, so the screen stays in the e-mail step
    // while that login proceeds.
    routeByEmail([this] { m_passwordStep = true; });
    commit();
}

void LoginViewModel::signIn()
{
    if (busy() || !validateForm())
        return;
    m_demoStarted = false;
    m_passkeyStarted = false;
    m_notice.clear();
    m_errorNotice.clear();
    // The e-mail stays editable in the password step: route it again.
    routeByEmail([this] { start(m_session->loginWithPassword(trimmedEmail(), m_password->text())); });
    commit();
}

void LoginViewModel::changeEmail()
{
    if (busy())
        return;
    m_password->clear();
    m_passwordStep = false;
    m_notice.clear();
    m_errorNotice.clear();
    commit();
    // Sent after commit(), so the view has been told of the e-mail step before it is asked to move
    // the focus.
    Q_EMIT emailFocusRequested();
}

void LoginViewModel::forgotPassword()
{
    if (!forgotPasswordEnabled())
        return;
    const QString email = trimmedEmail();
    // The optional is set when a rule fails, so this branch handles an unusable address.
    if (validateEmail(email)) {
        m_errorNotice = texts::enterEmailAboveFirst;
        commit();
        return;
    }
    start(confirmResetLink(email));
}

// The e-mail is taken by value because the coroutine outlives the caller's local string. The
// dialog may stay open longer than this object lives, hence the guarded pointer.
QCoro::Task<> LoginViewModel::confirmResetLink(QString email)
{
    QPointer<LoginViewModel> self(this);
    // The spec is a local: GCC 12 destroys an aggregate built inside a
    // co_await expression twice (CONTRIBUTING.md).
    const modal::KorvoConfirmSpec spec{texts::resetLinkTitle, texts::resetLinkMessage(email), texts::resetLinkConfirm};
    const bool confirmed = co_await m_confirmDialog(spec);
    if (self && confirmed)
        co_await self->sendResetLink(email);
}

// Sends without the confirmation that forgotPassword() asks for first.
void LoginViewModel::emailResetLink()
{
    if (busy() || m_sendingResetLink)
        return;
    start(sendResetLink(trimmedEmail()));
}

QCoro::Task<> LoginViewModel::sendResetLink(QString email)
{
    QPointer<LoginViewModel> self(this);
    // Set before the first suspension, so that resetLocked() and forgotPasswordEnabled() block a
    // second request while this one is pending.
    m_sendingResetLink = true;
    m_notice.clear();
    m_errorNotice.clear();
    commit();
    bool sent = false;
    try {
        sent = co_await m_session->sendPasswordResetLink(email);
    } catch (...) {
        sent = false;
    }
    // The screen may have been destroyed during the wait; no member may be touched before this
    // check.
    if (!self)
        co_return;
    m_sendingResetLink = false;
    if (sent) {
        setEmail(email);
        // From the reset stage this also schedules the move to "/login". That runs on the next
        // turn, so the notice set below is still included in the hand-over.
        leaveResetStage();
        m_notice = texts::resetLinkSent(email);
    } else {
        m_errorNotice = texts::resetLinkNotSent;
    }
    commit();
}

void LoginViewModel::signInWithPasskey()
{
    if (busy())
        return;
    // Set before the operation starts, so that the busy state appears on the passkey button and
    // not on the main one.
    m_passkeyStarted = true;
    m_demoStarted = false;
    m_notice.clear();
    m_errorNotice.clear();
    commit();
    start(m_session->loginWithPasskey());
}

void LoginViewModel::viewDemo()
{
    if (busy())
        return;
    m_demoStarted = true;
    m_passkeyStarted = false;
    commit();
    start(m_session->loginDemo());
}

void LoginViewModel::setNewPassword()
{
    if (busy() || !validateForm())
        return;
    start(m_session->completeNewPassword(m_newPassword->text()));
}

void LoginViewModel::continueTotp()
{
    // An incomplete code is ignored without a message. Surrounding spaces do not count: " 123456 "
    // is sent as "123456".
    if (busy() || !isCompleteTotpCode(m_totpCode))
        return;
    start(m_session->completePasskeyTotp(m_totpCode.trimmed()));
}

void LoginViewModel::backFromTotp()
{
    if (busy())
        return;
    setTotpCode({});
    // The stage is closed locally at once, without waiting for the session to report the
    // cancellation.
    m_stages.totpStage = false;
    commit();
    m_session->cancelPasskeyTotp();
}

void LoginViewModel::completeInvite()
{
    if (busy() || !validateForm())
        return;
    start(runInvite());
}

QCoro::Task<> LoginViewModel::runInvite()
{
    QPointer<LoginViewModel> self(this);
    m_inviteError.clear();
    commit();
    const QString email = m_inviteEmail.isEmpty() ? trimmedEmail() : m_inviteEmail;
    // Copied before the wait, since the field can be edited or cleared while the request runs.
    const QString newPassword = m_newPassword->text();
    InviteResult result = InviteResult::failed;
    try {
        result = co_await m_session->completeInvite(email, m_inviteToken, newPassword);
    } catch (...) {
        result = InviteResult::failed;
    }
    if (!self)
        co_return;
    // An exception has become a failed result by now, so both kinds of failure take the same path
    // to the screen.
    applyLinkResult(effectOf(result), true);
}

void LoginViewModel::resetPassword()
{
    if (resetLocked() || !validateForm())
        return;
    start(runReset());
}

QCoro::Task<> LoginViewModel::runReset()
{
    QPointer<LoginViewModel> self(this);
    m_resetError.clear();
    commit();
    const QString email = m_resetEmail.isEmpty() ? trimmedEmail() : m_resetEmail;
    const QString newPassword = m_newPassword->text();
    PasswordResetResult result = PasswordResetResult::failed;
    try {
        result = co_await m_session->resetPassword(email, m_resetCode, newPassword);
    } catch (...) {
        result = PasswordResetResult::failed;
    }
    if (!self)
        co_return;
    applyLinkResult(effectOf(result), false);
}

// The parts of the effect are applied independently, so one result can, for example, mark the link
// invalid and set an error too. The flag `invite` selects which stage's members are written.
void LoginViewModel::applyLinkResult(const LinkResultEffect &effect, bool invite)
{
    if (effect.goHome)
        Q_EMIT navigate(QStringLiteral("/"));
    if (effect.leaveStage) {
        if (invite)
            leaveInviteStage();
        else
            leaveResetStage();
        // Set after leaving the stage, yet before the scheduled hand-over reads it on the next
        // turn.
        m_notice = effect.notice;
    }
    if (effect.linkInvalid)
        (invite ? m_inviteInvalid : m_resetLinkInvalid) = true;
    if (!effect.error.isEmpty())
        (invite ? m_inviteError : m_resetError) = effect.error;
    // A newly invalid link changes the shown fields, so this also clears the password rules'
    // texts.
    commit();
}

void LoginViewModel::emailNewResetLink()
{
    if (resetLocked())
        return;
    start(sendResetLink(resetAddress()));
}

void LoginViewModel::leaveInviteStage()
{
    // Tested before the flag is cleared below, so a second call schedules no further navigation.
    if (m_inviteStage && !m_inviteToken.isEmpty())
        scheduleLinkDrop();
    m_inviteStage = false;
    m_inviteInvalid = false;
    m_inviteError.clear();
    // The user lands in the password step with the e-mail kept and the password fields emptied.
    m_passwordStep = true;
    clearPasswordFields();
    commit();
}

void LoginViewModel::leaveResetStage()
{
    // sendResetLink() also calls this from the sign-in stage; m_resetStage is false then, so no
    // navigation follows.
    if (m_resetStage && !m_resetCode.isEmpty())
        scheduleLinkDrop();
    m_resetStage = false;
    m_resetLinkInvalid = false;
    m_resetError.clear();
    m_passwordStep = true;
    clearPasswordFields();
    commit();
}

void LoginViewModel::scheduleLinkDrop()
{
    QPointer<LoginViewModel> self(this);
    // Kept as a separate pointer because navigating may destroy this view model, and the container
    // is used once more after that.
    ProviderContainer *c = &container();
    nextTurn(this, [self, c] {
        // The router shows a new page for "/login"; it takes the form over
        // while it is made, and nothing is left for a later one.
        c->read(loginHandOverProvider.notifier()).put({self->m_email, self->m_notice, self->m_errorNotice});
        // The order matters: the form is stored before navigating, so the new page can find it
        // while it is made, and the final take() removes it if no page did.
        Q_EMIT self->navigate(QStringLiteral("/login"));
        c->read(loginHandOverProvider.notifier()).take();
    });
}

} // namespace korvo::auth

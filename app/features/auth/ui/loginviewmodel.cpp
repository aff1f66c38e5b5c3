/*
 * Holds the sign-in screen's state and turns session changes, route links and handed-over form
 * data into the stage and texts that the view binds to. Once attached, it reads the session,
 * listens for changes, then opens a link's stage or takes over what the previous page left. The
 * stage is not stored but computed from flags that the link handling and the session set. State
 * changes mostly end in commit(), which notifies the view and drops rule texts that belong to
 * fields no longer shown.
 */
#include "loginviewmodel.h"

#include "core/config/configproviders.h"
#include "core/kernel/async.h"
#include "core/passkeys/passkeybridge.h"
#include "features/auth/state/authnotifier.h"
#include "loginhandover.h"
#include "logintexts.h"
#include "modalhelpers.h"

namespace korvo::auth {

LoginViewModel::LoginViewModel(QObject *parent)
    : ViewModel(parent)
    , m_password(new MaskingTextController(this))
    , m_newPassword(new MaskingTextController(this))
    , m_confirmPassword(new MaskingTextController(this))
{
    // m_view is read when the dialog opens, not here, so the view may be set after construction.
    m_confirmDialog = [this](modal::KorvoConfirmSpec spec) { return modal::showKorvoConfirm(m_view, std::move(spec)); };
}

LoginViewModel::~LoginViewModel() = default;

// Call this before the view model is attached: attached() creates the default session only when
// none is set.
void LoginViewModel::setSession(std::unique_ptr<LoginSession> session)
{
    m_session = std::move(session);
}

void LoginViewModel::setConfirm(Confirm confirm)
{
    m_confirmDialog = std::move(confirm);
}

void LoginViewModel::attached()
{
    ProviderContainer &c = container();
    if (!m_session)
        m_session = notifierLoginSession(c);
    m_underTestHarness = c.read(runningUnderTestHarnessProvider);
    m_sessionValue = c.read(authProvider);
    listen(authProvider, [this](const SessionValue &next) { onSession(next); });
    listen(
        passkeyAvailableProvider,
        [this](const AsyncValue<bool> &available) {
            // While availability is loading or has failed without a value, the passkey button is
            // not offered.
            m_passkeyAvailable = available.hasValue() && available.value();
            commit();
        },
        true);
    // Reset link first, then invitation link; a plain screen may continue
    // what the page before it handed over.
    openResetLink();
    openInviteLink();
    // Must follow both link checks, because takeHandOver() tests the stage flags they set.
    takeHandOver();
    commit();
}

void LoginViewModel::onSession(const SessionValue &next)
{
    m_sessionValue = next;
    // Both members are updated before commit(), which derives the shown fields from stage() and
    // lets the view read busy() and the failure lines.
    m_stages = followSession(m_stages, next);
    commit();
}

void LoginViewModel::setResetEmail(const QString &value)
{
    if (value == m_resetEmail)
        return;
    m_resetEmail = value;
    // The address and the code arrive through separate setters in either order. Before attachment
    // they are only stored, and attached() opens the link; afterwards the stage opens once both
    // are non-empty.
    if (isAttached())
        openResetLink();
    commit();
}

void LoginViewModel::setResetCode(const QString &value)
{
    if (value == m_resetCode)
        return;
    m_resetCode = value;
    if (isAttached())
        openResetLink();
    commit();
}

void LoginViewModel::setInviteEmail(const QString &value)
{
    if (value == m_inviteEmail)
        return;
    m_inviteEmail = value;
    if (isAttached())
        openInviteLink();
    commit();
}

void LoginViewModel::setInviteToken(const QString &value)
{
    if (value == m_inviteToken)
        return;
    m_inviteToken = value;
    if (isAttached())
        openInviteLink();
    commit();
}

void LoginViewModel::setView(QQuickItem *view)
{
    if (view == m_view)
        return;
    m_view = view;
    Q_EMIT viewChanged();
}

void LoginViewModel::openResetLink()
{
    if (m_resetEmail.isEmpty() || m_resetCode.isEmpty())
        return;
    setEmail(m_resetEmail);
    m_resetStage = true;
    // A new link starts afresh: the previous link's invalid mark, error and typed passwords must
    // not carry over.
    m_resetLinkInvalid = false;
    m_resetError.clear();
    m_newPassword->clear();
    m_confirmPassword->clear();
}

void LoginViewModel::openInviteLink()
{
    if (m_inviteEmail.isEmpty() || m_inviteToken.isEmpty())
        return;
    setEmail(m_inviteEmail);
    m_inviteStage = true;
    m_inviteInvalid = false;
    m_inviteError.clear();
    m_newPassword->clear();
    m_confirmPassword->clear();
}

void LoginViewModel::takeHandOver()
{
    // The hand-over is taken before the stage checks, so it is used up even when a link's stage
    // wins and its content is dropped.
    const std::optional<LoginHandOver> handOver = container().read(loginHandOverProvider.notifier()).take();
    if (!handOver || m_resetStage || m_inviteStage)
        return;
    setEmail(handOver->email);
    m_passwordStep = true;
    m_notice = handOver->notice;
    m_errorNotice = handOver->errorNotice;
}

// The order sets the priority: a link's stage hides whatever the session asks for, and the code
// stage comes before the new-password stage.
LoginViewModel::Stage LoginViewModel::stage() const
{
    if (m_resetStage)
        return Reset;
    if (m_inviteStage)
        return Invite;
    if (m_stages.totpStage)
        return Totp;
    if (m_stages.newPasswordStage)
        return NewPassword;
    return SignIn;
}

// Does not go through commit(), so a rule's text under the field stays while the user types.
void LoginViewModel::setEmail(const QString &email)
{
    if (email == m_email)
        return;
    m_email = email;
    Q_EMIT emailChanged();
    Q_EMIT changed(); // the address lines may show the typed e-mail
}

void LoginViewModel::setTotpCode(const QString &code)
{
    if (code == m_totpCode)
        return;
    m_totpCode = code;
    Q_EMIT totpCodeChanged();
}

// The two flags tell which button began the attempt, so the same session failure can be worded
// differently. No failure gives an empty string.
QString LoginViewModel::failureLine() const
{
    return signInFailureLine(m_sessionValue, m_demoStarted, m_passkeyStarted).value_or(QString());
}

QString LoginViewModel::newPasswordFailure() const
{
    return newPasswordFailureLine(m_sessionValue).value_or(QString());
}

QString LoginViewModel::totpFailure() const
{
    return totpFailureLine(m_sessionValue).value_or(QString());
}

QString LoginViewModel::mainButtonLabel() const
{
    return m_passwordStep ? texts::signIn : texts::continueLabel;
}

QString LoginViewModel::inviteAddressLine() const
{
    return texts::choosePasswordFor(m_inviteEmail.isEmpty() ? trimmedEmail() : m_inviteEmail);
}

QString LoginViewModel::resetAddress() const
{
    return m_resetEmail.isEmpty() ? trimmedEmail() : m_resetEmail;
}

// The caller does not wait for the task; outcomes reach the screen through onSession() or through
// the coroutine's own writes.
void LoginViewModel::start(QCoro::Task<> task)
{
    fireAndForget(std::move(task), QStringLiteral("zone"));
}

// Packs the shown fields into one number to compare with the last commit. The flags use 1, 2 and
// 4, below the stage's factor of 8, so no two combinations collide: Reset (4) with the password
// step and an invalid link gives 32 + 1 + 2 = 35.
void LoginViewModel::commit()
{
    // Fields that (re)appear start without a rule's text.
    const int shown = stage() * 8 + (m_passwordStep ? 1 : 0) + (m_resetLinkInvalid ? 2 : 0) + (m_inviteInvalid ? 4 : 0);
    if (shown != m_shownFields) {
        // The first commit finds -1, meaning nothing was shown yet, and only records the number.
        if (m_shownFields >= 0)
            clearFieldErrors();
        m_shownFields = shown;
    }
    Q_EMIT changed();
}

void LoginViewModel::clearFieldErrors()
{
    m_emailError.clear();
    m_passwordError.clear();
    m_newPasswordError.clear();
    m_confirmError.clear();
}

void LoginViewModel::clearPasswordFields()
{
    m_password->clear();
    m_newPassword->clear();
    m_confirmPassword->clear();
}

} // namespace korvo::auth

#include "moc_loginviewmodel.cpp"

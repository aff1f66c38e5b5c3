#pragma once
// The sign-in screen's state and actions: which stage shows, the form's
// fields and their rules, the lines under them, and the session operations
// each button starts. It follows the session (authProvider) and opens the
// reset or invitation stage from the route's link.

#include "ui/viewmodel/viewmodel.h"
#include "features/auth/ui/loginsession.h"
#include "features/auth/ui/loginstatus.h"
#include "features/auth/ui/maskingtextcontroller.h"

#include "korvoconfirmspec.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace korvo::auth {

class LoginViewModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The route's link (initial properties from the router; empty = none).
    Q_PROPERTY(QString resetEmail READ resetEmail WRITE setResetEmail NOTIFY changed)
    Q_PROPERTY(QString resetCode READ resetCode WRITE setResetCode NOTIFY changed)
    Q_PROPERTY(QString inviteEmail READ inviteEmail WRITE setInviteEmail NOTIFY changed)
    Q_PROPERTY(QString inviteToken READ inviteToken WRITE setInviteToken NOTIFY changed)
    // An item of the screen, over whose window the confirmation opens.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)

    Q_PROPERTY(Stage stage READ stage NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool resetLocked READ resetLocked NOTIFY changed)
    Q_PROPERTY(bool passwordStep READ passwordStep NOTIFY changed)
    Q_PROPERTY(bool sendingResetLink READ sendingResetLink NOTIFY changed)
    Q_PROPERTY(bool resetLinkInvalid READ resetLinkInvalid NOTIFY changed)
    Q_PROPERTY(bool inviteInvalid READ inviteInvalid NOTIFY changed)

    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString totpCode READ totpCode WRITE setTotpCode NOTIFY totpCodeChanged)
    Q_PROPERTY(korvo::auth::MaskingTextController *password READ password CONSTANT)
    Q_PROPERTY(korvo::auth::MaskingTextController *newPassword READ newPassword CONSTANT)
    Q_PROPERTY(korvo::auth::MaskingTextController *confirmPassword READ confirmPassword CONSTANT)

    // The rules' texts, set when the form is validated; empty = passes.
    Q_PROPERTY(QString emailError READ emailError NOTIFY changed)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed)
    Q_PROPERTY(QString newPasswordError READ newPasswordError NOTIFY changed)
    Q_PROPERTY(QString confirmError READ confirmError NOTIFY changed)

    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    Q_PROPERTY(QString errorNotice READ errorNotice NOTIFY changed)
    Q_PROPERTY(QString resetError READ resetError NOTIFY changed)
    Q_PROPERTY(QString inviteError READ inviteError NOTIFY changed)
    Q_PROPERTY(QString failureLine READ failureLine NOTIFY changed)
    Q_PROPERTY(bool showsResetRequired READ showsResetRequired NOTIFY changed)
    Q_PROPERTY(QString newPasswordFailure READ newPasswordFailure NOTIFY changed)
    Q_PROPERTY(QString totpFailure READ totpFailure NOTIFY changed)

    Q_PROPERTY(QString mainButtonLabel READ mainButtonLabel NOTIFY changed)
    Q_PROPERTY(bool mainButtonBusy READ mainButtonBusy NOTIFY changed)
    Q_PROPERTY(bool passkeyOffered READ passkeyOffered NOTIFY changed)
    Q_PROPERTY(bool passkeyButtonBusy READ passkeyButtonBusy NOTIFY changed)
    Q_PROPERTY(bool demoOffered READ demoOffered NOTIFY changed)
    Q_PROPERTY(bool demoButtonBusy READ demoButtonBusy NOTIFY changed)
    Q_PROPERTY(bool forgotPasswordEnabled READ forgotPasswordEnabled NOTIFY changed)
    Q_PROPERTY(QString inviteAddressLine READ inviteAddressLine NOTIFY changed)
    Q_PROPERTY(QString resetAddress READ resetAddress NOTIFY changed)

public:
    enum Stage { SignIn, NewPassword, Totp, Invite, Reset };
    Q_ENUM(Stage)

    using Confirm = std::function<QCoro::Task<bool>(modal::KorvoConfirmSpec)>;

    explicit LoginViewModel(QObject *parent = nullptr);
    ~LoginViewModel() override;

    // Replacements for tests; the defaults are the session notifier and the
    // app's confirmation dialog.
    void setSession(std::unique_ptr<LoginSession> session);
    void setConfirm(Confirm confirm);

    [[nodiscard]] QString resetEmail() const { return m_resetEmail; }
    void setResetEmail(const QString &value);
    [[nodiscard]] QString resetCode() const { return m_resetCode; }
    void setResetCode(const QString &value);
    [[nodiscard]] QString inviteEmail() const { return m_inviteEmail; }
    void setInviteEmail(const QString &value);
    [[nodiscard]] QString inviteToken() const { return m_inviteToken; }
    void setInviteToken(const QString &value);
    [[nodiscard]] QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);

    [[nodiscard]] Stage stage() const;
    [[nodiscard]] bool busy() const { return isLoginBusy(m_sessionValue); }
    [[nodiscard]] bool resetLocked() const { return busy() || m_sendingResetLink; }
    [[nodiscard]] bool passwordStep() const { return m_passwordStep; }
    [[nodiscard]] bool sendingResetLink() const { return m_sendingResetLink; }
    [[nodiscard]] bool resetLinkInvalid() const { return m_resetLinkInvalid; }
    [[nodiscard]] bool inviteInvalid() const { return m_inviteInvalid; }
    [[nodiscard]] bool demoStarted() const { return m_demoStarted; }
    [[nodiscard]] bool passkeyStarted() const { return m_passkeyStarted; }

    [[nodiscard]] QString email() const { return m_email; }
    void setEmail(const QString &email);
    [[nodiscard]] QString totpCode() const { return m_totpCode; }
    void setTotpCode(const QString &code);
    [[nodiscard]] MaskingTextController *password() const { return m_password; }
    [[nodiscard]] MaskingTextController *newPassword() const { return m_newPassword; }
    [[nodiscard]] MaskingTextController *confirmPassword() const { return m_confirmPassword; }

    [[nodiscard]] QString emailError() const { return m_emailError; }
    [[nodiscard]] QString passwordError() const { return m_passwordError; }
    [[nodiscard]] QString newPasswordError() const { return m_newPasswordError; }
    [[nodiscard]] QString confirmError() const { return m_confirmError; }

    [[nodiscard]] QString notice() const { return m_notice; }
    [[nodiscard]] QString errorNotice() const { return m_errorNotice; }
    [[nodiscard]] QString resetError() const { return m_resetError; }
    [[nodiscard]] QString inviteError() const { return m_inviteError; }
    [[nodiscard]] QString failureLine() const;
    [[nodiscard]] bool showsResetRequired() const { return asksForPasswordReset(m_sessionValue); }
    [[nodiscard]] QString newPasswordFailure() const;
    [[nodiscard]] QString totpFailure() const;

    [[nodiscard]] QString mainButtonLabel() const;
    [[nodiscard]] bool mainButtonBusy() const { return busy() && !m_demoStarted && !m_passkeyStarted; }
    [[nodiscard]] bool passkeyOffered() const { return m_passkeyAvailable; }
    [[nodiscard]] bool passkeyButtonBusy() const { return busy() && m_passkeyStarted; }
    [[nodiscard]] bool demoOffered() const { return !m_underTestHarness; }
    [[nodiscard]] bool demoButtonBusy() const { return busy() && m_demoStarted; }
    [[nodiscard]] bool forgotPasswordEnabled() const { return !busy() && !m_sendingResetLink; }
    [[nodiscard]] QString inviteAddressLine() const;
    [[nodiscard]] QString resetAddress() const;

    // The e-mail as the flows use it: trimmed.
    [[nodiscard]] QString trimmedEmail() const { return m_email.trimmed(); }

    // Sign-in stage.
    Q_INVOKABLE void submitEmail();
    Q_INVOKABLE void continueWithEmail();
    // The main button: "Sign in" in the password step, else "Continue".
    Q_INVOKABLE void mainAction();
    Q_INVOKABLE void signIn();
    Q_INVOKABLE void changeEmail();
    Q_INVOKABLE void forgotPassword();
    Q_INVOKABLE void emailResetLink();
    Q_INVOKABLE void signInWithPasskey();
    Q_INVOKABLE void viewDemo();
    // New-password and authenticator-code stages.
    Q_INVOKABLE void setNewPassword();
    Q_INVOKABLE void continueTotp();
    Q_INVOKABLE void backFromTotp();
    // Invitation and reset stages.
    Q_INVOKABLE void completeInvite();
    Q_INVOKABLE void leaveInviteStage();
    Q_INVOKABLE void resetPassword();
    Q_INVOKABLE void emailNewResetLink();
    Q_INVOKABLE void leaveResetStage();

    // The awaitable halves of the actions above, for tests and chaining.
    QCoro::Task<> confirmResetLink(QString email);
    QCoro::Task<> sendResetLink(QString email);
    QCoro::Task<> runInvite();
    QCoro::Task<> runReset();
    // What an invitation or reset answer does to the screen.
    void applyLinkResult(const LinkResultEffect &effect, bool invite);

Q_SIGNALS:
    void changed();
    void viewChanged();
    void emailChanged();
    void totpCodeChanged();
    void emailFocusRequested();
    // Go to `location` through the router.
    void navigate(const QString &location);

protected:
    void attached() override;

private:
    void onSession(const SessionValue &next);
    void openResetLink();
    void openInviteLink();
    void takeHandOver();
    // Drops the route's link from the address (next turn), hands the form
    // over to the "/login" page that follows.
    void scheduleLinkDrop();
    void routeByEmail(const std::function<void()> &then);
    // Validates the fields the current stage shows; false when one fails.
    bool validateForm();
    void clearFieldErrors();
    void clearPasswordFields();
    void start(QCoro::Task<> task);
    // Emits changed(), clearing the rules' texts when the shown fields changed.
    void commit();

    std::unique_ptr<LoginSession> m_session;
    Confirm m_confirmDialog;
    SessionValue m_sessionValue;
    QPointer<QQuickItem> m_view;

    QString m_resetEmail, m_resetCode, m_inviteEmail, m_inviteToken;
    QString m_email, m_totpCode;
    MaskingTextController *m_password;
    MaskingTextController *m_newPassword;
    MaskingTextController *m_confirmPassword;

    bool m_passwordStep = false;
    SessionStages m_stages;
    bool m_resetStage = false;
    bool m_resetLinkInvalid = false;
    bool m_inviteStage = false;
    bool m_inviteInvalid = false;
    bool m_demoStarted = false;
    bool m_passkeyStarted = false;
    bool m_sendingResetLink = false;
    bool m_passkeyAvailable = false;
    bool m_underTestHarness = false;

    QString m_notice, m_errorNotice, m_resetError, m_inviteError;
    QString m_emailError, m_passwordError, m_newPasswordError, m_confirmError;
    // Which fields showed at the last commit.
    int m_shownFields = -1;
};

} // namespace korvo::auth

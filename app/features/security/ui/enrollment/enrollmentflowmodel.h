#pragma once
// The two-step verification set-up: a short explanation, a passkey created
// on this device, a look at the backup mobile number and a closing word.
// The view draws the step this model is on and closes its modal with the
// value of closeRequested(): true only after a passkey was created and the
// user finished with "Done".

#include "core/kernel/asyncvalue.h"
#include "ui/viewmodel/viewmodel.h"
#include "features/security/data/securitymodels.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class EnrollmentFlowModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // Set before the model is complete; later changes are ignored.
    Q_PROPERTY(bool startAtPasskey READ startAtPasskey WRITE setStartAtPasskey NOTIFY changed)
    // An item of the flow, over whose window the phone sheet opens.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)

    Q_PROPERTY(Step step READ step NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString whyDetail READ whyDetail CONSTANT)
    Q_PROPERTY(QString passkeyIntro READ passkeyIntro CONSTANT)
    // The availability answered false: the form gives way to the
    // "can't create passkeys" text and "Close".
    Q_PROPERTY(bool passkeyUnavailable READ passkeyUnavailable NOTIFY changed)
    Q_PROPERTY(bool createEnabled READ createEnabled NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool created READ created NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // "Back" when the flow began with the explanation, else "Cancel".
    Q_PROPERTY(QString passkeySecondaryLabel READ passkeySecondaryLabel NOTIFY changed)
    Q_PROPERTY(QString backupSentence READ backupSentence NOTIFY changed)
    Q_PROPERTY(bool offersVerify READ offersVerify NOTIFY changed)

public:
    enum Step { Why, Passkey, Backup, Done };
    Q_ENUM(Step)

    explicit EnrollmentFlowModel(QObject *parent = nullptr);
    ~EnrollmentFlowModel() override;

    [[nodiscard]] bool startAtPasskey() const { return m_startAtPasskey; }
    void setStartAtPasskey(bool start);
    [[nodiscard]] QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);

    [[nodiscard]] Step step() const { return m_step; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString whyDetail() const;
    [[nodiscard]] QString passkeyIntro() const;
    [[nodiscard]] bool passkeyUnavailable() const;
    [[nodiscard]] bool createEnabled() const;
    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString &name);
    [[nodiscard]] bool seeded() const { return m_seeded; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool created() const { return m_created; }
    [[nodiscard]] QString errorText() const { return m_errorText; }
    [[nodiscard]] QString passkeySecondaryLabel() const;
    [[nodiscard]] QString backupSentence() const;
    [[nodiscard]] bool offersVerify() const;

    // why: "Continue" and "Not now".
    Q_INVOKABLE void proceed();
    // Closes the flow with false ("Not now", "Cancel", "Close").
    Q_INVOKABLE void cancel();
    // passkey: "Back" to the explanation, or "Cancel" when the flow began here.
    Q_INVOKABLE void passkeySecondary();
    Q_INVOKABLE void createPasskey();
    // backup: "Verify now" opens the phone sheet; "Continue" goes on.
    Q_INVOKABLE void verifyPhone();
    Q_INVOKABLE void toDone();
    // done: closes the flow with the created flag.
    Q_INVOKABLE void finish();

    // The awaitable halves, for tests.
    QCoro::Task<> runCreate();
    QCoro::Task<> runVerifyPhone();

Q_SIGNALS:
    void changed();
    void nameChanged();
    void viewChanged();
    void closeRequested(bool result);

protected:
    void attached() override;

private:
    void goTo(Step step);
    // The passkey step's subscriptions: the device description (for the
    // name) and the passkey availability; opened the first time it shows.
    void watchPasskeyStep();
    void seedName();
    [[nodiscard]] std::optional<SecurityOverview> heldOverview() const;

    bool m_startAtPasskey = false;
    QPointer<QQuickItem> m_view;
    Step m_step = Why;
    QString m_name;
    bool m_seeded = false;
    bool m_busy = false;
    bool m_created = false;
    bool m_closed = false;
    bool m_passkeyWatched = false;
    QString m_errorText;
    bool m_web = false;
    AsyncValue<bool> m_available;
    std::optional<std::optional<QString>> m_deviceLabel; // set once described
    AsyncValue<SecurityOverview> m_overview;
};

} // namespace korvo

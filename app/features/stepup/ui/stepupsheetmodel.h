#pragma once
// The state and actions of StepUpSheet: one step-up challenge completed on
// this device through the ways it offers (passkey, approval on another
// device, texted or e-mailed code). It closes with the verified challenge
// (closeWith) or with nothing (dismissRequested); every continuation after a
// request first checks that the sheet is still shown.

#include "core/kernel/clock.h"
#include "core/kernel/clockprovider.h"
#include "ui/viewmodel/viewmodel.h"
#include "features/stepup/data/stepupmodels.h"
#include "features/stepup/ui/codeentryowner.h"
#include "features/stepup/ui/stepuprow.h"

#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <memory>
#include <optional>

namespace korvo {

class TolvanStepUpClient;

// The challenge a sheet is opened with; QML only passes it on.
class StepUpSheetChallenge {
    Q_GADGET
    QML_VALUE_TYPE(stepUpSheetChallenge)

public:
    StepUpChallenge challenge;
    friend bool operator==(const StepUpSheetChallenge &, const StepUpSheetChallenge &) = default;
};

class StepUpSheetModel : public ViewModel, public CodeEntryOwner {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::StepUpSheetChallenge challenge READ sheetChallenge WRITE setSheetChallenge NOTIFY changed)
    Q_PROPERTY(Stage stage READ stage NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool ended READ ended NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QList<korvo::StepUpRow> rows READ rows NOTIFY changed)
    Q_PROPERTY(QString closeLabel READ closeLabel NOTIFY changed)
    Q_PROPERTY(QString pushText READ pushText NOTIFY changed)
    Q_PROPERTY(QString codeTitle READ codeTitle NOTIFY changed)
    Q_PROPERTY(QString codeMessage READ codeMessage NOTIFY changed)
    Q_PROPERTY(int resendWait READ resendWaitSeconds NOTIFY changed)

public:
    enum Stage { Choose, Code, Push, Passkey };
    Q_ENUM(Stage)

    explicit StepUpSheetModel(QObject *parent = nullptr);
    ~StepUpSheetModel() override;

    [[nodiscard]] StepUpSheetChallenge sheetChallenge() const { return {m_challenge}; }
    void setSheetChallenge(const StepUpSheetChallenge &challenge) { setChallenge(challenge.challenge); }
    void setChallenge(const StepUpChallenge &challenge);
    [[nodiscard]] const StepUpChallenge &challenge() const { return m_challenge; }

    [[nodiscard]] Stage stage() const { return m_stage; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool ended() const { return m_ended; }
    [[nodiscard]] QString errorText() const { return m_error; }
    [[nodiscard]] QString headline() const;
    [[nodiscard]] QList<StepUpRow> rows() const;
    [[nodiscard]] QString closeLabel() const;
    [[nodiscard]] QString pushText() const;
    [[nodiscard]] QString codeTitle() const;
    [[nodiscard]] QString codeMessage() const;
    [[nodiscard]] int resendWaitSeconds() const { return int(m_resendWait.count()); }
    [[nodiscard]] std::optional<bool> passkeyAvailable() const { return m_passkeyAvailable; }
    [[nodiscard]] bool polling() const { return m_pollTimer.isActive(); }
    [[nodiscard]] bool shown() const { return m_shown; }

    // Runs the way of a row (a StepUpRung as int); nothing while busy or ended.
    Q_INVOKABLE void choose(int rung);
    // "Cancel" / "Close": closes with nothing; nothing while busy.
    Q_INVOKABLE void cancel();
    // "Cancel" while waiting for another device.
    Q_INVOKABLE void cancelPush();
    // The sheet has closed (by any means): nothing more changes it.
    Q_INVOKABLE void markClosed();

    // The code entry's owner: verifyCode, resendCode and back to the list.
    QCoro::Task<> verify(QString code) override { return verifyCode(std::move(code)); }
    QCoro::Task<std::chrono::seconds> resend() override { return resendCode(); }
    void back() override;

    // Verifies a typed code; an ending refusal ends the sheet, any other
    // failure is thrown to the code entry.
    QCoro::Task<> verifyCode(QString code);
    // Sends a new code the same way; the wait before the next one.
    QCoro::Task<std::chrono::seconds> resendCode();

    // The value the sheet closes with, and back.
    [[nodiscard]] static QVariantMap resultToVariant(const StepUpResult &result);
    [[nodiscard]] static std::optional<StepUpResult> resultFromVariant(const std::optional<QVariant> &value);

Q_SIGNALS:
    void changed();
    // Close the sheet with this value (resultToVariant).
    void closeWith(const QVariantMap &result);
    // Close the sheet with nothing.
    void dismissRequested();

protected:
    void attached() override;

private:
    QCoro::Task<> resolvePasskey();
    QCoro::Task<> sendCode(StepUpRung rung);
    QCoro::Task<> push();
    QCoro::Task<> passkey();
    QCoro::Task<> pollOnce();
    QCoro::Task<> fail(std::exception_ptr failure);
    QCoro::Task<> end(std::exception_ptr failure);
    void startPolling();
    void stopPolling();
    void finish(const std::optional<QString> &runId);
    void start(QCoro::Task<> task);
    [[nodiscard]] std::shared_ptr<TolvanStepUpClient> client() const;

    StepUpChallenge m_challenge;
    Stage m_stage = Choose;
    bool m_busy = false;
    bool m_ended = false;
    QString m_error;
    std::optional<bool> m_passkeyAvailable;
    int m_devicesAsked = 0;
    TimeServices m_time; // outlives m_pollTimer
    TimerHandle m_pollTimer;
    bool m_pollInFlight = false;
    std::optional<StepUpRung> m_codeRung;
    QString m_masked;
    std::chrono::seconds m_resendWait{0};
    bool m_shown = true;
};

} // namespace korvo

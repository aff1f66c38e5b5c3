#pragma once
// The backend's challenge endpoints under /stepup/<challenge id>. Every HTTP
// failure is thrown as a StepUpException (stepUpFailure); other errors pass
// through. Writes switch the transport retry off so a code or approval is
// never sent twice.

#include "core/kernel/clock.h"
#include "core/network/httpclient.h"
#include "features/stepup/data/stepupexception.h"
#include "features/stepup/data/stepupmodels.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

namespace korvo {

class PasskeyBridge;

class TolvanStepUpClient {
public:
    explicit TolvanStepUpClient(std::shared_ptr<HttpClient> http);

    QCoro::Task<StepUpInfo> get(QString id);
    QCoro::Task<StepUpStatus> status(QString id);
    // The credential is the passkey bridge's assertion, sent unchanged.
    QCoro::Task<StepUpVerified> passkey(QString id, QJsonObject credential);
    QCoro::Task<StepUpPushSent> push(QString id);
    // `rung` is sms or email.
    QCoro::Task<StepUpCodeSent> codeSend(QString id, StepUpRung rung);
    QCoro::Task<StepUpVerified> codeVerify(QString id, QString code);
    QCoro::Task<> deny(QString id);

    [[nodiscard]] const std::shared_ptr<HttpClient> &http() const { return m_http; }

private:
    QCoro::Task<QJsonObject> call(QByteArray method, QString id, QString tail, QJsonValue body, HttpRetry retry);

    std::shared_ptr<HttpClient> m_http;
};

// Runs one passkey or code submit; when the backend answers that another
// completion of the challenge is under way, waits (on `timers`), reads the
// status and either returns its verification or submits once more.
QCoro::Task<StepUpVerified> submitRidingBusy(std::shared_ptr<TolvanStepUpClient> client, QString challengeId,
                                             std::function<QCoro::Task<StepUpVerified>()> submit,
                                             TimerFactory &timers);

// Completes a challenge with this device's passkey: the bridge's assertion for
// `options`, submitted through submitRidingBusy. The bridge's failures (a
// cancelled prompt included) pass through.
QCoro::Task<StepUpVerified> verifyWithPasskey(std::shared_ptr<TolvanStepUpClient> client,
                                              std::shared_ptr<PasskeyBridge> bridge, QString challengeId,
                                              QJsonObject options, TimerFactory &timers);

} // namespace korvo

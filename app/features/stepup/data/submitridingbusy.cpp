/*
 * Submits the proof of a step-up challenge and rides out one busy answer. Success or another
 * failure ends the call at the first submit; a busy answer leads to a wait, a status read and, if
 * that settles nothing, a last submit. The passkey path runs the device prompt first and hands its
 * credential to the same sequence.
 */
#include "features/stepup/data/stepupclient.h"

#include "core/passkeys/passkeybridge.h"

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

StepUpException spent(QString message, int status, QString code)
{
    return StepUpException(std::make_shared<ApiException>(std::move(message)), status, std::move(code), std::nullopt,
                           std::nullopt, std::nullopt);
}

bool isBusy(const StepUpException &e) { return e.code() == u"challenge_busy"_s; }

} // namespace

QCoro::Task<StepUpVerified> submitRidingBusy(std::shared_ptr<TolvanStepUpClient> client, QString challengeId,
                                             std::function<QCoro::Task<StepUpVerified>()> submit,
                                             TimerFactory &timers)
{
    // Declared outside the try because C++ forbids co_await in a handler, so the handler only
    // records the wait. A retryAfter of 3 s sleeps 3000 ms, none sleeps 1000 ms and a negative one
    // 0.
    std::chrono::seconds wait{1};
    try {
        StepUpVerified verified = co_await submit();
        co_return verified;
    } catch (const StepUpException &e) {
        if (!isBusy(e))
            throw;
        wait = e.retryAfter().value_or(std::chrono::seconds(1));
    }

    co_await timers.sleep(std::max<qint64>(0, std::chrono::milliseconds(wait).count()));

    std::optional<StepUpStatus> status;
    try {
        status = co_await client->status(challengeId);
    } catch (const StepUpException &e) {
        if (e.code() == u"challenge_expired"_s || e.code() == u"challenge_consumed"_s)
            throw;
    } catch (...) {
        // Any other failure of the read counts as no status.
    }

    if (status) {
        const QString &text = status->status;
        if (text == u"verified"_s)
            co_return StepUpVerified{u"verified"_s, status->runId};
        if (text == u"expired"_s)
            throw spent(u"Challenge expired"_s, 410, u"challenge_expired"_s);
        // Consumed throws here, although StepUpStatus::isVerified counts it as verified.
        if (text == u"denied"_s || text == u"consumed"_s)
            throw spent(u"Challenge spent"_s, 409, u"challenge_consumed"_s);
    }
    // Reached when the status could not be read or has some other text. A second busy answer goes
    // to the caller, so there is at most one retry.
    StepUpVerified again = co_await submit();
    co_return again;
}

QCoro::Task<StepUpVerified> verifyWithPasskey(std::shared_ptr<TolvanStepUpClient> client,
                                              std::shared_ptr<PasskeyBridge> bridge, QString challengeId,
                                              QJsonObject options, TimerFactory &timers)
{
    QCoro::Task<QJsonObject> prompt = bridge->authenticate(std::move(options));
    const QJsonObject credential = co_await std::move(prompt);
    // The credential is captured by value and serves both submits, so a busy answer does not
    // prompt the user again.
    QCoro::Task<StepUpVerified> submit = submitRidingBusy(
        client, challengeId, [client, challengeId, credential] { return client->passkey(challengeId, credential); },
        timers);
    StepUpVerified verified = co_await std::move(submit);
    co_return verified;
}

} // namespace korvo

/*
 * Takes one challenge from the list of ways to a result. choose() starts a coroutine for the
 * picked row, which awaits the client and then moves the stage on. Success ends in finish(), which
 * closes the sheet with a value; failures go to fail(), which returns to the list or, for an
 * ending code, hands over to end(). Typed codes differ: the code entry calls verifyCode() and
 * resendCode() through CodeEntryOwner, and most of their failures are thrown back to it. Polling
 * runs only in the Push stage, and m_shown is the shared flag that makes late answers harmless
 * once the sheet is closed.
 */
#include "features/stepup/ui/stepupsheetmodel.h"

#include "core/kernel/async.h"
#include "core/network/appexception.h"
#include "core/passkeys/passkeybridge.h"
#include "features/stepup/data/stepupclient.h"
#include "features/stepup/data/stepupexception.h"
#include "features/stepup/state/stepuptexts.h"
#include "features/stepup/state/stepupproviders.h"
#include "features/stepup/ui/stepupviewrules.h"
#include "features/stepup/ui/stepupviewtexts.h"

#include <QJsonObject>
#include <QPointer>

namespace korvo {

using namespace Qt::StringLiterals;
namespace texts = stepupview;

namespace {

constexpr qint64 kPollIntervalMs = 2000;

// The codes after which the challenge can no longer be completed here.
bool isEndingCode(const std::optional<QString> &code)
{
    static const QStringList ending{u"dispatch_failed"_s, u"dispatch_unknown"_s, u"challenge_consumed"_s,
                                    u"command_incomplete"_s, u"challenge_expired"_s};
    return code && ending.contains(*code);
}

// The StepUpException inside `failure`, if that is what it holds.
std::optional<StepUpException> stepUpExceptionOf(std::exception_ptr failure)
{
    // An exception_ptr can be examined only by rethrowing it. It must not be null, so callers pass
    // a failure they have caught or made.
    try {
        std::rethrow_exception(failure);
    } catch (const StepUpException &e) {
        return e;
    } catch (...) {
    }
    return std::nullopt;
}

std::optional<QString> codeOf(std::exception_ptr failure)
{
    const std::optional<StepUpException> e = stepUpExceptionOf(failure);
    return e ? e->code() : std::nullopt;
}

StepUpException unexpectedResponse(std::optional<QString> code)
{
    // Gives a reply that arrived without an error, yet without success, the same form as a
    // refusal, so it takes the same error path.
    return StepUpException(std::make_shared<ApiException>(texts::unexpectedResponse), std::nullopt, std::move(code),
                           std::nullopt, std::nullopt, std::nullopt);
}

} // namespace

StepUpSheetModel::StepUpSheetModel(QObject *parent)
    : ViewModel(parent)
{
}

StepUpSheetModel::~StepUpSheetModel()
{
    m_shown = false;
    stopPolling();
}

void StepUpSheetModel::setChallenge(const StepUpChallenge &challenge)
{
    // The passkey check runs from attached() on the challenge set by then; setting another one
    // later does not repeat it.
    m_challenge = challenge;
    Q_EMIT changed();
}

std::shared_ptr<TolvanStepUpClient> StepUpSheetModel::client() const
{
    return container().read(tolvanStepUpClientProvider);
}

void StepUpSheetModel::start(QCoro::Task<> task) { fireAndForget(std::move(task), u"zone"_s); }

void StepUpSheetModel::attached() { start(resolvePasskey()); }

QCoro::Task<> StepUpSheetModel::resolvePasskey()
{
    QPointer<StepUpSheetModel> self(this);
    // Empty means not yet known, which stepUpRungRows() receives as distinct from false. A
    // challenge that offers no passkey settles on false without asking the bridge.
    m_passkeyAvailable.reset();
    bool available = false;
    if (m_challenge.rungs.passkeyOffered()) {
        const std::shared_ptr<PasskeyBridge> bridge = container().read(passkeyBridgeProvider);
        try {
            available = co_await bridge->isPlatformAuthenticatorAvailable();
        } catch (...) {
            available = false; // a bridge that cannot answer offers nothing
        }
    }
    if (!self || !self->m_shown)
        co_return;
    m_passkeyAvailable = available;
    Q_EMIT changed();
}

QString StepUpSheetModel::headline() const
{
    return stepUpSheetHeadline(m_stage == Passkey, m_ended, !rows().isEmpty());
}

QList<StepUpRow> StepUpSheetModel::rows() const
{
    if (m_ended)
        return {};
    return stepUpRungRows(m_challenge.rungs, m_passkeyAvailable);
}

QString StepUpSheetModel::closeLabel() const { return m_ended ? texts::close : texts::cancel; }

QString StepUpSheetModel::pushText() const { return texts::pushWaiting(m_devicesAsked); }

QString StepUpSheetModel::codeTitle() const
{
    return m_codeRung == StepUpRung::email ? texts::checkYourEmail : texts::checkYourPhone;
}

QString StepUpSheetModel::codeMessage() const { return texts::codeMessage(m_masked); }

void StepUpSheetModel::choose(int rung)
{
    if (m_busy || m_ended || m_stage != Choose || !m_shown)
        return;
    // The number comes from QML, so it must match a row now on offer before it is cast to a
    // StepUpRung.
    bool offered = false;
    for (const StepUpRow &row : rows())
        offered = offered || row.rung == rung;
    if (!offered)
        return;
    switch (StepUpRung(rung)) {
    case StepUpRung::passkey:
        start(passkey());
        break;
    case StepUpRung::push:
        start(push());
        break;
    case StepUpRung::sms:
    case StepUpRung::email:
        start(sendCode(StepUpRung(rung)));
        break;
    }
}

void StepUpSheetModel::cancel()
{
    if (m_busy || !m_shown)
        return;
    // Marked closed before the signal, so a coroutine that resumes during the closing already
    // finds m_shown false.
    markClosed();
    Q_EMIT dismissRequested();
}

void StepUpSheetModel::cancelPush()
{
    // A status request under way is not aborted; pollOnce() drops its answer when it finds the
    // stage is no longer Push.
    stopPolling();
    m_stage = Choose;
    m_error.clear();
    Q_EMIT changed();
}

void StepUpSheetModel::markClosed()
{
    // Unlike cancel(), this is not held back by m_busy, because the sheet may be closed by other
    // means in the middle of a request.
    m_shown = false;
    stopPolling();
}

void StepUpSheetModel::back()
{
    m_stage = Choose;
    m_error.clear();
    Q_EMIT changed();
}

QCoro::Task<> StepUpSheetModel::sendCode(StepUpRung rung)
{
    QPointer<StepUpSheetModel> self(this);
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    // The client and the id are held in the coroutine frame, so the request does not depend on the
    // model outliving it.
    const std::shared_ptr<TolvanStepUpClient> c = client();
    const QString id = m_challenge.challengeId;
    StepUpCodeSent sent;
    std::exception_ptr failure;
    try {
        QCoro::Task<StepUpCodeSent> task = c->codeSend(id, rung);
        sent = co_await std::move(task);
    } catch (...) {
        // Kept for later because C++ does not allow co_await inside a catch handler, and fail()
        // has to be awaited.
        failure = std::current_exception();
    }
    if (!self || !self->m_shown)
        co_return;
    // This code is not an ending one, so fail() shows the error and the other ways stay open.
    if (!failure && !sent.sent)
        failure = std::make_exception_ptr(unexpectedResponse(u"rung_unavailable"_s));
    if (failure) {
        co_await fail(failure);
        co_return;
    }
    m_busy = false;
    m_stage = Code;
    // Remembered so that resendCode() uses the same way again.
    m_codeRung = rung;
    m_masked = sent.masked;
    m_resendWait = sent.resendAfter;
    Q_EMIT changed();
}

QCoro::Task<> StepUpSheetModel::push()
{
    QPointer<StepUpSheetModel> self(this);
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    const std::shared_ptr<TolvanStepUpClient> c = client();
    const QString id = m_challenge.challengeId;
    StepUpPushSent sent;
    std::exception_ptr failure;
    try {
        QCoro::Task<StepUpPushSent> task = c->push(id);
        sent = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->m_shown)
        co_return;
    if (failure) {
        co_await fail(failure);
        co_return;
    }
    // Busy ends although the approval is still pending, because cancel() refuses to close a busy
    // sheet.
    m_busy = false;
    m_stage = Push;
    m_devicesAsked = sent.sentCount;
    startPolling();
    Q_EMIT changed();
}

void StepUpSheetModel::startPolling()
{
    stopPolling();
    QPointer<StepUpSheetModel> self(this);
    if (!m_time.timers)
        m_time = container().read(clockProvider);
    // Each tick starts its own pollOnce(). If an answer takes 5 s, the ticks at 2 s and 4 s return
    // at once because of m_pollInFlight, and the one at 6 s asks again.
    m_pollTimer = m_time.timers->repeating(kPollIntervalMs, [self] {
        if (self)
            self->start(self->pollOnce());
    });
}

void StepUpSheetModel::stopPolling() { m_pollTimer.stop(); }

QCoro::Task<> StepUpSheetModel::pollOnce()
{
    QPointer<StepUpSheetModel> self(this);
    if (m_pollInFlight || !m_shown)
        co_return;
    m_pollInFlight = true;
    const std::shared_ptr<TolvanStepUpClient> c = client();
    const QString id = m_challenge.challengeId;
    StepUpStatus status;
    std::exception_ptr failure;
    try {
        QCoro::Task<StepUpStatus> task = c->status(id);
        status = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Cleared before the checks below; an early return with the flag still set would block all
    // polling after the next push.
    m_pollInFlight = false;
    // Closed, or no longer waiting (Cancel): a late answer changes nothing.
    if (!m_shown || m_stage != Push || !m_pollTimer.isActive())
        co_return;
    if (failure) {
        const std::optional<StepUpException> e = stepUpExceptionOf(failure);
        if (!e)
            std::rethrow_exception(failure); // to the handler of uncaught errors; the poll goes on
        // Both are ending codes, so fail() passes them to end(). Other step-up failures are
        // dropped here and the next tick tries again.
        if (e->code() == u"challenge_expired"_s || e->code() == u"challenge_consumed"_s) {
            stopPolling();
            co_await fail(failure);
        }
        co_return;
    }
    // A status that is none of the three changes nothing, and polling continues. A denial leaves
    // the other ways open, while expiry sets m_ended, which empties rows().
    if (status.isVerified()) {
        finish(status.runId);
    } else if (status.isDenied()) {
        stopPolling();
        m_stage = Choose;
        m_error = texts::deniedElsewhere;
        Q_EMIT changed();
    } else if (status.isExpired()) {
        stopPolling();
        m_stage = Choose;
        m_ended = true;
        m_error = texts::verificationExpired;
        Q_EMIT changed();
    }
}

QCoro::Task<> StepUpSheetModel::passkey()
{
    QPointer<StepUpSheetModel> self(this);
    if (!m_challenge.rungs.passkeyOptions)
        co_return;
    m_stage = Passkey;
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    const std::shared_ptr<TolvanStepUpClient> c = client();
    const std::shared_ptr<PasskeyBridge> bridge = container().read(passkeyBridgeProvider);
    const QString id = m_challenge.challengeId;
    const QJsonObject options = *m_challenge.rungs.passkeyOptions;
    // Held in the frame because verifyWithPasskey() is given a reference to its timers and runs
    // across the suspension.
    const TimeServices time = container().read(clockProvider);
    StepUpVerified verified;
    std::exception_ptr failure;
    bool cancelled = false;
    try {
        QCoro::Task<StepUpVerified> task = verifyWithPasskey(c, bridge, id, options, *time.timers);
        verified = co_await std::move(task);
    } catch (const PasskeyCancelledException &) {
        cancelled = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->m_shown)
        co_return;
    // Backing out of the passkey prompt is no failure: the list returns without an error line.
    if (cancelled) {
        m_busy = false;
        m_stage = Choose;
        Q_EMIT changed();
        co_return;
    }
    if (!failure && !verified.isVerified())
        failure = std::make_exception_ptr(unexpectedResponse(std::nullopt));
    if (failure) {
        co_await fail(failure);
        co_return;
    }
    finish(verified.runId);
}

QCoro::Task<> StepUpSheetModel::verifyCode(QString code)
{
    QPointer<StepUpSheetModel> self(this);
    // m_busy is left alone here, so cancel() still works while a code is being checked; the code
    // entry keeps its own busy flag.
    const std::shared_ptr<TolvanStepUpClient> c = client();
    const QString id = m_challenge.challengeId;
    const TimeServices time = container().read(clockProvider);
    StepUpVerified verified;
    std::exception_ptr failure;
    try {
        QCoro::Task<StepUpVerified> task =
            submitRidingBusy(c, id, [c, id, code] { return c->codeVerify(id, code); }, *time.timers);
        verified = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    // Returning normally looks like success to the code entry, which then shows nothing. The same
    // holds after end() below, where the sheet itself shows the outcome.
    if (!self || !self->m_shown)
        co_return;
    if (failure) {
        if (isEndingCode(codeOf(failure))) {
            co_await end(failure);
            co_return;
        }
        std::rethrow_exception(failure); // the code entry shows its sentence
    }
    // Thrown rather than sent to fail(), so the message appears at the code field and the stage
    // stays Code.
    if (!verified.isVerified())
        throw unexpectedResponse(std::nullopt);
    finish(verified.runId);
}

QCoro::Task<std::chrono::seconds> StepUpSheetModel::resendCode()
{
    const std::shared_ptr<TolvanStepUpClient> c = client();
    const QString id = m_challenge.challengeId;
    // Falls back to SMS if no code has been sent yet. Nothing of the model is touched after the
    // await, so no check for a closed sheet is needed.
    const StepUpRung rung = m_codeRung.value_or(StepUpRung::sms);
    QCoro::Task<StepUpCodeSent> task = c->codeSend(id, rung);
    const StepUpCodeSent sent = co_await std::move(task);
    if (!sent.sent)
        throw unexpectedResponse(u"rung_unavailable"_s);
    co_return sent.resendAfter;
}

QCoro::Task<> StepUpSheetModel::fail(std::exception_ptr failure)
{
    if (!m_shown)
        co_return;
    if (isEndingCode(codeOf(failure))) {
        co_await end(failure);
        co_return;
    }
    stopPolling();
    m_busy = false;
    m_error = stepUpErrorText(failure).value_or(QString());
    // choose() works only in the Choose stage, so a failed passkey or push must return there to
    // let the user pick another way.
    if (m_stage == Passkey || m_stage == Push)
        m_stage = Choose;
    Q_EMIT changed();
}

QCoro::Task<> StepUpSheetModel::end(std::exception_ptr failure)
{
    QPointer<StepUpSheetModel> self(this);
    stopPolling();
    // The challenge's own run is the default. With code dispatch_failed and run r1 the sheet
    // closes with r1 instead of showing an error; without a run it shows the message and ends.
    std::optional<QString> runId = m_challenge.runId;
    QString message = stepUpErrorText(failure).value_or(QString());
    const std::optional<QString> code = codeOf(failure);
    // A consumed challenge may have been verified, denied or expired, so the status decides. If
    // verified, the status's run is used, or the challenge's own when it names none; in the other
    // cases, or if the query fails, no run is reported.
    if (code == u"challenge_consumed"_s) {
        const std::shared_ptr<TolvanStepUpClient> c = client();
        const QString id = m_challenge.challengeId;
        std::optional<StepUpStatus> status;
        try {
            QCoro::Task<StepUpStatus> task = c->status(id);
            status = co_await std::move(task);
        } catch (...) {
            status.reset();
        }
        if (!self)
            co_return;
        if (status && status->isVerified()) {
            if (status->runId)
                runId = status->runId;
        } else if (status && status->isDenied()) {
            message = texts::deniedElsewhere;
            runId.reset();
        } else if (status && status->isExpired()) {
            message = texts::verificationExpired;
            runId.reset();
        } else {
            runId.reset();
        }
    } else if (code == u"challenge_expired"_s) {
        runId.reset();
    }
    // Checked again because the sheet may have closed while the status was being fetched.
    if (!m_shown)
        co_return;
    if (runId && !runId->isEmpty()) {
        finish(runId);
        co_return;
    }
    m_busy = false;
    m_ended = true;
    m_error = message;
    // Choose together with m_ended gives an empty list, the error line and a Close button.
    m_stage = Choose;
    Q_EMIT changed();
}

void StepUpSheetModel::finish(const std::optional<QString> &runId)
{
    stopPolling();
    const QVariantMap result = resultToVariant(StepUpResult{m_challenge.challengeId, runId});
    // Marked closed before the signal, and nothing follows the signal, since a receiver may tear
    // the sheet down.
    markClosed();
    Q_EMIT closeWith(result);
}

QVariantMap StepUpSheetModel::resultToVariant(const StepUpResult &result)
{
    QVariantMap map{{u"challengeId"_s, result.challengeId}};
    // A missing run is left out of the map instead of being stored as an empty string, so reading
    // it back gives no run again.
    if (result.runId)
        map.insert(u"runId"_s, *result.runId);
    return map;
}

std::optional<StepUpResult> StepUpSheetModel::resultFromVariant(const std::optional<QVariant> &value)
{
    if (!value)
        return std::nullopt;
    if (value->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value->toMap();
    if (!map.contains(u"challengeId"_s))
        return std::nullopt;
    StepUpResult result{map.value(u"challengeId"_s).toString(), std::nullopt};
    // A missing key yields an invalid QVariant, which fails the type test and leaves the run
    // empty. A map with only challengeId is therefore still a valid result.
    const QVariant runId = map.value(u"runId"_s);
    if (runId.typeId() == QMetaType::QString)
        result.runId = runId.toString();
    return result;
}

} // namespace korvo

#include "moc_stepupsheetmodel.cpp"

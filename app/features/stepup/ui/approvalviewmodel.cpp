/*
 * Drives the approval screen: it watches the state of one challenge, rebuilds the view from it and
 * runs the deny and approve actions as coroutines. The view is always computed from the last
 * state, the current time, the passkey answer and the outcome an action set, so a change to one of
 * these must be followed by a rebuild. The same rebuild starts or stops the one-second ticker. The
 * challenge id has to be set before the view model is attached.
 */
#include "features/stepup/ui/approvalviewmodel.h"

#include "core/kernel/async.h"
#include "core/passkeys/passkeybridge.h"
#include "design_system/theme/korvoformfactor.h"
#include "features/stepup/data/stepupclient.h"
#include "features/stepup/data/stepupexception.h"
#include "features/stepup/state/stepuptexts.h"
#include "features/stepup/state/stepupproviders.h"
#include "features/stepup/ui/stepupviewtexts.h"
#include "routerview.h"

#include <QPointer>

namespace korvo {

using namespace Qt::StringLiterals;
namespace texts = stepupview;

namespace {

// Needs a non-null failure, which both callers check first. Failures other than StepUpException
// have no code and leave the outcome as it was.
std::optional<QString> failureCode(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const StepUpException &e) {
        return e.code();
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

ApprovalViewModel::ApprovalViewModel(QObject *parent)
    : ScreenViewModel(parent)
{
    connect(this, &ApprovalViewModel::inputsChanged, this, &ApprovalViewModel::inputChanged);
    watchState([this]() -> const auto & { return approvalStateProvider(m_challengeId); },
               [this](const ApprovalState &state) {
                   // The state and view are stored before syncTicker runs, since it reads both.
                   // m_override is kept, so an outcome set by an action also applies to a request
                   // that loads again.
                   m_state = state;
                   m_view = ApprovalView::of(state, viewInputs());
                   syncTicker();
                   return statusOf(state.request, [](const StepUpInfo &) { return false; });
               },
               approvalLoadErrorText);
}

ApprovalViewModel::~ApprovalViewModel() = default;

void ApprovalViewModel::setChallengeId(const QString &id)
{
    if (isAttached() || m_challengeId == id)
        return;
    m_challengeId = id;
    Q_EMIT inputsChanged();
}

void ApprovalViewModel::screenAttached()
{
    fireAndForget(resolvePasskey(), u"zone"_s);
}

QCoro::Task<> ApprovalViewModel::resolvePasskey()
{
    // The view model may be destroyed while the bridge is asked. The pointer is then null, and no
    // member may be touched after the await without this check.
    QPointer<ApprovalViewModel> self(this);
    const std::shared_ptr<PasskeyBridge> bridge = container().read(passkeyBridgeProvider);
    bool available = false;
    try {
        available = co_await bridge->isPlatformAuthenticatorAvailable();
    } catch (...) {
        available = false; // a bridge that cannot answer cannot approve
    }
    if (!self)
        co_return;
    m_hasPasskey = available;
    refreshView();
}

ApprovalViewInputs ApprovalViewModel::viewInputs() const
{
    ApprovalViewInputs in;
    // Read anew for each rebuild, so every tick compares the expiry with the current time.
    in.now = container().read(stepUpClockProvider)();
    in.override = m_override;
    in.hasPasskey = m_hasPasskey;
    return in;
}

void ApprovalViewModel::refreshView()
{
    // An action or the passkey's answer can finish after the screen is detached or the container
    // is disposed; viewInputs would then read from a container that is gone.
    if (!isAttached() || container().isDisposed())
        return;
    m_view = ApprovalView::of(m_state, viewInputs());
    syncTicker();
    Q_EMIT changed();
}

QString ApprovalViewModel::approveSpokenLabel() { return texts::approveSpokenLabel; }

void ApprovalViewModel::deny()
{
    if (m_busy || !m_view.offersDeny)
        return;
    fireAndForget(runDeny(), u"zone"_s);
}

QCoro::Task<> ApprovalViewModel::runDeny()
{
    QPointer<ApprovalViewModel> self(this);
    // A QCoro task runs at once up to its first suspension, so busy is set before deny() returns
    // and a second tap is refused.
    m_busy = true;
    m_error.clear();
    refreshView();
    const std::shared_ptr<TolvanStepUpClient> client = container().read(tolvanStepUpClientProvider);
    const QString id = m_challengeId;
    std::exception_ptr failure;
    try {
        QCoro::Task<> task = client->deny(id);
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_busy = false;
    if (!failure) {
        m_override = ApprovalOutcome::denied;
    } else {
        m_error = stepUpErrorText(failure).value_or(QString());
        const std::optional<QString> code = failureCode(failure);
        // Only a code that ends the challenge changes the outcome. After another failure, such as
        // a lost connection, the request stays as it was with the error beside it, and deny can be
        // tried again.
        if (code == u"challenge_expired"_s)
            m_override = ApprovalOutcome::expired;
        else if (code == u"challenge_consumed"_s)
            m_override = ApprovalOutcome::consumed;
    }
    refreshView();
}

void ApprovalViewModel::approve()
{
    const StepUpInfo *info = m_state.request.valueOrNull();
    if (m_busy || !m_view.canApprove || !info || !info->passkeyOptions)
        return;
    // The options are passed by value, because a reload may replace m_state while the prompt is
    // open.
    fireAndForget(runApprove(*info->passkeyOptions), u"zone"_s);
}

QCoro::Task<> ApprovalViewModel::runApprove(QJsonObject options)
{
    QPointer<ApprovalViewModel> self(this);
    m_busy = true;
    m_error.clear();
    refreshView();
    const std::shared_ptr<TolvanStepUpClient> client = container().read(tolvanStepUpClientProvider);
    const std::shared_ptr<PasskeyBridge> bridge = container().read(passkeyBridgeProvider);
    const QString id = m_challengeId;
    // Kept in the coroutine's frame because the task below holds only a reference to the timers,
    // which it uses after a busy answer.
    const TimeServices time = container().read(clockProvider);
    StepUpVerified verified;
    std::exception_ptr failure;
    bool cancelled = false;
    try {
        QCoro::Task<StepUpVerified> task = verifyWithPasskey(client, bridge, id, options, *time.timers);
        verified = co_await std::move(task);
    } catch (const PasskeyCancelledException &) {
        cancelled = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_busy = false;
    // A cancelled prompt is no failure: the outcome stays and no error is shown, so approving can
    // be tried again.
    if (cancelled) {
        refreshView();
        co_return;
    }
    if (!failure) {
        if (verified.isVerified()) {
            m_override = ApprovalOutcome::approved;
        } else {
            // An answer without "verified" is not an approval, even if it says "consumed". The
            // request goes back to pending with an error.
            m_override = ApprovalOutcome::pending;
            m_error = texts::couldNotApprove;
        }
    } else {
        m_error = stepUpErrorText(failure).value_or(QString());
        const std::optional<QString> code = failureCode(failure);
        // These two codes can also come from submitRidingBusy, which raises them after reading the
        // status. The three codes below concern the command rather than the proof, so the request
        // leaves pending and approving is no longer offered.
        if (code == u"challenge_expired"_s)
            m_override = ApprovalOutcome::expired;
        else if (code == u"challenge_consumed"_s)
            m_override = ApprovalOutcome::consumed;
        else if (code == u"dispatch_failed"_s || code == u"dispatch_unknown"_s || code == u"command_incomplete"_s)
            m_override = ApprovalOutcome::handedOff;
    }
    refreshView();
}

void ApprovalViewModel::leave(routing::RouterView *router)
{
    if (!router)
        return;
    if (router->canPop())
        router->pop();
    else
        router->go(u"/"_s);
}

double ApprovalViewModel::pageGutter(const ds::FernloSpacing &spacing, double width) const
{
    switch (ds::formFactorFor(width)) {
    case ds::KorvoFormFactor::large:
        return spacing.gutterLarge;
    case ds::KorvoFormFactor::medium:
        return spacing.gutterMedium;
    case ds::KorvoFormFactor::compact:
        break;
    }
    return spacing.gutterCompact;
}

void ApprovalViewModel::syncTicker()
{
    const StepUpInfo *info = m_state.request.valueOrNull();
    // Checked after each rebuild. A tick calls refreshView, which comes back here, so the ticker
    // stops within the very tick that finds the request no longer pending.
    const bool wanted = info && info->expiresAt && m_view.outcome == ApprovalOutcome::pending;
    if (wanted && !m_ticker.isActive()) {
        QPointer<ApprovalViewModel> self(this);
        if (!m_time.timers)
            m_time = container().read(clockProvider);
        m_ticker = m_time.timers->repeating(1000, [self] {
            if (self)
                self->refreshView();
        });
    } else if (!wanted && m_ticker.isActive()) {
        m_ticker.stop();
    }
}

} // namespace korvo

#include "moc_approvalviewmodel.cpp"

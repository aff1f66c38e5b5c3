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
    : ViewModel(parent)
{
}

ApprovalViewModel::~ApprovalViewModel() = default;

void ApprovalViewModel::setChallengeId(const QString &id)
{
    if (isAttached() || m_challengeId == id)
        return;
    m_challengeId = id;
    Q_EMIT changed();
}

void ApprovalViewModel::attached()
{
    listen(stepUpClockProvider, [this](const std::function<QDateTime()> &clock) {
        m_clock = clock;
        commit();
    }, true);
    m_safeId = isSafeStepUpId(m_challengeId);
    if (m_safeId) {
        listen(stepUpInfoProvider(m_challengeId), [this](const AsyncValue<StepUpInfo> &value) {
            if (const StepUpInfo *info = value.valueOrNull()) {
                m_info = *info;
                m_loadError = nullptr;
            } else if (value.hasError()) {
                m_loadError = value.error();
            }
            commit();
        }, true);
    }
    // An unsafe id is refused before any request: the screen shows its failure.
    fireAndForget(resolvePasskey(), u"zone"_s);
    commit();
}

QCoro::Task<> ApprovalViewModel::resolvePasskey()
{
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
    commit();
}

// The request is known only once attached, when the container's clock is.
QDateTime ApprovalViewModel::now() const { return m_clock ? m_clock() : QDateTime(); }

const StepUpInfo *ApprovalViewModel::info() const { return m_info ? &*m_info : nullptr; }

ApprovalViewModel::Status ApprovalViewModel::status() const
{
    if (!m_safeId && isAttached())
        return Failed;
    if (m_info)
        return Ready;
    if (m_loadError)
        return Failed;
    return Loading;
}

QString ApprovalViewModel::loadErrorText() const
{
    if (status() != Failed)
        return {};
    if (m_loadError) {
        const std::optional<QString> text = stepUpErrorText(m_loadError);
        if (text && !text->isEmpty())
            return *text;
    }
    return texts::couldNotLoad;
}

ApprovalOutcome ApprovalViewModel::outcomeOf(const StepUpInfo &info, const QDateTime &now) const
{
    return approvalOutcomeOf(info, now, m_override);
}

ApprovalOutcome ApprovalViewModel::currentOutcome() const
{
    if (!m_info)
        return m_override.value_or(ApprovalOutcome::pending);
    return outcomeOf(*m_info, now());
}

ApprovalViewModel::Outcome ApprovalViewModel::outcome() const { return Outcome(int(currentOutcome())); }

QString ApprovalViewModel::headline() const
{
    if (status() != Ready)
        return {};
    return approvalHeadline(currentOutcome(), m_hasPasskey, m_info->passkeyOptions.has_value());
}

QList<StepUpRow> ApprovalViewModel::rows() const
{
    if (status() != Ready)
        return {};
    return approvalRows(*m_info, currentOutcome(), now());
}

bool ApprovalViewModel::canApprove() const
{
    return status() == Ready && currentOutcome() == ApprovalOutcome::pending && m_hasPasskey.value_or(false)
        && m_info->passkeyOptions.has_value();
}

bool ApprovalViewModel::offersDeny() const
{
    return status() == Ready && currentOutcome() == ApprovalOutcome::pending;
}

QString ApprovalViewModel::approveSpokenLabel() { return texts::approveSpokenLabel; }

void ApprovalViewModel::deny()
{
    if (m_busy || !offersDeny())
        return;
    fireAndForget(runDeny(), u"zone"_s);
}

QCoro::Task<> ApprovalViewModel::runDeny()
{
    QPointer<ApprovalViewModel> self(this);
    m_busy = true;
    m_error.clear();
    commit();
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
        if (code == u"challenge_expired"_s)
            m_override = ApprovalOutcome::expired;
        else if (code == u"challenge_consumed"_s)
            m_override = ApprovalOutcome::consumed;
    }
    commit();
}

void ApprovalViewModel::approve()
{
    if (m_busy || !canApprove())
        return;
    fireAndForget(runApprove(*m_info->passkeyOptions), u"zone"_s);
}

QCoro::Task<> ApprovalViewModel::runApprove(QJsonObject options)
{
    QPointer<ApprovalViewModel> self(this);
    m_busy = true;
    m_error.clear();
    commit();
    const std::shared_ptr<TolvanStepUpClient> client = container().read(tolvanStepUpClientProvider);
    const std::shared_ptr<PasskeyBridge> bridge = container().read(passkeyBridgeProvider);
    const QString id = m_challengeId;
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
    if (cancelled) {
        commit();
        co_return;
    }
    if (!failure) {
        if (verified.isVerified()) {
            m_override = ApprovalOutcome::approved;
        } else {
            m_override = ApprovalOutcome::pending;
            m_error = texts::couldNotApprove;
        }
    } else {
        m_error = stepUpErrorText(failure).value_or(QString());
        const std::optional<QString> code = failureCode(failure);
        if (code == u"challenge_expired"_s)
            m_override = ApprovalOutcome::expired;
        else if (code == u"challenge_consumed"_s)
            m_override = ApprovalOutcome::consumed;
        else if (code == u"dispatch_failed"_s || code == u"dispatch_unknown"_s || code == u"command_incomplete"_s)
            m_override = ApprovalOutcome::handedOff;
    }
    commit();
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
    const bool wanted = m_info && m_info->expiresAt && currentOutcome() == ApprovalOutcome::pending;
    if (wanted && !m_ticker.isActive()) {
        QPointer<ApprovalViewModel> self(this);
        if (!m_time.timers)
            m_time = container().read(clockProvider);
        m_ticker = m_time.timers->repeating(1000, [self] {
            if (self)
                self->commit();
        });
    } else if (!wanted && m_ticker.isActive()) {
        m_ticker.stop();
    }
}

void ApprovalViewModel::commit()
{
    syncTicker();
    Q_EMIT changed();
}

} // namespace korvo

#include "moc_approvalviewmodel.cpp"

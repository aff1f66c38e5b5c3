/*
 * Runs the sheet from its opening to its single close request. Attaching reads the clock and
 * timers and starts the countdown; the press handlers check their guards and launch a coroutine,
 * which goes through beginAction, awaits the SelfNotify call and asks stillShown before it touches
 * a member again. Failures meet in showFailure. m_busy keeps the actions from overlapping, while
 * m_generation and m_closed decide whether a late answer still counts. Titles, texts and guards
 * are computed on reading, so one changed signal refreshes them all.
 */
#include "features/notify/ui/verifycodesheetmodel.h"

#include "core/errors/reporterror.h"
#include "core/kernel/async.h"
#include "core/network/appexception.h"
#include "data/notify/notifyexception.h"
#include "data/notify/selfnotify.h"
#include "domain/session/effectiveidentity.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
Q_LOGGING_CATEGORY(lcVerify, "korvo.notify.verify")
} // namespace

VerifyCodeSheetModel::VerifyCodeSheetModel(QObject *parent)
    : ViewModel(parent)
{
}

VerifyCodeSheetModel::~VerifyCodeSheetModel()
{
    // A tick's QPointer turns null only in the QObject destructor, which runs later than this one,
    // so the ticker is stopped here.
    m_ticker.stop();
    m_code.clear();
}

void VerifyCodeSheetModel::setInitialCooldownEndsAt(const QDateTime &at)
{
    m_initialCooldown = at.isValid() ? std::optional<QDateTime>(at) : std::nullopt;
    // Once attached, the running cooldown belongs to the sends; a late change of the initial value
    // must not overwrite it.
    if (!isAttached())
        m_cooldownEndsAt = m_initialCooldown;
    Q_EMIT changed();
}

void VerifyCodeSheetModel::setStart(VerifyStart start)
{
    m_start = start;
    Q_EMIT changed();
}

void VerifyCodeSheetModel::setStartNumber(int start)
{
    switch (start) {
    case static_cast<int>(VerifyStart::sendFailed):
        setStart(VerifyStart::sendFailed);
        return;
    case static_cast<int>(VerifyStart::needsNewCode):
        setStart(VerifyStart::needsNewCode);
        return;
    // A number that matches neither case above counts as codeSent, so QML cannot put an invalid
    // enum value into m_start.
    default:
        setStart(VerifyStart::codeSent);
    }
}

void VerifyCodeSheetModel::setCode(const QString &code)
{
    if (m_code == code)
        return;
    m_code = code;
    Q_EMIT changed();
}

void VerifyCodeSheetModel::attached()
{
    m_clock = container().read(notifyClockProvider);
    m_time = container().read(clockProvider);
    if (m_start == VerifyStart::sendFailed)
        m_error = verifytexts::sendFailed();
    // Kept while the sheet is open, so the writes' re-reads land in the
    // setup the screens show.
    listen(selfNotifyProvider(m_siteSlug), [](const AsyncValue<NotifySelf> &) {});
    listen(effectiveIdentityProvider, [this](const std::optional<EffectiveIdentity> &) { identityChanged(); });
    // Must follow the reads of the clock and timers above, since it needs both to work out the
    // cooldown and start ticking.
    syncTicker();
    Q_EMIT changed();
}

void VerifyCodeSheetModel::identityChanged()
{
    // The method belongs to the person the sheet was opened for.
    ++m_generation;
    // An answer still under way will be dropped by stillShown before it reaches its own reset of
    // m_busy, so the flag is cleared here.
    m_busy = false;
    m_ticker.stop();
    if (!m_closed) {
        m_closed = true;
        qCInfo(lcVerify) << "closing: the identity changed";
        // An invalid value rather than false, which is what "Not now" sends.
        Q_EMIT closeRequested(QVariant());
    }
}

// Before attaching there is no clock, and the time is invalid.
QDateTime VerifyCodeSheetModel::now() const { return m_clock ? m_clock() : QDateTime(); }

int VerifyCodeSheetModel::cooldownSeconds() const { return verifyCooldownSeconds(now(), m_cooldownEndsAt); }

QString VerifyCodeSheetModel::title() const
{
    if (m_verified)
        return verifiedReading(*m_verified, m_destination, m_siteName).title;
    return verifyTitle(needsSend(), m_channel);
}

QString VerifyCodeSheetModel::intro() const
{
    return verifyIntro(m_sent, m_start, m_channel, m_justAdded, m_destination);
}

QString VerifyCodeSheetModel::resultBody() const
{
    return m_verified ? verifiedReading(*m_verified, m_destination, m_siteName).body : QString();
}

// Read anew from the stored method, so the offer follows whatever method runRoute puts there.
bool VerifyCodeSheetModel::offersRouting() const
{
    return m_verified && verifiedReading(*m_verified, m_destination, m_siteName).offersRouting;
}

// Brings the ticker in line with the cooldown, so call it after changing m_cooldownEndsAt. With 30
// seconds left and no ticker it starts one; at 0 it stops a running one; otherwise it leaves
// things as they are.
void VerifyCodeSheetModel::syncTicker()
{
    const int seconds = cooldownSeconds();
    if (seconds > 0 && !m_ticker.isActive() && m_time.timers) {
        QPointer<VerifyCodeSheetModel> self(this);
        m_ticker = m_time.timers->repeating(1000, [self] {
            if (!self)
                return;
            // The signal below is still sent on this last tick: it is what lets QML see canSend
            // turn true when the count goes from 1 to 0.
            if (self->cooldownSeconds() == 0)
                self->m_ticker.stop();
            Q_EMIT self->changed();
        });
    } else if (seconds == 0 && m_ticker.isActive()) {
        m_ticker.stop();
    }
}

void VerifyCodeSheetModel::checkCode()
{
    if (m_busy || m_verified || m_closed || !isAttached())
        return;
    // Input that does not parse is answered on the spot, without busy and without a call to the
    // backend.
    const std::optional<int> code = parseVerifyCode(m_code);
    if (!code) {
        m_error = verifytexts::malformedCode();
        Q_EMIT changed();
        return;
    }
    fireAndForget(runCheck(*code), u"notify verify"_s);
}

void VerifyCodeSheetModel::sendNewCode()
{
    // canSend covers both busy and the cooldown, so neither is tested again here.
    if (!canSend() || m_verified || m_closed || !isAttached())
        return;
    fireAndForget(runSend(), u"notify resend"_s);
}

void VerifyCodeSheetModel::alertMeOnThis()
{
    // offersRouting is false while there is no verified method, so this also keeps the action out
    // of the entry view.
    if (m_busy || !offersRouting() || m_closed || !isAttached())
        return;
    fireAndForget(runRoute(), u"notify route now"_s);
}

// Runs before the coroutine first suspends, so a second press already finds m_busy set. The caller
// keeps the returned generation and compares it once its answer is in.
quint64 VerifyCodeSheetModel::beginAction()
{
    m_busy = true;
    m_error.reset();
    m_notice.reset();
    Q_EMIT changed();
    return m_generation;
}

// Static and given a QPointer because the model may have been destroyed during the wait; the null
// test has to come first.
bool VerifyCodeSheetModel::stillShown(const QPointer<VerifyCodeSheetModel> &self, quint64 generation)
{
    // Closed meanwhile, or now standing for someone else: the answer is dropped.
    return self && !self->m_closed && self->m_generation == generation;
}

SelfNotify &VerifyCodeSheetModel::selfNotify() const
{
    return container().read(selfNotifyProvider(m_siteSlug).notifier());
}

QCoro::Task<> VerifyCodeSheetModel::runCheck(int code)
{
    QPointer<VerifyCodeSheetModel> self(this);
    const quint64 generation = beginAction();
    std::optional<NotifyMethod> method;
    std::exception_ptr failure;
    try {
        QCoro::Task<NotifyMethod> call = selfNotify().verify(QString(m_methodId), code);
        const NotifyMethod answer = co_await std::move(call);
        method = answer;
    } catch (...) {
        // Just stored for now: whether the sheet still stands is not yet known, so no member may
        // be touched here.
        failure = std::current_exception();
    }
    if (!stillShown(self, generation))
        co_return;
    m_busy = false;
    // Setting m_verified switches the sheet to its result view; a failure leaves the entry view
    // with its typed code.
    if (method)
        m_verified = method;
    else
        showFailure(failure, Action::check);
    Q_EMIT changed();
}

QCoro::Task<> VerifyCodeSheetModel::runSend()
{
    QPointer<VerifyCodeSheetModel> self(this);
    const quint64 generation = beginAction();
    std::optional<NotifyResendReceipt> receipt;
    std::exception_ptr failure;
    try {
        QCoro::Task<NotifyResendReceipt> call = selfNotify().resend(QString(m_methodId));
        const NotifyResendReceipt answer = co_await std::move(call);
        receipt = answer;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!stillShown(self, generation))
        co_return;
    m_busy = false;
    if (receipt) {
        // Stays true for the rest of the sheet's life, and feeds needsSend and the intro.
        m_sent = true;
        m_cooldownEndsAt = receipt->cooldownEndsAt;
        m_notice = receipt->sameCode ? verifytexts::sameCode() : verifytexts::newCodeOnItsWay();
    } else {
        showFailure(failure, Action::send);
    }
    // Needed after a failure too, since showFailure may have set a new cooldown.
    syncTicker();
    Q_EMIT changed();
}

QCoro::Task<> VerifyCodeSheetModel::runRoute()
{
    QPointer<VerifyCodeSheetModel> self(this);
    const quint64 generation = beginAction();
    std::optional<NotifyMethod> method;
    std::exception_ptr failure;
    try {
        QCoro::Task<NotifyMethod> call = selfNotify().setRules(QString(m_methodId), QList<int>{0});
        const NotifyMethod answer = co_await std::move(call);
        method = answer;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!stillShown(self, generation))
        co_return;
    m_busy = false;
    // The answer replaces the verified method, so the result texts are read from the new one. On
    // failure the earlier method stays, and the error appears in the result view.
    if (method)
        m_verified = method;
    else
        showFailure(failure, Action::route);
    Q_EMIT changed();
}

void VerifyCodeSheetModel::showFailure(std::exception_ptr failure, Action action)
{
    // Rethrown to sort the failure by type; just the last branch reports it, as the two before it
    // have a text for the user.
    try {
        std::rethrow_exception(failure);
    } catch (const NotifyException &e) {
        m_error = action == Action::check ? verifyError(e) : e.text();
        // A refused send can carry its own cooldown. Without one, the cooldown already held stays
        // in place.
        if (action == Action::send && e.cooldownEndsAt())
            m_cooldownEndsAt = e.cooldownEndsAt();
    } catch (const ActingReadOnlyException &e) {
        m_error = e.message();
    } catch (...) {
        // Not the backend's answer: nothing the user can read from it.
        m_error = verifytexts::somethingWentWrong();
        reportError(failure, u"notify-verify"_s);
    }
}

void VerifyCodeSheetModel::notNow()
{
    if (m_busy || m_closed)
        return;
    // Set before the signal, so a handler that calls back into the sheet cannot make it close
    // twice.
    m_closed = true;
    Q_EMIT closeRequested(QVariant(false));
}

void VerifyCodeSheetModel::closeResult()
{
    // True stands for an accepted code, so this path needs a verified method.
    if (m_busy || m_closed || !m_verified)
        return;
    m_closed = true;
    Q_EMIT closeRequested(QVariant(true));
}

} // namespace korvo

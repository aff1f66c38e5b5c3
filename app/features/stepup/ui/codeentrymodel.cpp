/*
 * Checks the form of a typed code, passes it to the owner and turns the outcome into an error
 * line, an info line or a new wait. verify() and resend() each refuse while m_busy is set, and the
 * coroutines they start set it before first suspending, so the two cannot overlap. The wait is
 * kept as an end time; the seconds, the countdown line and canResend() are computed from it, and
 * the ticker merely tells QML to read them again.
 */
#include "features/stepup/ui/codeentrymodel.h"

#include "core/kernel/async.h"
#include "features/stepup/data/stepupexception.h"
#include "features/stepup/state/stepuptexts.h"
#include "features/stepup/state/stepupproviders.h"
#include "features/stepup/ui/codeentryowner.h"
#include "features/stepup/ui/stepupviewtexts.h"

#include <QCoroTask>

namespace korvo {

using namespace Qt::StringLiterals;

namespace {

// Six ASCII digits, nothing else.
bool isWellFormedCode(const QString &code)
{
    if (code.size() != 6)
        return false;
    // A plain range test, because QChar::isDigit would also accept the digits of other scripts.
    for (const QChar c : code) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

CodeEntryModel::CodeEntryModel(QObject *parent)
    : ViewModel(parent)
{
}

CodeEntryModel::~CodeEntryModel()
{
    m_ticker.stop();
    m_code.clear();
}

void CodeEntryModel::setOwner(QObject *owner)
{
    if (m_ownerObject == owner)
        return;
    m_ownerObject = owner;
    Q_EMIT ownerChanged();
}

void CodeEntryModel::setInitialCooldown(int seconds)
{
    if (m_initialCooldown == seconds)
        return;
    m_initialCooldown = seconds;
    // Shares the owner's signal. The value is read once, in attached(), so a later change does not
    // restart the wait.
    Q_EMIT ownerChanged();
}

void CodeEntryModel::setCode(const QString &code)
{
    if (m_code == code)
        return;
    m_code = code;
    Q_EMIT changed();
}

CodeEntryOwner *CodeEntryModel::owner() const
{
    // QObject and CodeEntryOwner are unrelated bases, so only a dynamic cast can cross between
    // them. It gives null for an owner that was destroyed or has another type.
    return dynamic_cast<CodeEntryOwner *>(m_ownerObject.data());
}

void CodeEntryModel::attached()
{
    m_clock = container().read(stepUpClockProvider);
    startCooldown(std::chrono::seconds(m_initialCooldown));
}

QDateTime CodeEntryModel::now() const
{
    // The wait starts only once attached, when the container's clock is known.
    return m_clock ? m_clock() : QDateTime();
}

int CodeEntryModel::cooldownSeconds() const
{
    if (!m_cooldownUntil)
        return 0;
    // With 2999 ms left this gives 2, with 999 ms it gives 0. An invalid now() makes msecsTo()
    // return 0, which counts as no wait.
    const qint64 ms = now().msecsTo(*m_cooldownUntil);
    return ms > 0 ? static_cast<int>(ms / 1000) : 0;
}

QString CodeEntryModel::countdownLine() const
{
    const int seconds = cooldownSeconds();
    return seconds > 0 ? stepupview::countdownLine(seconds) : QString();
}

void CodeEntryModel::startCooldown(std::chrono::seconds wait)
{
    if (wait.count() > 0)
        m_cooldownUntil = now().addSecs(wait.count());
    else
        m_cooldownUntil.reset();
    syncTicker();
    Q_EMIT changed();
}

void CodeEntryModel::syncTicker()
{
    const int seconds = cooldownSeconds();
    // A ticker that already runs is kept: its ticks read m_cooldownUntil afresh and so follow a
    // new end time.
    if (seconds > 0 && !m_ticker.isActive()) {
        QPointer<CodeEntryModel> self(this);
        if (!m_time.timers)
            m_time = container().read(clockProvider);
        m_ticker = m_time.timers->repeating(1000, [self] {
            if (!self)
                return;
            // The last tick still emits changed() after stopping, or QML would keep the old
            // countdown and a disabled resend.
            if (self->cooldownSeconds() == 0)
                self->m_ticker.stop();
            Q_EMIT self->changed();
        });
    } else if (seconds == 0 && m_ticker.isActive()) {
        m_ticker.stop();
    }
}

void CodeEntryModel::verify()
{
    if (m_busy)
        return;
    // Only the copy is trimmed, so a code pasted with spaces around it passes while the field
    // keeps its text.
    const QString code = m_code.trimmed();
    if (!isWellFormedCode(code)) {
        m_error = stepupview::enterSixDigits;
        Q_EMIT changed();
        return;
    }
    if (!owner())
        return;
    fireAndForget(runVerify(code), u"zone"_s);
}

QCoro::Task<> CodeEntryModel::runVerify(QString code)
{
    // The owner may destroy this model during the await, so self is tested before any member is
    // touched. After a success m_busy stays set, which blocks a second submission.
    QPointer<CodeEntryModel> self(this);
    m_busy = true;
    m_error.clear();
    m_info.clear();
    Q_EMIT changed();
    std::exception_ptr failure;
    try {
        co_await owner()->verify(code);
    } catch (...) {
        failure = std::current_exception();
    }
    // On success the owner closes or replaces the body.
    if (!self || !failure)
        co_return;
    m_busy = false;
    m_error = stepUpErrorText(failure).value_or(QString());
    Q_EMIT changed();
}

void CodeEntryModel::resend()
{
    if (!canResend() || !owner())
        return;
    fireAndForget(runResend(), u"zone"_s);
}

QCoro::Task<> CodeEntryModel::runResend()
{
    QPointer<CodeEntryModel> self(this);
    m_busy = true;
    m_error.clear();
    m_info.clear();
    Q_EMIT changed();
    std::chrono::seconds wait{0};
    std::exception_ptr failure;
    try {
        QCoro::Task<std::chrono::seconds> task = owner()->resend();
        wait = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_busy = false;
    if (!failure) {
        m_info = stepupview::newCodeOnItsWay;
        // Emits changed() for the busy and info lines as well, even when the wait is zero.
        startCooldown(wait);
        co_return;
    }
    std::optional<std::chrono::seconds> retry;
    try {
        std::rethrow_exception(failure);
    } catch (const StepUpException &e) {
        retry = e.retryAfter();
    } catch (...) {
    }
    // A retry-after of 45 s shows as a countdown from 45 with no error line; without a positive
    // one the failure's sentence is shown.
    if (retry && retry->count() > 0) {
        startCooldown(*retry);
    } else {
        m_error = stepUpErrorText(failure).value_or(QString());
        Q_EMIT changed();
    }
}

void CodeEntryModel::back()
{
    if (m_busy)
        return;
    if (CodeEntryOwner *o = owner())
        o->back();
}

} // namespace korvo

#include "moc_codeentrymodel.cpp"

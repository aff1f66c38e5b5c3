/*
 * Drives the phone sheet from the first send to the closing signal. Attaching starts a send, whose
 * answer either switches the view to the code entry or leaves an error and the way to try again.
 * From then on the code entry calls verify(), resend() and back() on this model. The requests go
 * through the overview's notifier, and each coroutine holds a subscription to it because the sheet
 * may be destroyed while it waits.
 */
#include "features/security/ui/enrollment/phoneverifysheetmodel.h"

#include "features/security/ui/enrollment/enrollmenttexts.h"

#include "core/kernel/async.h"
#include "features/security/state/securityoverview.h"
#include "features/stepup/state/stepuptexts.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Keeps the overview's notifier alive while one of its calls runs, even when
// the sheet goes meanwhile.
Subscription holdOverview(ProviderContainer &container)
{
    // The callback is empty because only the subscription's lifetime matters; the caller must keep
    // the returned value in a local until its call has finished.
    return container.listen(securityOverviewProvider, [](const AsyncValue<SecurityOverview> &) {});
}

} // namespace

PhoneVerifySheetModel::PhoneVerifySheetModel(QObject *parent)
    : ViewModel(parent)
{
}

PhoneVerifySheetModel::~PhoneVerifySheetModel() = default;

void PhoneVerifySheetModel::setMasked(const QString &masked)
{
    // The number is the one the sheet opened with.
    if (isAttached() || masked == m_masked)
        return;
    m_masked = masked;
    Q_EMIT changed();
}

QString PhoneVerifySheetModel::sendLine() const { return enrollment::phoneSendLine(m_masked, m_sending); }

QString PhoneVerifySheetModel::codeMessage() const { return enrollment::phoneCodeMessage(m_masked); }

void PhoneVerifySheetModel::attached()
{
    // The overview stays loaded while the sheet shows.
    listen(securityOverviewProvider, [](const AsyncValue<SecurityOverview> &) {});
    fireAndForget(send(), u"zone"_s);
}

QCoro::Task<> PhoneVerifySheetModel::send()
{
    // Already true on a new model, so the first frame shows the sending text; this line matters
    // for a repeated send, as does clearing the old error.
    m_sending = true;
    m_errorText.clear();
    Q_EMIT changed();

    QPointer<PhoneVerifySheetModel> self(this);
    const Subscription hold = holdOverview(container());
    SecurityOverviewNotifier &overview = container().read(securityOverviewProvider.notifier());
    std::exception_ptr failure;
    StepUpCodeSent answer;
    try {
        answer = co_await overview.phoneVerifySend();
    } catch (...) {
        // The exception is stored rather than handled here, so that success and failure both pass
        // the check that the sheet still exists before any member is touched.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_sending = false;
    if (failure) {
        // A failure without a text of its own leaves the error empty. m_sent stays false, so
        // sendAgain() remains possible.
        m_errorText = stepUpErrorText(failure).value_or(QString());
    } else {
        m_sent = answer.sent;
        m_resendAfter = answer.resendAfter;
        if (!answer.sent)
            m_errorText = QString::fromUtf16(enrollment::texts::notSent);
    }
    Q_EMIT changed();
}

void PhoneVerifySheetModel::sendAgain()
{
    // send() has no guard itself, so this one prevents two sends at once. After a code went out,
    // further requests come through resend() instead.
    if (m_sending || m_sent || !isAttached())
        return;
    fireAndForget(send(), u"zone"_s);
}

void PhoneVerifySheetModel::notNow()
{
    if (!m_sending)
        close(false);
}

QCoro::Task<> PhoneVerifySheetModel::verify(QString code)
{
    QPointer<PhoneVerifySheetModel> self(this);
    const Subscription hold = holdOverview(container());
    // A failure goes back to the code entry, which shows it.
    QCoro::Task<> checking = container().read(securityOverviewProvider.notifier()).phoneVerify(code);
    co_await std::move(checking);
    // Reached only when the check did not throw, so closing with true means the code was accepted.
    if (self)
        self->close(true);
}

QCoro::Task<std::chrono::seconds> PhoneVerifySheetModel::resend()
{
    const Subscription hold = holdOverview(container());
    QCoro::Task<StepUpCodeSent> sending = container().read(securityOverviewProvider.notifier()).phoneVerifySend();
    const StepUpCodeSent answer = co_await std::move(sending);
    // The wait goes back to the caller; the sheet's own m_resendAfter and m_sent are not changed,
    // and a failure is passed on as an exception.
    co_return answer.resendAfter;
}

void PhoneVerifySheetModel::back() { close(false); }

void PhoneVerifySheetModel::close(bool verified)
{
    // The signal goes out at most once, so a late verify() cannot report a second result after
    // back() has closed the sheet.
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT closeRequested(verified);
}

} // namespace korvo

#include "moc_phoneverifysheetmodel.cpp"

/*
 * Takes one test push from the tap to the user's answer. send() notes the newest receipt's
 * sequence as a baseline, sendFlow() asks the backend, and accepted() either finds a newer receipt
 * already there or waits for one with a time limit. Once a receipt matches, the row asks the user,
 * and the answer confirms or resets the shared confirmation flag. Phase and refusal change only in
 * setPhase(), which emits changed(), and the free functions turn them into what is drawn.
 */
#include "features/notify/state/testpushrow.h"

#include "core/config/configproviders.h"
#include "core/kernel/async.h"
#include "core/network/deviceidinterceptor.h"
#include "core/push/pushprompts.h"
#include "data/devices/devicesproviders.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace korvo {

namespace testpushtexts {
QString title() { return u"Send a test alert"_s; }
QString yes() { return u"Yes, it appeared"_s; }
QString no() { return u"No, nothing appeared"_s; }
QString sendAgain() { return u"Send again"_s; }
QString couldNotSend() { return u"Couldn't send a test from this device. Try again."_s; }
} // namespace testpushtexts

namespace {
QString neverArrived()
{
    return u"The push service accepted it, but it never reached this device. Tap Send again; if it keeps happening, "
           u"sign out and back in so this device registers afresh."_s;
}

// Beta when the build's configuration is not the production one; a
// container without a configuration (a test of something else) is stable.
bool betaChannel(ProviderContainer &container)
{
    // Only UnimplementedError counts as stable. Any other exception passes on to the constructor,
    // which builds the guidance in its initializer list.
    try {
        return appChannelOf(*container.read(appConfigProvider)) == u"beta"_s;
    } catch (const UnimplementedError &) {
        return false;
    }
}
} // namespace

TestPushFace testPushFace(TestPushPhase phase, bool confirmed, const std::optional<QString> &refusal)
{
    // There is no default case, so a compiler that checks enum switches can point out a phase
    // added later. The return after the switch covers values outside the enum.
    switch (phase) {
    case TestPushPhase::idle:
        return {confirmed ? u"Confirmed on this device · send another"_s
                          : u"Proves a push reaches and shows on this device"_s,
                false, true, TestPushBelow::nothing, {}};
    case TestPushPhase::sending:
        return {u"Sending…"_s, true, false, TestPushBelow::nothing, {}};
    case TestPushPhase::waiting:
        return {u"Sent — waiting for it to arrive on this device…"_s, true, false, TestPushBelow::nothing, {}};
    case TestPushPhase::asking:
        // The row is not tappable here because the answers below it take the input. That is only
        // the face: send() itself does not refuse a call in this phase.
        return {u"Did a notification just appear on this device?"_s, false, false, TestPushBelow::answers, {}};
    case TestPushPhase::confirmed:
        return {u"Confirmed: push shows on this device."_s, false, true, TestPushBelow::nothing, {}};
    case TestPushPhase::notSeen:
        return {{}, false, true, TestPushBelow::guidance, {}};
    case TestPushPhase::notReceived:
        return {{}, false, true, TestPushBelow::error, neverArrived()};
    case TestPushPhase::refused:
        // A refusal of only spaces counts as none. Trimming serves the test alone, and the message
        // is shown as it came.
        return {{}, false, true, TestPushBelow::error,
                refusal && !refusal->trimmed().isEmpty() ? *refusal : testpushtexts::couldNotSend()};
    }
    return {};
}

TestPushGuidance testPushGuidance(bool beta)
{
    const DisplayGuidance guidance = nativeDisplayGuidance(beta);
    TestPushGuidance out{guidance.title, {}};
    for (qsizetype i = 0; i < guidance.steps.size(); ++i)
        out.lines.append(QString::number(i + 1) + u". "_s + guidance.steps.at(i));
    return out;
}

bool testReceiptMatches(const std::optional<TestReceipt> &receipt, int baseline, const std::optional<QString> &deviceId)
{
    // With a baseline of 4, a receipt numbered 4 belongs to an earlier test and 5 counts.
    if (!receipt || receipt->sequence <= baseline)
        return false;
    // A receipt that names a device cannot match while the device id is still unknown.
    return receipt->deviceId.isEmpty() || (deviceId && receipt->deviceId == *deviceId);
}

// The container is kept by reference and used until the row is destroyed, so it must outlive the
// row.
TestPushRowState::TestPushRowState(ProviderContainer &container, QObject *parent)
    : QObject(parent)
    , m_container(container)
    , m_time(container.read(clockProvider))
    , m_guidance(testPushGuidance(betaChannel(container)))
{
    // Listening keeps the receipts and the flag alive while the row shows,
    // so a receipt that comes while the backend answers is still there for
    // the check after the answer.
    m_receipts = container.listen(pushTestReceiptProvider,
                                  [this](const std::optional<TestReceipt> &receipt) { receiptArrived(receipt); });
    m_confirmed = container.read(pushConfirmedProvider);
    m_confirmation = container.listen(pushConfirmedProvider, [this](const bool &confirmed) {
        // A repeated value is dropped here, so changed() is emitted only when the flag really
        // flips.
        if (confirmed == m_confirmed)
            return;
        m_confirmed = confirmed;
        Q_EMIT changed();
    });
}

TestPushRowState::~TestPushRowState()
{
    // Nothing fires for a row that is gone; the confirmation stays as it is.
    cancelTimers();
}

void TestPushRowState::send()
{
    if (m_phase == TestPushPhase::sending || m_phase == TestPushPhase::waiting)
        return;
    // A reset timer may still run from the last result; left alone, it would put this new send
    // back to idle.
    cancelTimers();
    // The baseline is taken before the request starts, so a push that overtakes the backend's
    // answer still ranks as newer.
    const std::optional<TestReceipt> receipt = m_container.read(pushTestReceiptProvider);
    m_baseline = receipt ? receipt->sequence : 0;
    setPhase(TestPushPhase::sending, std::nullopt);
    fireAndForget(sendFlow(), u"test push"_s);
}

QCoro::Task<> TestPushRowState::sendFlow()
{
    // The row can be destroyed while the coroutine is suspended. QPointer then turns null, so it
    // has to be checked after each co_await before any member is touched.
    const QPointer<TestPushRowState> self(this);
    std::optional<QString> refusal;
    bool wasAccepted = false;
    try {
        // The client of the user signed in now, read as the action starts.
        const std::shared_ptr<TolvanDevicesClient> client = m_container.read(tolvanDevicesClientProvider);
        Future<QString> idFuture = m_container.read(thisDeviceIdProvider.future());
        const QString deviceId = co_await idFuture;
        if (!self)
            co_return;
        m_deviceId = deviceId;
        const TestPushResult result = co_await client->testPush(deviceId);
        if (!self)
            co_return;
        wasAccepted = result.outcome == TestPushOutcome::accepted;
        if (!wasAccepted)
            refusal = result.message;
    } catch (const TestPushException &failure) {
        // No answer came (offline, time-out, connection lost): the row's own
        // sentence; an answer's refusal in its own words.
        refusal = failure.status() ? failure.text() : testpushtexts::couldNotSend();
    } catch (...) {
        // A malformed answer or an unreadable device id.
        refusal = testpushtexts::couldNotSend();
    }
    // The row left the screen meanwhile: its answer is dropped.
    if (!self)
        co_return;
    // Success and failure both arrive here past the same check that the row still exists.
    if (wasAccepted)
        accepted();
    else
        finish(TestPushPhase::refused, refusal);
}

void TestPushRowState::accepted()
{
    // A push that came before the backend's answer counts at once.
    if (testReceiptMatches(m_container.read(pushTestReceiptProvider), m_baseline, m_deviceId)) {
        setPhase(TestPushPhase::asking, std::nullopt);
        return;
    }
    // receiptArrived() ignores receipts until this phase is set, which is why one that came during
    // sending is looked up above.
    setPhase(TestPushPhase::waiting, std::nullopt);
    m_waitingTimer = m_time.timers->singleShot(waitingMs, [this] { waitingTimedOut(); });
}

void TestPushRowState::receiptArrived(const std::optional<TestReceipt> &receipt)
{
    if (m_phase != TestPushPhase::waiting || !testReceiptMatches(receipt, m_baseline, m_deviceId))
        return;
    m_waitingTimer.stop();
    setPhase(TestPushPhase::asking, std::nullopt);
}

void TestPushRowState::waitingTimedOut()
{
    if (m_phase != TestPushPhase::waiting)
        return;
    // Twenty seconds without a receipt also resets an earlier confirmation, not just this test.
    m_container.read(pushConfirmedProvider.notifier()).reset();
    // Uses setPhase() and not finish(), so no reset timer starts and the error stays until the
    // next send.
    setPhase(TestPushPhase::notReceived, std::nullopt);
}

void TestPushRowState::sawIt()
{
    if (m_phase != TestPushPhase::asking)
        return;
    // The listener on this flag updates m_confirmed, so when the row returns to idle it reads as
    // confirmed.
    m_container.read(pushConfirmedProvider.notifier()).confirm();
    finish(TestPushPhase::confirmed, std::nullopt);
}

void TestPushRowState::didNotSeeIt()
{
    if (m_phase != TestPushPhase::asking)
        return;
    m_container.read(pushConfirmedProvider.notifier()).reset();
    cancelTimers();
    // Like notReceived, this phase has no reset timer, so the user can follow the guidance without
    // it disappearing.
    setPhase(TestPushPhase::notSeen, std::nullopt);
}

void TestPushRowState::finish(TestPushPhase phase, std::optional<QString> refusal)
{
    cancelTimers();
    setPhase(phase, std::move(refusal));
    // The callback captures this, so the destructor has to cancel the timer.
    m_resetTimer = m_time.timers->singleShot(resetMs, [this] { setPhase(TestPushPhase::idle, std::nullopt); });
}

void TestPushRowState::cancelTimers()
{
    m_waitingTimer.stop();
    m_resetTimer.stop();
}

void TestPushRowState::setPhase(TestPushPhase phase, std::optional<QString> refusal)
{
    if (phase == m_phase && refusal == m_refusal)
        return;
    m_phase = phase;
    m_refusal = std::move(refusal);
    // Emitted after both fields are set, so a slot that calls face() sees a matching phase and
    // refusal.
    Q_EMIT changed();
}

} // namespace korvo

#include "moc_testpushrow.cpp"

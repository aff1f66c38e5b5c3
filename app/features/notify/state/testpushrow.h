#pragma once
// "Send a test alert": asks the backend to push a test to this device, waits
// for it to arrive, asks the user whether a notification showed and keeps
// the answer as this device's push confirmation. The state of one row on
// screen; it goes with the row, and an answer that comes after that is
// dropped.

#include "core/kernel/clockprovider.h"
#include "core/kernel/container.h"
#include "core/push/devicepushstate.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

enum class TestPushPhase { idle, sending, waiting, asking, confirmed, notSeen, notReceived, refused };

// What shows under the main row.
enum class TestPushBelow { nothing, answers, guidance, error };

// The main row and what shows below it in one phase.
struct TestPushFace {
    QString subtitle; // empty: none
    bool spinner = false;
    bool tappable = false;
    TestPushBelow below = TestPushBelow::nothing;
    QString errorText; // with TestPushBelow::error
    friend bool operator==(const TestPushFace &, const TestPushFace &) = default;
};

// The face of `phase`; `confirmed` is the device's confirmation flag and
// `refusal` the message of a refused send.
[[nodiscard]] TestPushFace testPushFace(TestPushPhase phase, bool confirmed, const std::optional<QString> &refusal);

// The steps to make the system show this app's notifications: the title,
// then each step numbered "1. ", "2. ", ...
struct TestPushGuidance {
    QString title;
    QStringList lines;
    friend bool operator==(const TestPushGuidance &, const TestPushGuidance &) = default;
};
[[nodiscard]] TestPushGuidance testPushGuidance(bool beta);

// A receipt counts for the last send when its sequence is above the
// baseline and it names no device or the device the test went to.
[[nodiscard]] bool testReceiptMatches(const std::optional<TestReceipt> &receipt, int baseline,
                                      const std::optional<QString> &deviceId);

namespace testpushtexts {
[[nodiscard]] QString title();
[[nodiscard]] QString yes();
[[nodiscard]] QString no();
[[nodiscard]] QString sendAgain();
[[nodiscard]] QString couldNotSend();
} // namespace testpushtexts

class TestPushRowState : public QObject {
    Q_OBJECT

public:
    // 20 s for the push to arrive, 30 s before a result returns to idle.
    static constexpr qint64 waitingMs = 20'000;
    static constexpr qint64 resetMs = 30'000;

    explicit TestPushRowState(ProviderContainer &container, QObject *parent = nullptr);
    ~TestPushRowState() override;

    [[nodiscard]] TestPushPhase phase() const { return m_phase; }
    [[nodiscard]] const std::optional<QString> &refusal() const { return m_refusal; }
    [[nodiscard]] bool confirmed() const { return m_confirmed; }
    [[nodiscard]] TestPushFace face() const { return testPushFace(m_phase, m_confirmed, m_refusal); }
    // The app channel's guidance; read when the row is made.
    [[nodiscard]] const TestPushGuidance &guidance() const { return m_guidance; }

    // Sends a test to this device, unless one is on its way.
    void send();
    // "Yes, it appeared" and "No, nothing appeared", while the row asks.
    void sawIt();
    void didNotSeeIt();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> sendFlow();
    void accepted();
    void receiptArrived(const std::optional<TestReceipt> &receipt);
    void waitingTimedOut();
    void finish(TestPushPhase phase, std::optional<QString> refusal);
    void cancelTimers();
    void setPhase(TestPushPhase phase, std::optional<QString> refusal);

    ProviderContainer &m_container;
    TimeServices m_time; // before the timers, which it outlives
    TestPushPhase m_phase = TestPushPhase::idle;
    std::optional<QString> m_refusal;
    int m_baseline = 0;
    std::optional<QString> m_deviceId;
    bool m_confirmed = false;
    TestPushGuidance m_guidance;
    TimerHandle m_waitingTimer;
    TimerHandle m_resetTimer;
    Subscription m_receipts;
    Subscription m_confirmation;
};

} // namespace korvo

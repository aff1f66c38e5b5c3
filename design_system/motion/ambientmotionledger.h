#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class QQuickWindow;

namespace korvo::ds {

class FrameScheduler;
class AmbientMotionLedger;

// Which looping animation asks; earlier values are granted first.
namespace ambient_priority {
Q_NAMESPACE
QML_NAMED_ELEMENT(AmbientPriority)
enum class AmbientPriority {
    AlarmBreath,    // breathing glow of unacknowledged alarm cards
    ConnectionLumo, // the connection indicator's live beat
    HeroSweep,      // the sweep along the health hero's trace
};
Q_ENUM_NS(AmbientPriority)
} // namespace ambient_priority
using ambient_priority::AmbientPriority;

// One request for a looping animation. The holder loops only while granted
// and releases the handle when it stops wanting to loop; a released handle is
// never granted again.
class AmbientHandle final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool granted READ granted NOTIFY grantedChanged)
public:
    ~AmbientHandle() override;
    [[nodiscard]] AmbientMotionLedger *ledger() const;
    [[nodiscard]] AmbientPriority priority() const;
    [[nodiscard]] int sequence() const;
    [[nodiscard]] bool granted() const;
    [[nodiscard]] bool released() const;
    // First call: leaves the ledger (which regrants), then drops every
    // listener of `granted`. Later calls do nothing.
    void release();

Q_SIGNALS:
    void grantedChanged(bool granted);

private:
    friend class AmbientMotionLedger;
    AmbientHandle(AmbientMotionLedger *ledger, AmbientPriority priority, int sequence);
    void setGranted(bool granted);

    QPointer<AmbientMotionLedger> m_ledger;
    AmbientPriority m_priority;
    int m_sequence;
    bool m_granted = false;
    bool m_released = false;
};

// The budget of looping animations: at most `limit` run at once, chosen by
// priority and then by age of the request. Grants never change in the middle
// of a frame; requests made during one are applied together at its end.
class AmbientMotionLedger : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr int limit = 2;

    explicit AmbientMotionLedger(QObject *parent = nullptr);
    ~AmbientMotionLedger() override;

    [[nodiscard]] std::shared_ptr<AmbientHandle> acquire(AmbientPriority priority);

    // Without a scheduler no frame is ever in progress. Replacing it applies a
    // pending regrant at once.
    void setFrameScheduler(std::shared_ptr<FrameScheduler> scheduler);
    // Follows the frames of `window`, unless a scheduler was set by hand.
    void followWindow(QQuickWindow *window);

    [[nodiscard]] int handleCount() const;
    [[nodiscard]] bool regrantPending() const;
    [[nodiscard]] int grantedCount() const;

Q_SIGNALS:
    // After every application of the grants, even when nothing changed.
    void grantsApplied();

private:
    friend class AmbientHandle;
    void remove(AmbientHandle *handle);
    void regrant();
    void applyGrants();

    std::vector<std::shared_ptr<AmbientHandle>> m_handles;
    int m_nextSequence = 0;
    bool m_regrantPending = false;
    quint64 m_applyGeneration = 0;
    std::shared_ptr<FrameScheduler> m_scheduler;
    bool m_followsWindow = false;
};

} // namespace korvo::ds

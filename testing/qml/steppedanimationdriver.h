#pragma once
// Qt's animation clock under a test's control: while one of these lives, Qt
// animations (QVariantAnimation, QML Behavior and NumberAnimation, ...) on
// this thread move only when the test calls advance(), by exactly the time
// it names, whatever the wall clock does. The design system's breath clock
// (which waits out its steps off Qt's driver) moves with it.

#include <QAnimationDriver>

namespace korvo::testing {

class SteppedAnimationDriver : public QAnimationDriver {
public:
    // Installs itself as the thread's animation driver.
    explicit SteppedAnimationDriver(QObject *parent = nullptr);
    // Gives the thread back its own driver.
    ~SteppedAnimationDriver() override;

    using QAnimationDriver::advance;
    // Starts the animations started since the last call (Qt starts them on
    // the next event-loop turn), then moves the clock on by `ms` in one step
    // and lets queued work run.
    void advance(qint64 ms);
    // Animation time since Qt last started this driver (it does so when an
    // animation runs after none did).
    [[nodiscard]] qint64 elapsed() const override;

protected:
    void start() override;

private:
    qint64 m_elapsed = 0;
};

} // namespace korvo::testing

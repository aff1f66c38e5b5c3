#include "qml/steppedanimationdriver.h"

#include "design_system/motion/breathclock.h"

#include <QCoreApplication>

namespace korvo::testing {

namespace {

// Qt starts animations through queued calls, one to move them into the
// running set and one to start the clock; let both run.
void runQueuedAnimationWork()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents();
}

} // namespace

SteppedAnimationDriver::SteppedAnimationDriver(QObject *parent)
    : QAnimationDriver(parent)
{
    // Stops that animations gone by now have queued, so that Qt starts this
    // driver afresh for the next animation.
    runQueuedAnimationWork();
    install();
    korvo::ds::BreathClock::shared()->setSteppedTime(true);
    // Animations still running took over the wall clock's time (Qt keeps its
    // animation time running across a driver change); one tick here takes it
    // in, so that the first step moves animations by exactly its own time.
    if (isRunning())
        advanceAnimation();
}

SteppedAnimationDriver::~SteppedAnimationDriver()
{
    // The same for animations that ended with the test, so that the next
    // driver finds Qt's animation clock stopped.
    runQueuedAnimationWork();
    uninstall();
    korvo::ds::BreathClock::shared()->setSteppedTime(false);
}

void SteppedAnimationDriver::advance(qint64 ms)
{
    runQueuedAnimationWork();
    // Only while Qt runs this driver, that is while an animation runs. A
    // tick of a stopped driver would start it (Qt restarts its timers on
    // every tick) with no animation to time: Qt then takes the time this
    // driver counts from there on as the start of the next animation's
    // first step, which would jump that animation ahead by all of it.
    if (isRunning()) {
        m_elapsed += ms;
        advanceAnimation();
    }
    // The breath clock sleeps between its steps, off Qt's driver.
    korvo::ds::BreathClock::shared()->advance(ms);
    runQueuedAnimationWork();
}

qint64 SteppedAnimationDriver::elapsed() const { return m_elapsed; }

void SteppedAnimationDriver::start()
{
    // Qt adds this to the animation time it had when it started the driver.
    m_elapsed = 0;
    QAnimationDriver::start();
}

} // namespace korvo::testing

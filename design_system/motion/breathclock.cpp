/*
 * Turns breathing curves into shared wake-ups. Joining or leaving makes rebuild() merge the
 * stretch starts of the active curves into m_moments, which restartChain() lays out as pauses; the
 * change from one pause to the next calls wake(), which hands the position to the subscribers. In
 * stepped time advance() takes the place of the chain. m_rebuilding works both ways: it silences
 * wake() while the chain is altered, and it defers rebuild() while values are handed out.
 */
#include "design_system/motion/breathclock.h"

#include <QCoreApplication>
#include <QPauseAnimation>
#include <QSequentialAnimationGroup>

#include <algorithm>

namespace korvo::ds {

std::vector<BreathStep> sampleBreathSteps(int periodMs, const std::function<double(double)> &stepped)
{
    std::vector<BreathStep> steps;
    for (int ms = 0; ms < periodMs; ++ms) {
        // With a period of 4 ms the phases sampled are 0.125, 0.375, 0.625 and 0.875, so a curve
        // that switches at 0.5 gives two steps of 2 ms.
        const double value = stepped((ms + 0.5) / periodMs);
        if (steps.empty() || steps.back().opacity != value)
            steps.push_back({value, 0});
        ++steps.back().ms;
    }
    return steps;
}

namespace {

// The value `steps` hold at `ms` into their period (0 <= ms < period).
double breathStepsValueAt(const std::vector<BreathStep> &steps, int ms)
{
    int end = 0;
    for (const BreathStep &step : steps) {
        end += std::max(0, step.ms);
        if (ms < end)
            return step.opacity;
    }
    return steps.back().opacity;
}

} // namespace

std::vector<BreathStep> onBreathGrid(const std::vector<BreathStep> &steps)
{
    int period = 0;
    for (const BreathStep &step : steps)
        period += std::max(0, step.ms);
    // Below 32 ms some stretches of the grid would have no length, so such a curve keeps its own
    // steps.
    if (steps.size() < 2 || period < kBreathGridStretches)
        return steps;
    std::vector<BreathStep> onGrid;
    for (int k = 0; k < kBreathGridStretches; ++k) {
        // Dividing k * period, not adding up a rounded length, makes each end the next start, so
        // no millisecond is lost. With 4000 ms, k = 3 covers 375 to 500 and samples at 437.
        const int start = k * period / kBreathGridStretches;
        const int end = (k + 1) * period / kBreathGridStretches;
        const double value = breathStepsValueAt(steps, (start + end) / 2);
        if (onGrid.empty() || onGrid.back().opacity != value)
            onGrid.push_back({value, 0});
        onGrid.back().ms += end - start;
    }
    return onGrid;
}

BreathCurve::BreathCurve(const std::vector<BreathStep> &steps)
    : m_steps(onBreathGrid(steps))
{
    for (const BreathStep &step : m_steps) {
        m_starts.push_back(m_period);
        m_period += std::max(0, step.ms);
    }
}

double BreathCurve::valueAt(int ms) const
{
    if (m_steps.empty())
        return 1.0;
    // Keeps the modulo below from dividing by zero.
    if (m_period <= 0)
        return m_steps.front().opacity;
    ms %= m_period;
    // The remainder keeps the sign of ms: with a period of 4000, -100 becomes 3900.
    if (ms < 0)
        ms += m_period;
    // The last stretch that starts at or before `ms`.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), ms);
    // The first start is 0 and ms is not negative, so the index cannot fall below 0. With starts
    // 0, 125 and 250, ms = 125 gives index 1.
    return m_steps[std::size_t(std::distance(m_starts.begin(), after) - 1)].opacity;
}

BreathClock *BreathClock::shared()
{
    // The pointer clears itself when the application deletes the clock, so a later call makes a
    // new one instead of returning a dangling pointer.
    static QPointer<BreathClock> clock;
    if (!clock)
        clock = new BreathClock(QCoreApplication::instance());
    return clock;
}

BreathClock::BreathClock(QObject *parent)
    : QObject(parent)
    , m_steps(new QSequentialAnimationGroup(this))
{
    m_steps->setLoopCount(-1);
    connect(m_steps, &QSequentialAnimationGroup::currentAnimationChanged, this, &BreathClock::wake);
}

BreathClock::~BreathClock()
{
    m_rebuilding = true;
    m_steps->stop();
    // Subscriptions may outlive the clock. Marked inactive, they can be activated again and then
    // ask for the shared clock, as their own pointer is null by that time.
    for (BreathSubscription *subscription : std::as_const(m_active))
        subscription->m_active = false;
}

bool BreathClock::running() const
{
    return m_stepped ? !m_moments.empty() : m_steps->state() == QAbstractAnimation::Running;
}

int BreathClock::position() const
{
    if (!running())
        return 0;
    return m_stepped ? m_steppedPosition : m_steps->currentLoopTime();
}

std::vector<int> BreathClock::wakeMoments() const { return m_moments; }

int BreathClock::activeCount() const { return int(m_active.size()); }

void BreathClock::setSteppedTime(bool stepped)
{
    if (stepped == m_stepped)
        return;
    // Read before m_stepped changes, because position() takes the phase from a different source in
    // each mode.
    const int at = position();
    m_stepped = stepped;
    if (stepped) {
        m_rebuilding = true;
        m_steps->stop();
        m_rebuilding = false;
        m_steppedPosition = at;
    } else if (!m_moments.empty()) {
        restartChain(at);
    }
}

void BreathClock::advance(qint64 ms)
{
    if (!m_stepped || !running() || ms <= 0)
        return;
    const qint64 from = m_steppedPosition;
    const qint64 to = from + ms;
    m_steppedPosition = int(to % kBreathPeriodMs);
    // Wakes as the chain of pauses would: only when a moment is passed.
    const bool passes = ms >= kBreathPeriodMs || std::any_of(m_moments.begin(), m_moments.end(), [&](int moment) {
        // The second test catches moments beyond the wrap. From 3900, 200 ms lead to 4100: moment
        // 0 counts as 4000 and is passed, moment 125 counts as 4125 and is not. A moment equal to
        // the starting phase has already been taken.
        return (moment > from && moment <= to) || (moment + kBreathPeriodMs > from && moment + kBreathPeriodMs <= to);
    });
    if (passes)
        wake();
}

void BreathClock::activate(BreathSubscription *subscription)
{
    if (!m_active.contains(subscription))
        m_active.append(subscription);
    // Rebuilding comes first so that the first subscriber starts the clock before its position is
    // read. During a wake the rebuild is only queued, but the newcomer still gets its value at
    // once.
    rebuild();
    subscription->deliver(position());
}

void BreathClock::deactivate(BreathSubscription *subscription)
{
    m_active.removeOne(subscription);
    rebuild();
}

void BreathClock::rebuild()
{
    if (m_rebuilding) {
        // Asked from inside a step: the chain is mid-update, so change it
        // once that step is over.
        QMetaObject::invokeMethod(this, &BreathClock::rebuild, Qt::QueuedConnection);
        return;
    }
    std::vector<int> moments;
    for (const BreathSubscription *subscription : std::as_const(m_active)) {
        const std::vector<int> &starts = subscription->curve().starts();
        moments.insert(moments.end(), starts.begin(), starts.end());
    }
    std::sort(moments.begin(), moments.end());
    moments.erase(std::unique(moments.begin(), moments.end()), moments.end());
    moments.erase(std::remove_if(moments.begin(), moments.end(),
                                 [](int ms) { return ms < 0 || ms >= kBreathPeriodMs; }),
                  moments.end());
    if (!moments.empty() && moments.front() != 0)
        moments.insert(moments.begin(), 0);
    // A subscriber whose curve adds no new moment leaves the running chain untouched.
    if (moments == m_moments && running() == !moments.empty())
        return;

    // The same phase on the new chain; from phase 0 after a stop.
    const int at = position();
    m_moments = moments;
    // Forgets the last step, so that a first wake at the same position is not dropped as a repeat.
    m_lastStep = -1;
    if (m_stepped)
        m_steppedPosition = moments.empty() ? 0 : at;
    else
        restartChain(moments.empty() ? -1 : at);
}

void BreathClock::restartChain(int at)
{
    // One pause a stretch between wake moments: Qt's animation clock waits
    // each out on one timer and ticks no frames in between.
    m_rebuilding = true;
    m_steps->stop();
    m_steps->clear();
    if (at >= 0) {
        for (std::size_t i = 0; i < m_moments.size(); ++i) {
            // The last pause runs to the end of the period: moments 0, 125 and 500 give pauses of
            // 125, 375 and 3500 ms, 4000 together.
            const int next = i + 1 < m_moments.size() ? m_moments[i + 1] : kBreathPeriodMs;
            m_steps->addAnimation(new QPauseAnimation(next - m_moments[i], m_steps));
        }
        m_steps->start();
        // The group starts at phase 0; the jump may pass several pauses, whose signals wake()
        // ignores while m_rebuilding is set.
        if (at > 0)
            m_steps->setCurrentTime(at);
    }
    m_rebuilding = false;
}

void BreathClock::wake()
{
    if (m_rebuilding)
        return;
    const int at = position();
    // A jump of the animation clock passes several pauses at once; the
    // subscribers take the step it lands on, once.
    if (at == m_lastStep)
        return;
    m_lastStep = at;
    m_rebuilding = true;
    // A subscriber may leave (or others join) while the others take the step.
    const QList<BreathSubscription *> active = m_active;
    for (BreathSubscription *subscription : active) {
        // A subscription destroyed during the loop has left m_active through its destructor, and
        // contains() compares addresses only, so it is skipped without being touched.
        if (m_active.contains(subscription))
            subscription->deliver(at);
    }
    m_rebuilding = false;
    Q_EMIT stepped(at);
}

BreathSubscription::BreathSubscription(std::shared_ptr<const BreathCurve> curve, std::function<void(double)> onValue,
                                       QObject *parent, BreathClock *clock)
    : QObject(parent)
    , m_curve(std::move(curve))
    , m_onValue(std::move(onValue))
    , m_clock(clock)
{
    // The curve is dereferenced here and on each delivery, so it must not be null.
    m_value = m_curve->valueAt(0);
}

BreathSubscription::~BreathSubscription()
{
    if (m_active && m_clock)
        m_clock->deactivate(this);
}

void BreathSubscription::setActive(bool active)
{
    if (active == m_active)
        return;
    if (!m_clock)
        m_clock = BreathClock::shared();
    m_active = active;
    // Makes the next delivery count as a join, so the callback runs even if the value equals the
    // one held before the subscription left.
    m_delivered = false;
    if (active)
        m_clock->activate(this);
    else
        m_clock->deactivate(this);
}

void BreathSubscription::deliver(int position)
{
    const double value = m_curve->valueAt(position);
    const bool joining = !m_delivered;
    m_delivered = true;
    if (value == m_value && !joining)
        return;
    // Stored before the callback, so value() already returns the new value inside it.
    m_value = value;
    if (m_onValue)
        m_onValue(value);
}

} // namespace korvo::ds

#include "moc_breathclock.cpp"

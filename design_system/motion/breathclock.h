#pragma once
// The one clock of everything that breathes on screen (alarm glows, the live
// dot, the recorder's pen tips). Each breathing thing draws a stepped curve
// over the same period; the clock wakes only at the moments where the curve
// of some shown subscriber takes its next step, hands every subscriber its
// value at the same instant, so their repaints land in one frame, and sleeps
// in between. It runs on Qt's animation clock as a chain of pauses, which Qt
// waits out on a single timer instead of ticking every frame.
//
// Every curve steps on one grid of moments shared by all (32 a period, 125 ms
// apart), so the steps of a glow, the live dot and the pen tips fall on the
// same wakes and cost one frame, not one each: at most eight a second
// whatever is shown.

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QSequentialAnimationGroup;

namespace korvo::ds {

// One stretch of a stepped curve: the value held and for how long.
struct BreathStep
{
    double opacity = 1.0;
    int ms = 0;
};

// The stretches of one cycle of `stepped` (phase 0 to 1 over `periodMs`), in
// order from phase 0; each millisecond takes the value at its middle, so a
// step lands on the nearer edge, and the lengths add up to `periodMs`.
[[nodiscard]] std::vector<BreathStep> sampleBreathSteps(int periodMs, const std::function<double(double)> &stepped);

// How many stretches the clock's grid cuts a period into.
inline constexpr int kBreathGridStretches = 32;

// `steps` (one period) on the clock's grid: from each grid moment on, the
// value `steps` hold at the middle of that stretch of the grid. Each step
// moves to the grid moment nearest to it (by at most half a stretch, 62 ms
// of a 4 s period); steps that land on the same moment become one, where the
// curve changes faster than the grid. The values are the curve's own, in the
// curve's order, and the period stays the same.
[[nodiscard]] std::vector<BreathStep> onBreathGrid(const std::vector<BreathStep> &steps);

// A stepped curve over one period, shared by the subscribers that draw it.
// It holds its steps on the clock's grid (onBreathGrid).
class BreathCurve
{
public:
    explicit BreathCurve(const std::vector<BreathStep> &steps);
    [[nodiscard]] const std::vector<BreathStep> &steps() const { return m_steps; }
    [[nodiscard]] int periodMs() const { return m_period; }
    // The value held at `ms` into the period (taken modulo the period).
    [[nodiscard]] double valueAt(int ms) const;
    // Where each stretch starts, 0 first.
    [[nodiscard]] const std::vector<int> &starts() const { return m_starts; }

private:
    std::vector<BreathStep> m_steps;
    std::vector<int> m_starts;
    int m_period = 0;
};

class BreathSubscription;

// Every curve the clock serves has this period: one breath in and one out.
inline constexpr int kBreathPeriodMs = 4000;

class BreathClock final : public QObject
{
    Q_OBJECT
public:
    // The clock of the program (made on first use, a child of the application).
    [[nodiscard]] static BreathClock *shared();

    explicit BreathClock(QObject *parent = nullptr);
    ~BreathClock() override;

    // Whether it runs: some subscriber is active.
    [[nodiscard]] bool running() const;
    // Milliseconds into the period; 0 while stopped. A clock that stops and
    // starts again begins at phase 0.
    [[nodiscard]] int position() const;
    // The moments (ms into the period) at which it wakes now: where a curve
    // of an active subscriber starts a stretch.
    [[nodiscard]] std::vector<int> wakeMoments() const;
    [[nodiscard]] int activeCount() const;

    // Stepped time: the clock leaves Qt's animation clock and moves only by
    // advance(), as tests move Qt's animation clock by hand
    // (testing/qml/steppedanimationdriver.h). The phase carries over.
    void setSteppedTime(bool stepped);
    [[nodiscard]] bool steppedTime() const { return m_stepped; }
    // With stepped time: moves the phase on by `ms` and hands out the step
    // it lands on. Does nothing while stopped.
    void advance(qint64 ms);

Q_SIGNALS:
    // After each wake, once every subscriber has its value.
    void stepped(int position);

private:
    friend class BreathSubscription;
    void activate(BreathSubscription *subscription);
    void deactivate(BreathSubscription *subscription);
    void rebuild();
    void restartChain(int at);
    void wake();

    QSequentialAnimationGroup *m_steps = nullptr;
    QList<BreathSubscription *> m_active;
    std::vector<int> m_moments;
    bool m_rebuilding = false;
    bool m_stepped = false;
    int m_steppedPosition = 0;
    int m_lastStep = -1;
};

// One breathing thing's place on the clock, owned by it: while active it
// receives its curve's value at every step where that value changes (and at
// once when it joins, at the clock's current phase).
class BreathSubscription final : public QObject
{
    Q_OBJECT
public:
    BreathSubscription(std::shared_ptr<const BreathCurve> curve, std::function<void(double)> onValue,
                       QObject *parent, BreathClock *clock = nullptr);
    ~BreathSubscription() override;

    // Joins the clock (at its current phase) or leaves it.
    void setActive(bool active);
    [[nodiscard]] bool active() const { return m_active; }
    // The curve's value last handed over; the curve's first value before that.
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] const BreathCurve &curve() const { return *m_curve; }

private:
    friend class BreathClock;
    void deliver(int position);

    std::shared_ptr<const BreathCurve> m_curve;
    std::function<void(double)> m_onValue;
    QPointer<BreathClock> m_clock;
    bool m_active = false;
    bool m_delivered = false; // the value since joining was handed over
    double m_value = 1.0;
};

} // namespace korvo::ds

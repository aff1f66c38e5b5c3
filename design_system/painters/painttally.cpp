/*
 * Keeps a process-wide count of paints per item address, behind an atomic switch and a mutex.
 * While the switch is off, count() leaves before it touches the lock or the map. Readers take the
 * same mutex, and switching off also clears the counts.
 */
#include "design_system/painters/painttally.h"

#include <QMutex>

#include <atomic>

namespace korvo::ds {

namespace {

std::atomic<bool> tallyOn{false};

struct Tally
{
    QMutex mutex;
    QHash<const QObject *, int> counts;
};

Tally &tally()
{
    static Tally t;
    return t;
}

} // namespace

void PaintTally::setEnabled(bool enabled)
{
    tallyOn.store(enabled, std::memory_order_relaxed);
    if (!enabled)
        reset();
}

bool PaintTally::isEnabled()
{
    return tallyOn.load(std::memory_order_relaxed);
}

void PaintTally::count(const QObject *item)
{
    if (!tallyOn.load(std::memory_order_relaxed))
        return;
    // Painted items may paint on the render thread while the GUI thread waits.
    Tally &t = tally();
    const QMutexLocker lock(&t.mutex);
    // A missing key starts at zero, so an item's first paint gives 1.
    ++t.counts[item];
}

int PaintTally::paintsOf(const QObject *item)
{
    Tally &t = tally();
    const QMutexLocker lock(&t.mutex);
    // value() returns 0 for an unknown item and adds no entry, unlike operator[].
    return t.counts.value(item);
}

QHash<const QObject *, int> PaintTally::counts()
{
    Tally &t = tally();
    const QMutexLocker lock(&t.mutex);
    return t.counts;
}

void PaintTally::reset()
{
    Tally &t = tally();
    const QMutexLocker lock(&t.mutex);
    t.counts.clear();
}

} // namespace korvo::ds

/*
 * Supplies the current time to items through the item tree, so that one object can control it for
 * a whole subtree. nowOf() finds the nearest clock through nearest() and asks its source, with the
 * system clock standing in where a clock has no source.
 */
#include "design_system/components/status/korvoclock.h"

namespace korvo::ds {

NowSource::NowSource(QObject *parent)
    : QObject(parent)
{
}

QDateTime NowSource::now() const { return QDateTime::currentDateTime(); }

FunctionNowSource::FunctionNowSource(std::function<QDateTime()> now, QObject *parent)
    : NowSource(parent)
    , m_now(std::move(now))
{
}

// An empty function falls back to the system time; calling it would throw.
QDateTime FunctionNowSource::now() const { return m_now ? m_now() : NowSource::now(); }

KorvoClock::KorvoClock(QQuickItem *parent)
    : QQuickItem(parent)
{
}

NowSource *KorvoClock::now() const { return m_now; }

void KorvoClock::setNow(NowSource *source)
{
    // Compared before the assignment, since afterwards both sides would be the same.
    const bool notify = updateShouldNotify(m_now, source);
    m_now = source;
    if (notify) {
        Q_EMIT nowChanged();
    }
}

bool KorvoClock::updateShouldNotify(const NowSource *old, const NowSource *next) { return old != next; }

KorvoClock *KorvoClock::nearest(const QQuickItem *item)
{
    // Starts at the parent, so a clock passed in finds the one above it, not itself. A null item
    // gives null.
    for (QQuickItem *p = item ? item->parentItem() : nullptr; p; p = p->parentItem()) {
        if (auto *clock = qobject_cast<KorvoClock *>(p)) {
            return clock;
        }
    }
    return nullptr;
}

std::optional<QDateTime> KorvoClock::nowOf(const QQuickItem *item)
{
    auto *clock = nearest(item);
    if (!clock) {
        return std::nullopt;
    }
    // A clock without a source reads the system clock.
    return clock->now() ? clock->now()->now() : QDateTime::currentDateTime();
}

} // namespace korvo::ds

#include "moc_korvoclock.cpp"

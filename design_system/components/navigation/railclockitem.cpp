/*
 * Shows the time as hours and minutes and renews it at each minute boundary. Completion reads the
 * clock and starts a single-shot timer, and each tick reads again and starts the next one. When
 * the window's ticker mode is off the timer stops and the last text stays.
 */
#include "design_system/components/navigation/railclockitem.h"

#include "design_system/motion/windowtickermode.h"

#include <QTimer>

namespace korvo::ds {

RailClockItem::RailClockItem(QQuickItem *parent)
    : QQuickItem(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    // A coarse timer may be off by 5 percent, up to 3 seconds in a minute.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &RailClockItem::tick);
    m_tickerMode = new WindowTickerWatch(this, [this] { tickerModeChanged(); });
}

NowSource *RailClockItem::clock() const { return m_clock; }

void RailClockItem::setClock(NowSource *clock)
{
    if (m_clock == clock) {
        return;
    }
    m_clock = clock;
    Q_EMIT clockChanged();
}

QString RailClockItem::text() const { return m_shown.isValid() ? format(m_shown) : QString(); }

QDateTime RailClockItem::shown() const { return m_shown; }

QTimer *RailClockItem::timer() const { return m_timer; }

QString RailClockItem::format(const QDateTime &time) { return time.time().toString(QStringLiteral("HH:mm")); }

qint64 RailClockItem::msecsToNextMinute(const QDateTime &shown)
{
    const QTime t = shown.time();
    // Drops the seconds and adds a minute: 09:04:30 leads to 09:05:00, so 30000 ms. Adding to the
    // full date and time also carries over midnight.
    const QDateTime next = QDateTime(shown.date(), QTime(t.hour(), t.minute()), shown.timeSpec()).addSecs(60);
    return std::max<qint64>(0, shown.msecsTo(next));
}

void RailClockItem::componentComplete()
{
    QQuickItem::componentComplete();
    m_shown = read();
    Q_EMIT textChanged();
    scheduleNextMinute();
}

QDateTime RailClockItem::read() const
{
    // An explicitly set clock wins, then the one KorvoClock finds for this item, then the system
    // time.
    if (m_clock) {
        return m_clock->now();
    }
    return KorvoClock::nowOf(this).value_or(QDateTime::currentDateTime());
}

void RailClockItem::tick()
{
    m_shown = read();
    Q_EMIT textChanged();
    scheduleNextMinute();
}

void RailClockItem::scheduleNextMinute()
{
    if (!m_tickerMode->enabled()) {
        m_timer->stop();
        return;
    }
    // The delay is worked out from the time just read, so lateness in one tick does not add up
    // over later ones.
    m_timer->start(static_cast<int>(msecsToNextMinute(m_shown)));
}

void RailClockItem::tickerModeChanged()
{
    // While QML is still creating the item, a mode change is ignored; componentComplete does the
    // first read and checks the mode itself.
    if (!isComponentComplete()) {
        return;
    }
    if (m_tickerMode->enabled()) {
        // Shown again: the current time at once, not at the next minute.
        tick();
    } else {
        m_timer->stop();
    }
}

} // namespace korvo::ds

#include "moc_railclockitem.cpp"

#pragma once

#include "design_system/components/status/korvoclock.h"

#include <QDateTime>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QTimer;

namespace korvo::ds {

class WindowTickerWatch;

// The time at the foot of the expanded rail. It reads the clock once when
// created and then once at every minute boundary (one one-shot timer armed
// for the exact time left), never every second; no timer runs while its
// window cannot be seen, and it reads the clock again when the window shows.
// RailClock.qml draws it.
class RailClockItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The time source; without one, the nearest KorvoClock, else the system clock.
    Q_PROPERTY(korvo::ds::NowSource *clock READ clock WRITE setClock NOTIFY clockChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
public:
    explicit RailClockItem(QQuickItem *parent = nullptr);

    [[nodiscard]] NowSource *clock() const;
    void setClock(NowSource *clock);
    [[nodiscard]] QString text() const;
    [[nodiscard]] QDateTime shown() const;
    // The pending one-shot timer (inactive before the item is complete and
    // while its window cannot be seen).
    [[nodiscard]] QTimer *timer() const;

    // Two-digit hour and minute of a 24-hour clock: "09:05".
    [[nodiscard]] static QString format(const QDateTime &time);
    // Milliseconds from `shown` to the start of its next minute.
    [[nodiscard]] static qint64 msecsToNextMinute(const QDateTime &shown);

Q_SIGNALS:
    void clockChanged();
    void textChanged();

protected:
    void componentComplete() override;

private:
    [[nodiscard]] QDateTime read() const;
    void tick();
    void scheduleNextMinute();
    void tickerModeChanged();

    QPointer<NowSource> m_clock;
    QDateTime m_shown;
    QTimer *m_timer = nullptr;
    WindowTickerWatch *m_tickerMode = nullptr;
};

} // namespace korvo::ds

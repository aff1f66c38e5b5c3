#pragma once
// Gives back the memory that closed screens leave behind. Each routed page
// holds a ScreenTeardown, which tells its engine's ScreenMemoryTrim when the
// page goes or is hidden (a hidden page's screen leaves the window, and its
// scene-graph nodes with it) and while it moves. Once no page has closed or moved for a few
// seconds, the trim runs once: it collects the JavaScript garbage, drops the
// component types no live object uses and the shared card pictures no item
// shows, and hands the heap's free pages back to the system. glibc keeps freed memory for reuse, so without the last
// step the resident size grows with each screen visited and stays.

#include "core/kernel/clockprovider.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace korvo::routing {

class ScreenMemoryTrim : public QObject {
    Q_OBJECT
public:
    // How long the screens stay still after the last close before the trim.
    static constexpr qint64 quietMs = 3000;

    // The trim of `engine`, made on first use and owned by the engine.
    [[nodiscard]] static ScreenMemoryTrim *of(QQmlEngine *engine);

    // A screen was torn down or hidden: the trim waits for quiet again.
    void screenClosed();
    // A screen moves (its enter or leave animation) until motionEnded().
    void motionStarted();
    void motionEnded();

    [[nodiscard]] int trims() const { return m_trims; }
    [[nodiscard]] bool pending() const { return m_pending; }

Q_SIGNALS:
    void trimmed();

private:
    explicit ScreenMemoryTrim(QQmlEngine *engine);
    void arm();
    void fire();

    QQmlEngine *m_engine;
    TimeServices m_time; // outlives the timer made from it
    TimerHandle m_timer;
    int m_moving = 0;
    bool m_pending = false;
    int m_trims = 0;
};

// Inside a routed page: reports the page's teardown, its hiding when `shown`
// turns false, and its motion while `moving` holds, to the trim of the engine
// that made it.
class ScreenTeardown : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool moving READ moving WRITE setMoving NOTIFY movingChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
public:
    explicit ScreenTeardown(QObject *parent = nullptr);
    ~ScreenTeardown() override;

    [[nodiscard]] bool moving() const { return m_moving; }
    void setMoving(bool moving);
    [[nodiscard]] bool shown() const { return m_shown; }
    void setShown(bool shown);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void movingChanged();
    void shownChanged();

private:
    QPointer<ScreenMemoryTrim> m_trim;
    bool m_moving = false;
    bool m_shown = true;
    bool m_reported = false; // motion reported to m_trim
};

} // namespace korvo::routing

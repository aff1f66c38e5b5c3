/*
 * Feeds page closes and page motion into one delayed trim per engine. A ScreenTeardown looks up
 * its engine's ScreenMemoryTrim once QML has completed it, then reports to it from its setters and
 * its destructor. A close sets the pending flag and arms the timer. If pages still move when the
 * timer fires, the flag stays set and the last motionEnded() arms it again.
 */
#include "screenmemorytrim.h"

#include "design_system/painters/picturebuffers.h"
#include "design_system/painters/sharedimages.h"
#include "ui/viewmodel/containerscope.h"

#include <QQmlEngine>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace korvo::routing {

ScreenMemoryTrim::ScreenMemoryTrim(QQmlEngine *engine)
    : QObject(engine)
    , m_engine(engine)
{
}

ScreenMemoryTrim *ScreenMemoryTrim::of(QQmlEngine *engine)
{
    if (!engine)
        return nullptr;
    // The constructor makes the trim a direct child of the engine, so this search finds the one
    // made earlier.
    if (auto *trim = engine->findChild<ScreenMemoryTrim *>(QString(), Qt::FindDirectChildrenOnly))
        return trim;
    return new ScreenMemoryTrim(engine);
}

void ScreenMemoryTrim::screenClosed()
{
    m_pending = true;
    arm();
}

void ScreenMemoryTrim::motionStarted()
{
    ++m_moving;
}

void ScreenMemoryTrim::motionEnded()
{
    if (m_moving > 0)
        --m_moving;
    // A trim held back by the motion waits for quiet again from here.
    if (m_moving == 0 && m_pending)
        arm();
}

void ScreenMemoryTrim::arm()
{
    // The engine's clock now: tests attach their own container to it.
    TimeServices time = timeServicesOf(m_engine);
    m_timer = time.timers->singleShot(quietMs, [this] { fire(); });
    // Replaced only after m_timer, so the old handle goes while the services it came from are
    // still held.
    m_time = std::move(time);
}

void ScreenMemoryTrim::fire()
{
    if (!m_pending || m_moving > 0)
        return;
    m_pending = false;
    // Collect first: dead objects not yet collected could still keep their component types in use.
    m_engine->collectGarbage();
    m_engine->trimComponentCache();
    // The shared pictures of the cards that went with the closed screens,
    // then the spare picture buffers their repaints left.
    ds::SharedImages::dropUnusedEverywhere();
    ds::PictureBuffers::shared().releaseSpares();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    ++m_trims;
    Q_EMIT trimmed();
}

ScreenTeardown::ScreenTeardown(QObject *parent)
    : QObject(parent)
{
}

ScreenTeardown::~ScreenTeardown()
{
    if (!m_trim)
        return;
    // Without this, a page destroyed in mid-motion would leave m_moving above zero and hold back
    // later trims.
    if (m_reported)
        m_trim->motionEnded();
    m_trim->screenClosed();
}

void ScreenTeardown::componentComplete()
{
    m_trim = ScreenMemoryTrim::of(qmlEngine(this));
    // QML may set `moving` before completion, while m_trim is still null; that motion is reported
    // here.
    if (m_trim && m_moving && !m_reported) {
        m_reported = true;
        m_trim->motionStarted();
    }
}

void ScreenTeardown::setMoving(bool moving)
{
    if (m_moving == moving)
        return;
    m_moving = moving;
    if (m_trim && moving != m_reported) {
        m_reported = moving;
        if (moving)
            m_trim->motionStarted();
        else
            m_trim->motionEnded();
    }
    Q_EMIT movingChanged();
}

void ScreenTeardown::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    if (m_trim && !shown)
        m_trim->screenClosed();
    Q_EMIT shownChanged();
}

} // namespace korvo::routing

#include "moc_screenmemorytrim.cpp"

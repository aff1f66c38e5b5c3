#include "design_system/components/status/connectionindicatoritem.h"

#include "design_system/painters/painttally.h"

#include "design_system/components/status/connectionmark.h"
#include "design_system/motion/ambientloop.h"
#include "design_system/tokens/fernlomotion.h"

#include <QAccessible>
#include <QPainter>
#include <QPauseAnimation>
#include <QSequentialAnimationGroup>

namespace korvo::ds {

ConnectionIndicatorItem::ConnectionIndicatorItem(QQuickItem *parent)
    : ImagePaintedItem(parent)
    , m_loop(new AmbientLoop(this, AmbientPriority::ConnectionLumo))
{
    setImplicitSize(m_side, m_side);
    setAntialiasing(true);
    connect(m_loop, &AmbientLoop::runningChanged, this, &ConnectionIndicatorItem::syncController);
}

ConnectionIndicatorItem::~ConnectionIndicatorItem()
{
    // The loop releases its handle with it; stop first so no tick repaints.
    if (m_breath) {
        m_breath->stop();
    }
}

ConnectionStatus ConnectionIndicatorItem::status() const { return m_status; }

void ConnectionIndicatorItem::setStatus(ConnectionStatus status)
{
    if (m_status == status) {
        return;
    }
    m_status = status;
    Q_EMIT statusChanged();
    if (isComponentComplete()) {
        m_loop->setCondition(status == ConnectionStatus::Live);
    }
    update();
}

FernloColors ConnectionIndicatorItem::colors() const { return m_colors; }

void ConnectionIndicatorItem::setColors(const FernloColors &colors)
{
    if (m_colors == colors) {
        return;
    }
    m_colors = colors;
    Q_EMIT colorsChanged();
    update();
}

double ConnectionIndicatorItem::side() const { return m_side; }

void ConnectionIndicatorItem::setSide(double side)
{
    if (qFuzzyCompare(m_side, side)) {
        return;
    }
    m_side = side;
    setImplicitSize(side, side);
    Q_EMIT sideChanged();
    update();
}

QString ConnectionIndicatorItem::label() const { return connectionStatusLabel(m_status); }

int ConnectionIndicatorItem::accessibleRole() const { return QAccessible::StaticText; }

bool ConnectionIndicatorItem::breathing() const { return m_breath && m_breath->state() == QAbstractAnimation::Running; }

double ConnectionIndicatorItem::markOpacity() const { return m_markOpacity; }

AmbientLoop *ConnectionIndicatorItem::ambientLoop() const { return m_loop; }

void ConnectionIndicatorItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    const double side = std::min({m_side, width(), height()});
    paintConnectionMark(*painter, connectionMarkGeometry(m_status, m_colors, side), m_markOpacity);
}

void ConnectionIndicatorItem::componentComplete()
{
    ImagePaintedItem::componentComplete();
    m_loop->refresh();
    m_loop->setCondition(m_status == ConnectionStatus::Live);
}

void ConnectionIndicatorItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    ImagePaintedItem::itemChange(change, value);
    if ((change == ItemSceneChange || change == ItemParentHasChanged) && isComponentComplete()) {
        m_loop->refresh();
    }
}

void ConnectionIndicatorItem::syncController()
{
    const bool wasBreathing = breathing();
    if (m_loop->running() && m_status == ConnectionStatus::Live) {
        if (!m_breath) {
            // One period is up and back down: two breaths of the motion set.
            m_breath = new QSequentialAnimationGroup(this);
            for (const BreathStep &step : breathSteps(2 * FernloMotion::standard().breath)) {
                m_breath->addAnimation(new QPauseAnimation(step.ms, m_breath));
                m_breathOpacities.push_back(step.opacity);
            }
            m_breath->setLoopCount(-1);
            connect(m_breath, &QSequentialAnimationGroup::currentAnimationChanged, this, [this](QAbstractAnimation *step) {
                const int index = m_breath->indexOfAnimation(step);
                if (index >= 0) {
                    setMarkOpacity(m_breathOpacities[std::size_t(index)]);
                }
            });
        }
        if (m_breath->state() == QAbstractAnimation::Paused) {
            m_breath->resume();
        } else if (m_breath->state() == QAbstractAnimation::Stopped) {
            m_breath->start();
            setMarkOpacity(m_breathOpacities.front());
        }
    } else {
        if (m_breath && m_breath->state() == QAbstractAnimation::Running) {
            m_breath->pause();
        }
        setMarkOpacity(1.0);
    }
    if (wasBreathing != breathing()) {
        Q_EMIT breathingChanged();
    }
}

void ConnectionIndicatorItem::setMarkOpacity(double opacity)
{
    // Only the breathing dot fades; everything else shows at full opacity.
    if (!breathing()) {
        opacity = 1.0;
    }
    if (qFuzzyCompare(m_markOpacity, opacity)) {
        return;
    }
    m_markOpacity = opacity;
    Q_EMIT markOpacityChanged();
    update();
}

} // namespace korvo::ds

#include "moc_connectionindicatoritem.cpp"

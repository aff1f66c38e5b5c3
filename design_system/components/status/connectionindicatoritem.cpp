/*
 * Paints the connection mark and drives its breathing. Status feeds the ambient loop's condition;
 * when the loop's running state changes, syncController joins or leaves the breath clock, whose
 * steps come back through setMarkOpacity and trigger repaints. Breathing therefore needs both a
 * running loop and the Live status. The loop is first given its condition in componentComplete, so
 * earlier property changes only store values.
 */
#include "design_system/components/status/connectionindicatoritem.h"

#include "design_system/painters/painttally.h"

#include "design_system/components/status/connectionmark.h"
#include "design_system/motion/ambientloop.h"
#include "design_system/motion/breathclock.h"
#include "design_system/tokens/fernlomotion.h"

#include <QAccessible>
#include <QPainter>

namespace korvo::ds {

namespace {

// One period is up and back down: two breaths of the motion set.
std::shared_ptr<const BreathCurve> connectionBreathCurve()
{
    // Built on first use and shared by all indicators, so the steps are sampled once.
    static const auto curve = std::make_shared<const BreathCurve>(breathSteps(2 * FernloMotion::standard().breath));
    return curve;
}

} // namespace

ConnectionIndicatorItem::ConnectionIndicatorItem(QQuickItem *parent)
    : ImagePaintedItem(parent)
    , m_loop(new AmbientLoop(this, AmbientPriority::ConnectionLumo))
    , m_breath(new BreathSubscription(connectionBreathCurve(), [this](double opacity) { setMarkOpacity(opacity); }, this))
{
    setImplicitSize(m_side, m_side);
    setAntialiasing(true);
    connect(m_loop, &AmbientLoop::runningChanged, this, &ConnectionIndicatorItem::syncController);
}

ConnectionIndicatorItem::~ConnectionIndicatorItem()
{
    // The loop releases its handle with it; leave the clock first so no step repaints.
    m_breath->setActive(false);
}

ConnectionStatus ConnectionIndicatorItem::status() const { return m_status; }

void ConnectionIndicatorItem::setStatus(ConnectionStatus status)
{
    if (m_status == status) {
        return;
    }
    m_status = status;
    Q_EMIT statusChanged();
    // Until the item is complete only the status is stored; componentComplete then passes on
    // whichever was set last.
    if (isComponentComplete()) {
        m_loop->setCondition(status == ConnectionStatus::Live);
    }
    // Kind and colour depend on the status, so a repaint is due even when the breathing does not
    // change.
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

bool ConnectionIndicatorItem::breathing() const { return m_breath->active(); }

double ConnectionIndicatorItem::markOpacity() const { return m_markOpacity; }

AmbientLoop *ConnectionIndicatorItem::ambientLoop() const { return m_loop; }

void ConnectionIndicatorItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    // The mark stays square and inside the item: side 8 in an item 6 wide and 10 high is drawn at
    // 6.
    const double side = std::min({m_side, width(), height()});
    paintConnectionMark(*painter, connectionMarkGeometry(m_status, m_colors, side), m_markOpacity);
}

void ConnectionIndicatorItem::componentComplete()
{
    ImagePaintedItem::componentComplete();
    // Refresh comes before the condition, so the loop has looked at its item again by the time it
    // may be asked to run.
    m_loop->refresh();
    m_loop->setCondition(m_status == ConnectionStatus::Live);
}

void ConnectionIndicatorItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    ImagePaintedItem::itemChange(change, value);
    // A new window or parent calls for a fresh look by the loop; before completion this is left to
    // componentComplete.
    if ((change == ItemSceneChange || change == ItemParentHasChanged) && isComponentComplete()) {
        m_loop->refresh();
    }
}

void ConnectionIndicatorItem::syncController()
{
    // Read before setActive changes it, so that breathingChanged is emitted only on a real change.
    const bool wasBreathing = breathing();
    // Joining hands the dot the clock's current step at once.
    m_breath->setActive(m_loop->running() && m_status == ConnectionStatus::Live);
    // Once off the clock no further step arrives to correct the opacity, so a dot stopped
    // mid-breath at 0.85 would stay dimmed without this.
    if (!breathing()) {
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
    // A repeated opacity causes neither a signal nor a repaint.
    if (qFuzzyCompare(m_markOpacity, opacity)) {
        return;
    }
    m_markOpacity = opacity;
    Q_EMIT markOpacityChanged();
    update();
}

} // namespace korvo::ds

#include "moc_connectionindicatoritem.cpp"

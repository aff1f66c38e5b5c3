/*
 * Flashes a fading border over a wrapped content item when its trigger turns on. setTrigger()
 * starts an animation from 0 to 1, each of its steps repaints an overlay, and the overlay asks
 * currentBorder() for the stroke that igniteFlashBorder() works out from that progress. The
 * animation's running state is the single source for whether there is anything to draw. Content
 * and overlay are both kept at the size of the item, and the item takes its implicit size from the
 * content.
 */
#include "design_system/components/status/igniteflash.h"

#include "design_system/motion/korvomotionsettings.h"
#include "design_system/painters/imagepainteditem.h"

#include <QPainter>
#include <QVariantAnimation>

namespace korvo::ds {

std::optional<IgniteFlashBorder> igniteFlashBorder(QSizeF size, double borderRadius, const QColor &critical, double t)
{
    const double alpha = 1.0 - t;
    // Written as a negated test so that a progress that is not a number also yields no border. At
    // t = 1 alpha is 0 and the border is gone.
    if (!(alpha > 0) || size.isEmpty()) {
        return std::nullopt;
    }
    IgniteFlashBorder border;
    border.width = kIgniteFlashBorderWidth;
    const double half = border.width / 2;
    // The stroke lies inside the box, its outer edge following borderRadius.
    border.rect = QRectF(QPointF(0, 0), size).adjusted(half, half, -half, -half);
    // The rectangle is the centre line of the stroke, so the radius shrinks by half the width too.
    // A 100 by 40 box with radius 8 gives a 98 by 38 rectangle at (1, 1) with radius 7; a radius
    // below 1 becomes 0.
    border.radius = std::max(0.0, borderRadius - half);
    border.color = critical;
    // The fade replaces the alpha of the given colour instead of scaling it: at t = 0.25 it is
    // 0.75 whatever the colour had.
    border.color.setAlphaF(static_cast<float>(std::min(alpha, 1.0)));
    return border;
}

// Draws the flash over the content; takes no input.
class IgniteFlashOverlay final : public korvo::ds::ImagePaintedItem {
public:
    explicit IgniteFlashOverlay(IgniteFlashItem *flash)
        : ImagePaintedItem(flash)
        , m_flash(flash)
    {
        setAcceptedMouseButtons(Qt::NoButton);
        setAcceptHoverEvents(false);
        setAntialiasing(true);
        // Shown only while a flash runs: a hidden overlay costs a frame nothing.
        setVisible(false);
    }

    void paint(QPainter *painter) override
    {
        // Asked for afresh on each paint, so changes of colour, radius or size during a flash show
        // up in the next repaint.
        const auto border = m_flash->currentBorder();
        if (!border) {
            return;
        }
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(border->color, border->width));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(border->rect, border->radius, border->radius);
    }

private:
    IgniteFlashItem *m_flash;
};

IgniteFlashItem::IgniteFlashItem(QQuickItem *parent)
    : QQuickItem(parent)
    , m_overlay(new IgniteFlashOverlay(this))
{
}

IgniteFlashItem::~IgniteFlashItem()
{
    // The animation is a child object that would otherwise live on until the base destructor;
    // stopping it here ends it while the members its slots use still exist.
    if (m_flash) {
        m_flash->stop();
    }
}

bool IgniteFlashItem::trigger() const { return m_trigger; }

void IgniteFlashItem::setTrigger(bool trigger)
{
    if (m_trigger == trigger) {
        return;
    }
    const bool rising = trigger && !m_trigger;
    m_trigger = trigger;
    Q_EMIT triggerChanged();
    // The value at creation never flashes; only a later rising edge does.
    if (rising && isComponentComplete()) {
        // Looked up at each rising edge, so no connection is needed to follow a change of
        // settings.
        auto *settings = KorvoMotionSettings::of(this);
        const bool disabled = settings && settings->disableAnimations();
        // Both the current and the last laid-out look must allow a flash. If plain turns off and
        // the trigger turns on before the next polish, m_plainAtLastBuild is still true and
        // nothing flashes; turning plain on blocks at once.
        if (!disabled && !m_plain && !m_plainAtLastBuild) {
            startFlash();
        }
    }
}

double IgniteFlashItem::borderRadius() const { return m_borderRadius; }

void IgniteFlashItem::setBorderRadius(double radius)
{
    if (qFuzzyCompare(m_borderRadius, radius)) {
        return;
    }
    m_borderRadius = radius;
    Q_EMIT borderRadiusChanged();
    m_overlay->update();
}

QColor IgniteFlashItem::color() const { return m_color; }

void IgniteFlashItem::setColor(const QColor &color)
{
    if (m_color == color) {
        return;
    }
    m_color = color;
    Q_EMIT colorChanged();
    m_overlay->update();
}

bool IgniteFlashItem::plain() const { return m_plain; }

void IgniteFlashItem::setPlain(bool plain)
{
    if (m_plain == plain) {
        return;
    }
    m_plain = plain;
    Q_EMIT plainChanged();
    // Leaves m_plainAtLastBuild as it is until updatePolish() runs, which is what lets
    // setTrigger() see a change of look within the same frame.
    polish();
}

int IgniteFlashItem::duration() const { return m_duration; }

void IgniteFlashItem::setDuration(int ms)
{
    if (m_duration == ms) {
        return;
    }
    // Read only in startFlash(), so a flash that is already running keeps its old length.
    m_duration = ms;
    Q_EMIT durationChanged();
}

QQuickItem *IgniteFlashItem::content() const { return m_content; }

void IgniteFlashItem::setContent(QQuickItem *content)
{
    if (m_content == content) {
        return;
    }
    if (m_content) {
        disconnect(m_content, nullptr, this, nullptr);
    }
    m_content = content;
    if (content) {
        content->setParentItem(this);
        // Needs both items to be siblings, hence the reparenting first; it keeps the border above
        // the content.
        m_overlay->stackAfter(content);
        connect(content, &QQuickItem::implicitWidthChanged, this, &IgniteFlashItem::followContentSize);
        connect(content, &QQuickItem::implicitHeightChanged, this, &IgniteFlashItem::followContentSize);
    }
    followContentSize();
    layoutChildren();
    Q_EMIT contentChanged();
}

// The animation object is kept after it finishes, so a non-null pointer alone does not mean a
// flash is running.
bool IgniteFlashItem::flashing() const { return m_flash && m_flash->state() == QAbstractAnimation::Running; }

std::optional<IgniteFlashBorder> IgniteFlashItem::currentBorder() const
{
    if (!flashing()) {
        return std::nullopt;
    }
    return igniteFlashBorder(size(), m_borderRadius, m_color, m_flash->currentValue().toDouble());
}

void IgniteFlashItem::componentComplete()
{
    QQuickItem::componentComplete();
    // Records the initial look right away, so a trigger that comes before the first polish is
    // judged by it.
    m_plainAtLastBuild = m_plain;
    layoutChildren();
}

void IgniteFlashItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    layoutChildren();
}

void IgniteFlashItem::updatePolish()
{
    // The plain look as of the last frame this item was laid out in.
    m_plainAtLastBuild = m_plain;
}

void IgniteFlashItem::startFlash()
{
    // A new edge during a flash starts over from full alpha.
    delete m_flash;
    // Deleting the previous animation took its connections with it, so the old run cannot hide the
    // overlay in the middle of the new one.
    m_flash = new QVariantAnimation(this);
    m_flash->setStartValue(0.0);
    m_flash->setEndValue(1.0);
    m_flash->setDuration(m_duration);
    m_flash->setEasingCurve(QEasingCurve::Linear);
    connect(m_flash, &QVariantAnimation::valueChanged, m_overlay, [this] { m_overlay->update(); });
    connect(m_flash, &QAbstractAnimation::finished, this, [this] {
        m_overlay->setVisible(false);
        Q_EMIT flashingChanged();
    });
    // Started before the overlay is shown, because currentBorder() returns nothing until the
    // animation is running.
    m_flash->start();
    m_overlay->setVisible(true);
    m_overlay->update();
    Q_EMIT flashingChanged();
}

void IgniteFlashItem::layoutChildren()
{
    const QSizeF box = size();
    if (m_content) {
        m_content->setPosition(QPointF(0, 0));
        m_content->setSize(box);
    }
    m_overlay->setPosition(QPointF(0, 0));
    m_overlay->setSize(box);
}

void IgniteFlashItem::followContentSize()
{
    if (m_content) {
        // Uses the implicit size of the content, not its actual size, which layoutChildren() sets
        // from this item; following the actual size would feed the item's own size back into it.
        setImplicitSize(m_content->implicitWidth(), m_content->implicitHeight());
    } else {
        setImplicitSize(0, 0);
    }
}

} // namespace korvo::ds

#include "moc_igniteflash.cpp"

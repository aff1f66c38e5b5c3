/*
 * Finds the nearest Flickable above an item, works out the content position that brings the item's
 * top to the viewport's top, and moves contentY there. The move is animated, or made at once when
 * motion is disabled. The animation is a named child of the Flickable, which is how a later call
 * finds and stops it.
 */
#include "features/oncall/ui/oncallscroll.h"

#include "design_system/motion/korvomotionsettings.h"

#include <QPropertyAnimation>
#include <QQuickItem>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo::teamui {

namespace {

QQuickItem *nearestFlickable(QQuickItem *item)
{
    for (QQuickItem *p = item ? item->parentItem() : nullptr; p; p = p->parentItem()) {
        if (p->inherits("QQuickFlickable"))
            return p;
    }
    return nullptr;
}

} // namespace

double scrollTargetFor(double itemTop, double originY, double contentHeight, double viewHeight)
{
    // The furthest position that still fills the view. With originY 0, content 1000 and view 600
    // it is 400, so an item at 700 scrolls to 400 and one at 250 to 250. Content shorter than the
    // view stays at originY.
    const double last = originY + std::max(0.0, contentHeight - viewHeight);
    return std::max(originY, std::min(itemTop, last));
}

QEasingCurve scrollIntoViewCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

bool scrollIntoView(QQuickItem *item)
{
    QQuickItem *flickable = nearestFlickable(item);
    auto *content = flickable ? flickable->property("contentItem").value<QQuickItem *>() : nullptr;
    if (!content)
        return false;
    // Measured against the content item, so the result does not depend on how far the view is
    // already scrolled.
    const double top = item->mapToItem(content, QPointF(0, 0)).y();
    const double target = scrollTargetFor(top, flickable->property("originY").toDouble(),
                                          flickable->property("contentHeight").toDouble(), flickable->height());
    // One scroll at a time: a newer jump takes over from where this one is.
    for (auto *running : flickable->findChildren<QPropertyAnimation *>(u"oncall-scroll"_s, Qt::FindDirectChildrenOnly))
        running->stop();
    const ds::KorvoMotionSettings *motion = ds::KorvoMotionSettings::of(item);
    if (motion && motion->disableAnimations()) {
        flickable->setProperty("contentY", target);
        return true;
    }
    // No start value is set, so the scroll begins at the current contentY, even halfway through a
    // stopped one.
    auto *animation = new QPropertyAnimation(flickable, "contentY", flickable);
    animation->setObjectName(u"oncall-scroll"_s);
    animation->setDuration(kScrollIntoViewMs);
    animation->setEasingCurve(scrollIntoViewCurve());
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return true;
}

} // namespace korvo::teamui

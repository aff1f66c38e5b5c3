/*
 * Turns a scroll view's position and extents into two edge flags and a fade length for drawing its
 * edge mask. A change in a watched property of the flickable leads to readFlickable(), which
 * rereads the metrics of the current axis and passes them through update() to scrollEdgesFor().
 * Signals go out only when a flag or the fraction really differs, so a plain scroll step costs a
 * read and a comparison.
 */
#include "design_system/components/status/scrollaffordancestate.h"

#include <QMetaProperty>

#include <algorithm>
#include <cmath>

namespace korvo::ds {

namespace {
constexpr double kEdgeTolerance = 0.5;
constexpr double kFadeLength = 16;

// A property the object lacks yields an invalid variant, which reads as 0.
double number(const QObject *object, const char *name) { return object->property(name).toDouble(); }
} // namespace

ScrollEdges scrollEdgesFor(const ScrollMetrics &metrics)
{
    // Overscroll makes one difference negative; clamping it to 0 keeps that edge opaque. With a
    // range of 0 to 556, position 0.4 is within the tolerance and sets only moreAfter.
    const double before = std::max(0.0, metrics.pixels - metrics.minScrollExtent);
    const double after = std::max(0.0, metrics.maxScrollExtent - metrics.pixels);
    return {before > kEdgeTolerance, after > kEdgeTolerance};
}

double scrollFadeFraction(double length)
{
    // Written as a negation so that NaN is caught along with zero and negative lengths.
    if (!(length > 0)) {
        return 0;
    }
    // The cap keeps f at or below 1 - f, so the stops stay in order: 300 px gives about 0.053,
    // while 20 px would give 0.8 and is cut to 0.5.
    return std::clamp(kFadeLength / length, 0.0, 0.5);
}

std::array<FadeStop, 4> scrollFadeStops(double length, ScrollEdges edges)
{
    const double f = scrollFadeFraction(length);
    return {{{0, edges.moreBefore ? 0.0 : 1.0}, {f, 1}, {1 - f, 1}, {1, edges.moreAfter ? 0.0 : 1.0}}};
}

ScrollAffordanceState::ScrollAffordanceState(QObject *parent)
    : QObject(parent)
{
}

QQuickItem *ScrollAffordanceState::flickable() const { return m_flickable; }

void ScrollAffordanceState::setFlickable(QQuickItem *flickable)
{
    if (m_flickable == flickable) {
        return;
    }
    // Drop the old connections first, or the previous flickable would go on triggering reads.
    for (const auto &connection : std::as_const(m_connections)) {
        disconnect(connection);
    }
    m_connections.clear();
    m_flickable = flickable;
    if (flickable) {
        // Only the scroll view's own metrics: nested scrollables have their own.
        static const char *const watched[] = {"contentX", "contentY", "contentWidth", "contentHeight",
                                              "originX", "originY", "leftMargin", "rightMargin",
                                              "topMargin", "bottomMargin", "width", "height"};
        const QMetaObject *meta = flickable->metaObject();
        // The lookup is by name and finds the method only while readFlickable() is declared as a
        // slot without parameters.
        const QMetaMethod reader = metaObject()->method(metaObject()->indexOfSlot("readFlickable()"));
        for (const char *name : watched) {
            const QMetaProperty property = meta->property(meta->indexOfProperty(name));
            if (property.isValid() && property.hasNotifySignal()) {
                m_connections.append(connect(flickable, property.notifySignal(), this, reader));
            }
        }
    }
    Q_EMIT flickableChanged();
    readFlickable();
}

Qt::Orientation ScrollAffordanceState::axis() const { return m_axis; }

void ScrollAffordanceState::setAxis(Qt::Orientation axis)
{
    if (m_axis == axis) {
        return;
    }
    m_axis = axis;
    Q_EMIT axisChanged();
    readFlickable();
}

bool ScrollAffordanceState::moreBefore() const { return m_edges.moreBefore; }
bool ScrollAffordanceState::moreAfter() const { return m_edges.moreAfter; }
bool ScrollAffordanceState::masked() const { return m_edges.moreBefore || m_edges.moreAfter; }
double ScrollAffordanceState::fadeFraction() const { return m_fadeFraction; }
double ScrollAffordanceState::startAlpha() const { return m_edges.moreBefore ? 0.0 : 1.0; }
double ScrollAffordanceState::endAlpha() const { return m_edges.moreAfter ? 0.0 : 1.0; }

void ScrollAffordanceState::update(const ScrollMetrics &metrics)
{
    // readFlickable() fills in m_axis itself, so this filter matters for reports from other
    // callers.
    if (metrics.axis != m_axis) {
        return;
    }
    const ScrollEdges edges = scrollEdgesFor(metrics);
    if (edges != m_edges) {
        m_edges = edges;
        Q_EMIT edgesChanged();
    }
}

void ScrollAffordanceState::readFlickable()
{
    if (!m_flickable) {
        return;
    }
    const bool horizontal = m_axis == Qt::Horizontal;
    const QQuickItem *f = m_flickable;
    const double viewport = horizontal ? f->width() : f->height();
    const double content = number(f, horizontal ? "contentWidth" : "contentHeight");
    const double origin = number(f, horizontal ? "originX" : "originY");
    const double leading = number(f, horizontal ? "leftMargin" : "topMargin");
    const double trailing = number(f, horizontal ? "rightMargin" : "bottomMargin");
    ScrollMetrics metrics;
    metrics.axis = m_axis;
    metrics.pixels = number(f, horizontal ? "contentX" : "contentY");
    metrics.minScrollExtent = origin - leading;
    // 856 px of content in a 300 px viewport, with origin and margins 0, ends at 556. Content
    // shorter than the viewport would end before the start, so the range collapses to the minimum.
    metrics.maxScrollExtent = std::max(metrics.minScrollExtent, origin + content + trailing - viewport);
    update(metrics);
    const double fraction = scrollFadeFraction(viewport);
    if (fraction != m_fadeFraction) {
        m_fadeFraction = fraction;
        Q_EMIT fadeChanged();
    }
}

} // namespace korvo::ds

#include "moc_scrollaffordancestate.cpp"

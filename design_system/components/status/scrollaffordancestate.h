#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QVector>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace korvo::ds {

// Where a scroll view stands along its axis.
struct ScrollMetrics
{
    Qt::Orientation axis = Qt::Horizontal;
    double pixels = 0;
    double minScrollExtent = 0;
    double maxScrollExtent = 0;
};

// Whether there is content to scroll to before the start and beyond the end
// (half a pixel of tolerance).
struct ScrollEdges
{
    bool moreBefore = false;
    bool moreAfter = false;
    friend bool operator==(const ScrollEdges &, const ScrollEdges &) = default;
};

[[nodiscard]] ScrollEdges scrollEdgesFor(const ScrollMetrics &metrics);
// The share of the mask's length that fades: 16 px of `length`, 0..0.5.
[[nodiscard]] double scrollFadeFraction(double length);

struct FadeStop
{
    double position = 0;
    double alpha = 1;
};
// The mask along the axis: stops 0, f, 1 - f, 1; transparent at an edge with
// more content beyond it.
[[nodiscard]] std::array<FadeStop, 4> scrollFadeStops(double length, ScrollEdges edges);

// Follows one Flickable (the child scroll view, not scrollables nested in it)
// and says which of its edges should fade. The flags change only when an edge
// flips, not on every scroll step. KorvoScrollAffordance.qml draws the fade
// and the scrollbar.
class ScrollAffordanceState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)
    Q_PROPERTY(Qt::Orientation axis READ axis WRITE setAxis NOTIFY axisChanged)
    Q_PROPERTY(bool moreBefore READ moreBefore NOTIFY edgesChanged)
    Q_PROPERTY(bool moreAfter READ moreAfter NOTIFY edgesChanged)
    Q_PROPERTY(bool masked READ masked NOTIFY edgesChanged)
    Q_PROPERTY(double fadeFraction READ fadeFraction NOTIFY fadeChanged)
    Q_PROPERTY(double startAlpha READ startAlpha NOTIFY edgesChanged)
    Q_PROPERTY(double endAlpha READ endAlpha NOTIFY edgesChanged)
public:
    explicit ScrollAffordanceState(QObject *parent = nullptr);

    [[nodiscard]] QQuickItem *flickable() const;
    void setFlickable(QQuickItem *flickable);
    [[nodiscard]] Qt::Orientation axis() const;
    void setAxis(Qt::Orientation axis);

    [[nodiscard]] bool moreBefore() const;
    [[nodiscard]] bool moreAfter() const;
    [[nodiscard]] bool masked() const;
    [[nodiscard]] double fadeFraction() const;
    [[nodiscard]] double startAlpha() const;
    [[nodiscard]] double endAlpha() const;

    // Applies one report of the scroll view's metrics; reports along another
    // axis change nothing.
    void update(const ScrollMetrics &metrics);

Q_SIGNALS:
    void flickableChanged();
    void axisChanged();
    void edgesChanged();
    void fadeChanged();

private Q_SLOTS:
    void readFlickable();

private:

    QPointer<QQuickItem> m_flickable;
    QVector<QMetaObject::Connection> m_connections;
    Qt::Orientation m_axis = Qt::Horizontal;
    ScrollEdges m_edges;
    double m_fadeFraction = 0;
};

} // namespace korvo::ds

#pragma once
// The axis column of one timeline row: the vertical line through the row,
// broken off above the body's first marker and below the end row's, and the
// row's marker (a filled dot, or a ring filled with the card surface).

#include "design_system/painters/imagepainteditem.h"

#include <QColor>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QPainter;

namespace korvo {

struct TimelineDot {
    bool ring = false;
    QColor color;
    // Rings only: the fill inside the ring.
    std::optional<QColor> innerFill;
    double diameter = 12;

    friend bool operator==(const TimelineDot &, const TimelineDot &) = default;
};

struct TimelineAxisPainter {
    QColor lineColor;
    double lineWidth = 2;
    // The marker's centre, from the row's top.
    double centre = 15;
    // No line above the marker / below it.
    bool first = false;
    bool last = false;
    std::optional<TimelineDot> dot;
    double ringStroke = 2;

    void paint(QPainter &painter, QSizeF size) const;
    // Whether a row painted with `old` looks different from this one.
    [[nodiscard]] bool shouldRepaint(const TimelineAxisPainter &old) const;
    // The line's span in a row of `height`; empty (y0 >= y1) when none is drawn.
    [[nodiscard]] std::pair<double, double> lineSpan(double height) const;
};

class AlertTimelineAxis : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY inputsChanged)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY inputsChanged)
    Q_PROPERTY(double centre READ centre WRITE setCentre NOTIFY inputsChanged)
    Q_PROPERTY(bool first READ first WRITE setFirst NOTIFY inputsChanged)
    Q_PROPERTY(bool last READ last WRITE setLast NOTIFY inputsChanged)
    Q_PROPERTY(bool hasDot READ hasDot WRITE setHasDot NOTIFY inputsChanged)
    Q_PROPERTY(bool dotRing READ dotRing WRITE setDotRing NOTIFY inputsChanged)
    Q_PROPERTY(QColor dotColor READ dotColor WRITE setDotColor NOTIFY inputsChanged)
    // Rings only.
    Q_PROPERTY(QColor dotFill READ dotFill WRITE setDotFill NOTIFY inputsChanged)
    Q_PROPERTY(double dotDiameter READ dotDiameter WRITE setDotDiameter NOTIFY inputsChanged)
    Q_PROPERTY(double ringStroke READ ringStroke WRITE setRingStroke NOTIFY inputsChanged)
    Q_PROPERTY(int paintCount READ paintCount NOTIFY painted)

public:
    explicit AlertTimelineAxis(QQuickItem *parent = nullptr);

    [[nodiscard]] QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor &color);
    [[nodiscard]] double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    [[nodiscard]] double centre() const { return m_centre; }
    void setCentre(double centre);
    [[nodiscard]] bool first() const { return m_first; }
    void setFirst(bool first);
    [[nodiscard]] bool last() const { return m_last; }
    void setLast(bool last);
    [[nodiscard]] bool hasDot() const { return m_hasDot; }
    void setHasDot(bool has);
    [[nodiscard]] bool dotRing() const { return m_dotRing; }
    void setDotRing(bool ring);
    [[nodiscard]] QColor dotColor() const { return m_dotColor; }
    void setDotColor(const QColor &color);
    [[nodiscard]] QColor dotFill() const { return m_dotFill; }
    void setDotFill(const QColor &color);
    [[nodiscard]] double dotDiameter() const { return m_dotDiameter; }
    void setDotDiameter(double diameter);
    [[nodiscard]] double ringStroke() const { return m_ringStroke; }
    void setRingStroke(double width);

    [[nodiscard]] const TimelineAxisPainter &painter() const { return m_painter; }
    [[nodiscard]] int paintCount() const { return m_paints; }
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void inputsChanged();
    void painted();

private:
    [[nodiscard]] TimelineAxisPainter makePainter() const;
    template<typename T>
    void set(T &field, const T &value);
    void refresh();

    QColor m_lineColor = Qt::gray;
    double m_lineWidth = 2;
    double m_centre = 15;
    bool m_first = false;
    bool m_last = false;
    bool m_hasDot = false;
    bool m_dotRing = false;
    QColor m_dotColor = Qt::gray;
    QColor m_dotFill;
    double m_dotDiameter = 12;
    double m_ringStroke = 2;
    TimelineAxisPainter m_painter;
    int m_paints = 0;
};

} // namespace korvo

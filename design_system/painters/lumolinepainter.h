#pragma once

#include "design_system/painters/paintstroke.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QSizeF>

class QPainter;

namespace korvo::ds {

class GlowLayer;

// A decorative periodic heartbeat across a box (splash, sign-in, previews,
// placeholders; with zero amplitude the flat line of the stale mark). Same
// beat shape as the health trace.
class LumoLinePainter
{
public:
    struct Inputs
    {
        double amplitude = 1;  // share of half the box height
        double cycles = 1;     // beats across the width
        QColor color;
        double glow = 0;       // blur sigma of a glow copy; 0 for none
        double phase = 0;      // horizontal offset in cycles

        friend bool operator==(const Inputs &, const Inputs &) = default;
    };

    explicit LumoLinePainter(Inputs inputs);

    [[nodiscard]] const Inputs &inputs() const { return m_in; }

    // The wave over the box: one segment per logical pixel, 2 to 2000.
    [[nodiscard]] QPainterPath linePath(QSizeF size) const;

    // The glow copy (when glow > 0) and then the line, 2 px wide.
    [[nodiscard]] QList<PaintStroke> strokes(QSizeF size) const;

    void paint(QPainter &painter, QSizeF size, GlowLayer *glow = nullptr) const;

    [[nodiscard]] bool shouldRepaint(const LumoLinePainter &old) const { return !(m_in == old.m_in); }

private:
    Inputs m_in;
};

} // namespace korvo::ds

#pragma once

#include <QColor>
#include <QPainterPath>

namespace korvo::ds {

// One stroke of a painter, in drawing order: round caps and joins, the given
// width and colour, blurred with a normal blur of `blurSigma` when above 0.
struct PaintStroke
{
    QPainterPath path;
    QColor color;
    double width = 2;
    double blurSigma = 0;

    friend bool operator==(const PaintStroke &, const PaintStroke &) = default;
};

} // namespace korvo::ds

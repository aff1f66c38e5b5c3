#pragma once

#include "design_system/art/vecbytesloader.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace korvo::ds {

// Draws embedded vector pictures tinted: every drawn pixel takes the tint and
// keeps its own coverage (source-in). Decoded pictures are kept per loader,
// so each is parsed once for the whole process.
class TintedPicture
{
public:
    // The picture's own size; empty when it does not decode.
    [[nodiscard]] static QSizeF naturalSize(const VecBytesLoader &picture);

    // The largest rectangle of the natural proportions inside `box`, centred.
    [[nodiscard]] static QRectF fittedRect(QSizeF natural, const QRectF &box);

    // Fits, centres and tints the picture inside `box`, clipped to it.
    static void paint(QPainter &painter, const VecBytesLoader &picture, const QRectF &box, const QColor &tint);
};

} // namespace korvo::ds

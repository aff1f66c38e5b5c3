/*
 * Paints a thin rim along a rounded top edge, blurred box shadows, and an arc that shows a
 * fraction of a turn. The setters ignore an equal value and otherwise store it, call update() and
 * signal. Rims and shadows are looked up in shared stores under a byte key of the values that
 * shape them, so like items can use one picture. For shadows, picture() also records which run of
 * like columns and rows was cut out, and pieces() uses that record to lay the picture out at full
 * size.
 */
#include "design_system/components/buttons/surfacepainters.h"

#include "design_system/painters/painttally.h"

#include "design_system/painters/glowlayer.h"
#include "design_system/painters/sharedimages.h"

#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

#include <QQuickWindow>
#include <QSGRendererInterface>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace korvo::ds {

// Traces the top edge from the end of the left corner's arc to the end of the right one's. The
// path runs half a pixel inside the box, so a pen one pixel wide fills the outermost row instead
// of straddling two. A box no more than 2 wide or high gives an empty path, which callers take as
// nothing to draw.
QPainterPath topHighlightPath(QSizeF size, double topLeftRadius, double topRightRadius)
{
    const double w = size.width();
    const double h = size.height();
    QPainterPath path;
    if (w <= 2 || h <= 2)
        return path;
    // Each radius is held to half the width so that the two arcs cannot overlap.
    const double rL = std::clamp(topLeftRadius, 0.0, w / 2);
    const double rR = std::clamp(topRightRadius, 0.0, w / 2);
    if (rL > 0.5) {
        const double r = rL - 0.5;
        path.moveTo(0.5, rL);
        // Starts at the left (180 degrees) and turns clockwise to the top. A radius of 12 gives r
        // = 11.5 and a circle box from 0.5 to 23.5, so the arc runs from (0.5, 12) to (12, 0.5).
        path.arcTo(QRectF(rL - r, rL - r, 2 * r, 2 * r), 180, -90);
    } else {
        path.moveTo(0.5, 0.5);
    }
    // A square right corner still stops half a pixel short of the edge, matching the start on the
    // left.
    path.lineTo(w - std::max(rR, 0.5), 0.5);
    if (rR > 0.5) {
        const double r = rR - 0.5;
        path.arcTo(QRectF(w - rR - r, rR - r, 2 * r, 2 * r), 90, -90);
    }
    return path;
}

TopHighlightPainter::TopHighlightPainter(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

void TopHighlightPainter::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void TopHighlightPainter::setCornerRadius(double radius)
{
    if (m_cornerRadius == radius)
        return;
    m_cornerRadius = radius;
    update();
    Q_EMIT cornerRadiusChanged();
}

namespace {

// Used both for the shared picture and for direct painting, so the two draw the rim with the same
// pen.
void strokeTopHighlight(QPainter &painter, const QPainterPath &path, const QColor &color)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

template<typename T>
void appendLook(QByteArray &look, T value)
{
    // Copies the raw bytes of the value, so T must be a plain value without pointers or padding.
    // Keys match only if the same types are appended in the same order.
    look.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// The rims of the card sizes shown, shared by every card: a dashboard's cards
// mostly share a size, so they share a few pictures.
SharedImages &topHighlightImages()
{
    static SharedImages images(8);
    return images;
}

// The rows of a `size` box that the rim of `radius` crosses: the arcs end
// at the radius and the round caps reach half a pixel beyond.
double topHighlightBand(QSizeF size, double radius)
{
    // A radius of 12 gives 14 rows, or the whole height if the box is lower than that.
    return std::min(size.height(), std::ceil(std::clamp(radius, 0.0, size.width() / 2)) + 2);
}

// The rim's band of a `size` box (the path drawn on it stays inside the band).
QImage topHighlightImage(QSizeF size, double radius, const QColor &color, const QPainterPath &path)
{
    const double band = topHighlightBand(size, radius);
    QByteArray look;
    appendLook(look, size.width());
    // The band stands in for the height. Boxes of one width, radius and colour therefore share a
    // picture even when their heights differ, as long as both are higher than the band.
    appendLook(look, band);
    appendLook(look, radius);
    // The path is not part of the key because it follows from the size and the radius.
    appendLook(look, color.rgba64());
    if (QImage kept = topHighlightImages().find(look); !kept.isNull())
        return kept;
    QImage image(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(band)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    strokeTopHighlight(painter, path, color);
    // Painting has to end before the image is handed on, since a QImage that is still being
    // painted on cannot be shared without a deep copy.
    painter.end();
    return topHighlightImages().insert(look, image);
}

// Box shadows depend on the size, the corner radius and the shadows alone:
// the cards of a page share them.
SharedImages &boxShadowImages()
{
    static SharedImages images(8);
    return images;
}

} // namespace

QRectF TopHighlightPainter::paintedArea() const
{
    // Only the top rows can hold rim pixels: a 300 by 200 card with radius 12 needs an area of 300
    // by 14.
    return QRectF(0, 0, width(), topHighlightBand(size(), m_cornerRadius));
}

void TopHighlightPainter::paint(QPainter *painter)
{
    PaintTally::count(this);
    const QPainterPath path = topHighlightPath(size(), m_cornerRadius, m_cornerRadius);
    if (path.isEmpty() || m_color.alpha() == 0)
        return;
    // On an untransformed layer the shared rim gives the same pixels as a
    // stroke: it lands on the transparent layer unchanged.
    if (painter->transform().type() == QTransform::TxNone && painter->device()->devicePixelRatio() == 1
        && painter->compositionMode() == QPainter::CompositionMode_SourceOver) {
        // The shared picture holds one pixel per unit and has no transform, so a scaled, moved or
        // differently blended painter takes the stroke below instead.
        painter->drawImage(QPointF(0, 0), topHighlightImage(size(), m_cornerRadius, m_color, path));
        return;
    }
    strokeTopHighlight(*painter, path, m_color);
}

// Hands out the shared rim itself instead of painting a copy of it. That works only at a ratio of
// 1 and when the shared image has exactly the requested size; otherwise the base class makes the
// picture.
QImage TopHighlightPainter::picture(QSize pixels, qreal ratio)
{
    const QPainterPath path = topHighlightPath(size(), m_cornerRadius, m_cornerRadius);
    if (ratio != 1 || path.isEmpty() || m_color.alpha() == 0)
        return ImagePaintedItem::picture(pixels, ratio);
    const QImage shared = topHighlightImage(size(), m_cornerRadius, m_color, path);
    return shared.size() == pixels ? shared : ImagePaintedItem::picture(pixels, ratio);
}

BoxShadowItem::BoxShadowItem(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
}

void BoxShadowItem::setShadows(const QList<FernloBoxShadow> &shadows)
{
    if (m_shadows == shadows)
        return;
    m_shadows = shadows;
    // The margin is the room left around the box for the blur. It reaches three sigmas of the
    // widest shadow, rounded up to whole pixels: a largest sigma of 4.5 gives 14. It is set before
    // the signal so that listeners meet the new value.
    double reach = 0;
    for (const FernloBoxShadow &shadow : m_shadows)
        reach = std::max(reach, 3 * sigmaFor(shadow.blurRadius));
    m_margin = std::ceil(reach);
    update();
    Q_EMIT shadowsChanged();
}

void BoxShadowItem::setCornerRadius(double radius)
{
    if (m_cornerRadius == radius)
        return;
    m_cornerRadius = radius;
    update();
    Q_EMIT cornerRadiusChanged();
}

void BoxShadowItem::setHollow(bool hollow)
{
    if (m_hollow == hollow)
        return;
    m_hollow = hollow;
    // A ring breathes (its opacity steps): its sides are drawn in bands.
    setDrawnInBands(hollow);
    update();
    Q_EMIT hollowChanged();
}

// For a hollow shadow, gives the strips around the empty inside. An empty list means there is
// nothing to leave out, and pieces() then shows the whole item.
QList<QRect> BoxShadowItem::shownParts() const
{
    if (!m_hollow)
        return {};
    const int w = int(std::ceil(width()));
    const int h = int(std::ceil(height()));
    // The inside: the box less its corners, in whole pixels within it.
    const int inset = int(std::ceil(m_margin + std::max(0.0, m_cornerRadius)));
    const int left = inset;
    const int top = inset;
    const int right = int(std::floor(width() - m_margin - std::max(0.0, m_cornerRadius)));
    const int bottom = int(std::floor(height() - m_margin - std::max(0.0, m_cornerRadius)));
    // Corners and margins that meet leave no inside to cut away.
    if (right <= left || bottom <= top)
        return {};
    // The top and bottom strips take the full width and the side strips only the rows between
    // them, so no pixel is covered twice. For 200 by 100 with a margin of 12 and a radius of 8,
    // the strips are 20 thick around a hole of 160 by 60.
    return {QRect(0, 0, w, top), QRect(0, bottom, w, h - bottom), QRect(0, top, left, bottom - top),
            QRect(right, top, w - right, bottom - top)};
}

void BoxShadowItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    paintShadows(*painter, size(), m_shadows, m_cornerRadius, m_margin);
}

// Gives the shadow picture, reduced to its distinct columns and rows under the software scene
// graph and whole elsewhere. It sets m_stretch and m_kept to match the image it returns, and
// pieces() depends on the two agreeing.
QImage BoxShadowItem::picture(QSize pixels, qreal ratio)
{
    // Cleared first, so that a picture returned without a cut is not laid out with the run of an
    // earlier one.
    m_stretch = QRect();
    m_kept = QSize(1, 1);
    if (ratio != 1 || m_shadows.isEmpty())
        return ImagePaintedItem::picture(pixels, ratio);
    // The software scene graph copies a stretched piece's pixels exactly; a
    // GPU's filtering would blend the stretched column with its neighbours.
    const bool software = window() && window()->rendererInterface()
        && window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    // The key must hold everything that changes the pixels or the cut. The software flag and the
    // hollow flag are in it because they decide whether and how the picture is reduced. The margin
    // is left out, since it follows from the blur radii.
    QByteArray look;
    appendLook(look, width());
    appendLook(look, height());
    appendLook(look, m_cornerRadius);
    appendLook(look, software);
    appendLook(look, m_hollow);
    for (const FernloBoxShadow &shadow : std::as_const(m_shadows)) {
        appendLook(look, shadow.color.rgba64());
        appendLook(look, shadow.blurRadius);
    }
    QImage image = boxShadowImages().find(look);
    if (image.isNull()) {
        // paint() is not called on this path, so the drawing is counted here, and only when the
        // store had no picture.
        PaintTally::count(this);
        QImage whole(pixels, QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        QPainter painter(&whole);
        paintShadows(painter, size(), m_shadows, m_cornerRadius, m_margin);
        painter.end();
        if (software) {
            QRect stretch;
            // A solid shadow keeps one column and row of the run to be stretched; a hollow one
            // keeps up to a tile's worth to be repeated.
            const QSize keep = m_hollow ? ringTile : QSize(1, 1);
            image = ninePatch(whole, &stretch, keep);
            // ninePatch() reports a 1 by 1 run when it returns the picture uncut, and then no text
            // is attached.
            if (stretch.width() > 1 || stretch.height() > 1) {
                // These limits must match those inside ninePatch(), because pieces() uses them to
                // find where the pixels after the run begin.
                const QSize kept(std::min(keep.width(), stretch.width()), std::min(keep.height(), stretch.height()));
                // The run travels with the image as text, so an item that finds the picture in the
                // store learns the layout without comparing pixels again. It has to be attached
                // before the insert. The order is x, y, width, height, kept width, kept height,
                // for example "40 40 120 20 1 1".
                image.setText(u"stretch"_s, u"%1 %2 %3 %4 %5 %6"_s.arg(stretch.x())
                                                .arg(stretch.y())
                                                .arg(stretch.width())
                                                .arg(stretch.height())
                                                .arg(kept.width())
                                                .arg(kept.height()));
            }
        } else {
            image = whole;
        }
        image = boxShadowImages().insert(look, image);
    }
    // A picture without the text does not split into six parts, so the cleared run stays in force.
    if (const QStringList runs = image.text(u"stretch"_s).split(u' '); runs.size() == 6) {
        m_stretch = QRect(runs[0].toInt(), runs[1].toInt(), runs[2].toInt(), runs[3].toInt());
        m_kept = QSize(runs[4].toInt(), runs[5].toInt());
    }
    return image;
}

// Shrinks a picture whose middle columns and rows repeat, keeping at most `keep` of each run, and
// reports the full run in `stretch`. The pixels are read as QRgb, so the image must have 32 bits
// per pixel.
QImage BoxShadowItem::ninePatch(const QImage &whole, QRect *stretch, QSize keep)
{
    const int w = whole.width();
    const int h = whole.height();
    *stretch = QRect(0, 0, 1, 1);
    if (w < 3 || h < 3)
        return whole;
    const auto pixel = [&](int x, int y) { return reinterpret_cast<const QRgb *>(whole.constScanLine(y))[x]; };
    // A column is not contiguous in memory, so it is compared pixel by pixel, while a row can be
    // compared as one block.
    const auto sameColumns = [&](int a, int b) {
        for (int y = 0; y < h; ++y) {
            if (pixel(a, y) != pixel(b, y))
                return false;
        }
        return true;
    };
    const auto sameRows = [&](int a, int b) {
        return std::memcmp(whole.constScanLine(a), whole.constScanLine(b), size_t(w) * sizeof(QRgb)) == 0;
    };
    // The runs of columns and rows equal to the middle one.
    const int cx = w / 2;
    // The run grows outwards from the middle and stops at the first column that differs, so it is
    // one unbroken stretch. Both ends are inclusive.
    int left = cx;
    int right = cx;
    while (left > 0 && sameColumns(left - 1, cx))
        --left;
    while (right < w - 1 && sameColumns(right + 1, cx))
        ++right;
    const int cy = h / 2;
    int top = cy;
    int bottom = cy;
    while (top > 0 && sameRows(top - 1, cy))
        --top;
    while (bottom < h - 1 && sameRows(bottom + 1, cy))
        ++bottom;
    const int sx = right - left + 1;
    const int sy = bottom - top + 1;
    // One direction with a run of 3 or more is enough to cut. A run of 1 in the other direction
    // keeps its single line, so nothing is lost there.
    if (sx < 3 && sy < 3)
        return whole;
    *stretch = QRect(left, top, sx, sy);
    const int kx = std::clamp(keep.width(), 1, sx);
    const int ky = std::clamp(keep.height(), 1, sy);
    // A picture 200 wide with like columns from 40 to 159 has a run of 120; keeping 1 makes the
    // patch 81 wide.
    QImage patch(w - sx + kx, h - sy + ky, QImage::Format_ARGB32_Premultiplied);
    for (int py = 0; py < patch.height(); ++py) {
        // Rows past the kept part of the run skip the ones left out. With top 20, a run of 60 and
        // 1 kept, patch row 20 comes from row 20 and patch row 21 from row 80.
        const int y = py < top + ky ? py : py + sy - ky;
        const auto *from = reinterpret_cast<const QRgb *>(whole.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(patch.scanLine(py));
        // Copies everything up to the kept columns, then everything after the run, which together
        // fill the patch row exactly.
        std::copy(from, from + left + kx, to);
        std::copy(from + right + 1, from + w, to + left + kx);
    }
    return patch;
}

// Maps the reduced picture back onto the item as pairs of target and source rectangles. Each shown
// strip is cut by the three column cells and three row cells, and each cut is split into spans.
// Without a recorded run, or at another ratio, the base class decides.
QList<ImagePaintedItem::Piece> BoxShadowItem::pieces(qreal ratio) const
{
    if (m_stretch.isEmpty() || ratio != 1)
        return ImagePaintedItem::pieces(ratio);
    const int w = int(std::ceil(width()));
    const int h = int(std::ceil(height()));
    QList<QRect> shown = shownParts();
    if (shown.isEmpty())
        shown = {QRect(0, 0, w, h)};
    // The cells along one direction: before the run, the run, after it;
    // each with where its pixels start in the picture. The run's `kept`
    // columns (or rows) are all alike: one kept is stretched over the run,
    // several are laid over it as tiles.
    struct Cell {
        int from;
        int to; // past the end
        int source;
        int kept; // 0: taken as it is
    };
    const auto cells = [](int start, int run, int length, int kept) {
        // The last cell's source follows directly after the kept columns. A run of 120 from 40 in
        // a length of 200 with 1 kept gives a middle cell 40 to 160 read from 40, and a last cell
        // 160 to 200 read from 41.
        return std::array<Cell, 3>{Cell{0, start, 0, 0}, Cell{start, start + run, start, kept},
                                   Cell{start + run, length, start + kept, 0}};
    };
    // Where the span [from, to) of a cell takes its pixels: target start,
    // length, source start, source length.
    struct Span {
        int target;
        int length;
        int source;
        int sourceLength;
    };
    // Tiles start at the cut's own edge and always read from the start of the run, which is right
    // because its columns are alike. A run of 120 with 50 kept becomes tiles of 50, 50 and 20.
    const auto spans = [](const Cell &cell, int from, int to) {
        QList<Span> result;
        if (cell.kept == 0)
            result.append({from, to - from, cell.source + from - cell.from, to - from});
        else if (cell.kept == 1)
            result.append({from, to - from, cell.source, 1});
        else
            for (int at = from; at < to; at += cell.kept)
                result.append({at, std::min(cell.kept, to - at), cell.source, std::min(cell.kept, to - at)});
        return result;
    };
    const std::array<Cell, 3> columns = cells(m_stretch.x(), m_stretch.width(), w, m_kept.width());
    const std::array<Cell, 3> rows = cells(m_stretch.y(), m_stretch.height(), h, m_kept.height());
    QList<Piece> result;
    for (const QRect &part : std::as_const(shown)) {
        for (const Cell &row : rows) {
            for (const Cell &column : columns) {
                const QRect cut = part & QRect(column.from, row.from, column.to - column.from, row.to - row.from);
                if (cut.isEmpty())
                    continue;
                // QRect's bottom() and right() name the last pixel inside, while the spans take an
                // end past it, hence the added 1.
                for (const Span &y : spans(row, cut.top(), cut.bottom() + 1)) {
                    for (const Span &x : spans(column, cut.left(), cut.right() + 1))
                        result.append({QRectF(x.target, y.target, x.length, y.length),
                                       QRectF(x.source, y.source, x.sourceLength, y.sourceLength)});
                }
            }
        }
    }
    return result;
}

// Draws the box once as a coverage mask, then for each shadow blurs a copy of it, tints it and
// paints it in list order, later shadows over earlier ones. `size` includes the margin on every
// side, and the box is what remains inside it. Nothing is drawn if no box remains.
void BoxShadowItem::paintShadows(QPainter &painter, QSizeF size, const QList<FernloBoxShadow> &shadows,
                                 double cornerRadius, double margin)
{
    const int w = static_cast<int>(std::ceil(size.width()));
    const int h = static_cast<int>(std::ceil(size.height()));
    if (shadows.isEmpty() || w <= 0 || h <= 0)
        return;
    const QRectF box = QRectF(QPointF(0, 0), size).adjusted(margin, margin, -margin, -margin);
    if (box.isEmpty())
        return;
    QImage coverage(w, h, QImage::Format_Grayscale8);
    coverage.fill(0);
    {
        // The inner scope ends this painter before the coverage is read below.
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(box, cornerRadius, cornerRadius);
    }
    for (const FernloBoxShadow &shadow : shadows) {
        // Each shadow needs its own copy because blurMask() works in place. The size is multiplied
        // as size_t so that a large picture does not overflow an int.
        std::vector<float> mask(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            // Taken line by line because QImage pads its rows to 4 bytes, so a row can be longer
            // than w.
            const uchar *line = coverage.constScanLine(y);
            for (int x = 0; x < w; ++x)
                mask[static_cast<size_t>(y) * w + x] = line[x] / 255.0f;
        }
        GlowLayer::blurMask(mask.data(), w, h, sigmaFor(shadow.blurRadius));
        QImage tinted(w, h, QImage::Format_ARGB32_Premultiplied);
        const double alpha = shadow.color.alphaF();
        for (int y = 0; y < h; ++y) {
            auto *line = reinterpret_cast<QRgb *>(tinted.scanLine(y));
            for (int x = 0; x < w; ++x) {
                // The blurred coverage scales the shadow's own alpha: 0.5 with a colour alpha of
                // 0.4 gives 0.2, stored as 51 of 255.
                const double a = std::clamp(double(mask[static_cast<size_t>(y) * w + x]), 0.0, 1.0) * alpha;
                // The image format expects premultiplied colour, so a full red of 255 at alpha 51
                // is stored as 51.
                line[x] = qPremultiply(qRgba(shadow.color.red(), shadow.color.green(), shadow.color.blue(),
                                             static_cast<int>(std::lround(a * 255))));
            }
        }
        painter.drawImage(QPointF(0, 0), tinted);
    }
}

ArcSpinnerItem::ArcSpinnerItem(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

void ArcSpinnerItem::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void ArcSpinnerItem::setValue(double value)
{
    if (m_value == value)
        return;
    // Stored as given; the limit to the range 0 to 1 is applied when painting.
    m_value = value;
    update();
    Q_EMIT valueChanged();
}

void ArcSpinnerItem::setStrokeWidth(double width)
{
    if (m_strokeWidth == width)
        return;
    m_strokeWidth = width;
    update();
    Q_EMIT strokeWidthChanged();
}

// Draws the part of the circle that the value stands for. Qt counts angles in sixteenths of a
// degree, anticlockwise when positive, so a value of 0.25 becomes a span of -1440, a quarter turn
// clockwise.
void ArcSpinnerItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    // The pen is centred on the arc, so half its width must fit inside the item: a 20 by 20 item
    // with a stroke of 2 draws on a box of 18 by 18.
    const double inset = m_strokeWidth / 2;
    const QRectF box = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    if (box.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_strokeWidth);
    // Flat caps end the arc exactly at its angle, where round ones would make it look longer than
    // the value.
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    // From twelve o'clock, clockwise.
    painter->drawArc(box, 90 * 16, -static_cast<int>(std::lround(std::clamp(m_value, 0.0, 1.0) * 360 * 16)));
}

} // namespace korvo::ds

#include "moc_surfacepainters.cpp"

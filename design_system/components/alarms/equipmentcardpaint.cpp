/*
 * Draws three soft layers for the equipment cards and gives QML a few stateless helpers for card
 * text, readings and fonts. The painted items share one flow: a setter drops an equal value,
 * stores a new one, asks for a repaint and then signals, and paint() rebuilds the picture from the
 * stored fields. The ornament is loaded when its source is set but masked at paint time, because
 * the mask depends on the item's size. The text shadow goes from glyph coverage through a blurred
 * float mask to a tinted image.
 */
#include "design_system/components/alarms/equipmentcardpaint.h"

#include "design_system/painters/painttally.h"

#include "design_system/painters/glowlayer.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvo::ds {

namespace {

// The normal blur of a box shadow's blur radius (as the button surfaces use).
double eqPaintSigma(double blurRadius) { return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0; }

// Turns a URL into a path QFile can open: qrc:/art/a.png becomes :/art/a.png, a file URL its local
// path, and a URL without a scheme its path as it stands. Any other scheme, such as https, gives
// an empty string, which setSource() takes as nothing to load.
QString eqPaintLocalPath(const QUrl &url)
{
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    if (url.isLocalFile())
        return url.toLocalFile();
    return url.scheme().isEmpty() ? url.path() : QString();
}

} // namespace

EquipmentCardHalo::EquipmentCardHalo(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

void EquipmentCardHalo::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void EquipmentCardHalo::paint(QPainter *painter)
{
    PaintTally::count(this);
    // The square is as wide as the shorter side: a 200 by 120 item gets a 120 square starting at x
    // 40, y 0.
    const double side = std::min(width(), height());
    if (side <= 0)
        return;
    const QPointF centre(width() / 2, height() / 2);
    QRadialGradient gradient(centre, side / 2);
    QColor inner = m_color;
    // This replaces the alpha of the set colour, so a half-transparent colour gives the same halo
    // as an opaque one.
    inner.setAlphaF(0.18f);
    QColor outer = m_color;
    outer.setAlphaF(0);
    gradient.setColorAt(0, inner);
    gradient.setColorAt(1, outer);
    // The square's corners lie outside the gradient's radius, where the last stop continues at
    // alpha 0, so no square edge shows.
    painter->fillRect(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), gradient);
}

EquipmentCardOrnament::EquipmentCardOrnament(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

void EquipmentCardOrnament::setSource(const QUrl &source)
{
    if (m_source == source)
        return;
    m_source = source;
    // The old image goes first, so a missing, remote or unreadable source leaves the item empty.
    // The signal comes after the load because `loaded` shares it and must already read the new
    // state.
    m_image = QImage();
    const QString path = eqPaintLocalPath(source);
    // Only local and packaged images: an ornament never loads from the network.
    if (!path.isEmpty() && QFile::exists(path))
        m_image.load(path);
    update();
    Q_EMIT sourceChanged();
}

QImage EquipmentCardOrnament::masked(const QImage &image, QSize size)
{
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (image.isNull() || size.isEmpty())
        return out;
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 400 by 200 image in a 100 by 100 box is fitted to 100 by 50 and placed at y 25.
    const QSizeF fitted = QSizeF(image.size()).scaled(QSizeF(size), Qt::KeepAspectRatio);
    const QRectF target((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    p.drawImage(target, image);
    // The mask follows the shorter side: in a 100 box the radius is 50, so the image is opaque to
    // 27.5 pixels from the centre and gone from 49. In a wider box the parts beyond that circle
    // are cut too.
    const double radius = std::min(size.width(), size.height()) / 2.0;
    QRadialGradient mask(QPointF(size.width() / 2.0, size.height() / 2.0), radius);
    mask.setColorAt(0, Qt::black);
    mask.setColorAt(0.55, Qt::black);
    mask.setColorAt(0.98, Qt::transparent);
    mask.setColorAt(1, Qt::transparent);
    // DestinationIn keeps the drawn image only as far as the mask's alpha allows. The fill must
    // cover the whole box, since pixels it doesn't touch would stay unmasked.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.fillRect(QRect(QPoint(0, 0), size), mask);
    return out;
}

void EquipmentCardOrnament::paint(QPainter *painter)
{
    PaintTally::count(this);
    if (m_image.isNull())
        return;
    const QSize size(int(std::ceil(width())), int(std::ceil(height())));
    painter->drawImage(QPointF(0, 0), masked(m_image, size));
}

GlowTextShadow::GlowTextShadow(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

void GlowTextShadow::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    update();
    Q_EMIT lookChanged();
}

void GlowTextShadow::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    update();
    Q_EMIT lookChanged();
}

void GlowTextShadow::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT lookChanged();
}

void GlowTextShadow::setBlurRadius(double radius)
{
    if (m_blurRadius == radius)
        return;
    m_blurRadius = radius;
    update();
    Q_EMIT lookChanged();
}

// Three sigmas hold nearly all of a normal blur. A radius of 10 gives a sigma of 6.27 and a margin
// of 19; a radius of 0 gives 0.
double GlowTextShadow::margin() const { return std::ceil(3 * eqPaintSigma(m_blurRadius)); }

void GlowTextShadow::paint(QPainter *painter)
{
    PaintTally::count(this);
    const int w = int(std::ceil(width()));
    const int h = int(std::ceil(height()));
    if (m_text.isEmpty() || w <= 0 || h <= 0 || m_color.alpha() == 0)
        return;
    QImage coverage(w, h, QImage::Format_Grayscale8);
    coverage.fill(0);
    {
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::white);
        p.setFont(m_font);
        const double m = margin();
        // The text starts at the margin on both axes, which leaves room for the blur and keeps the
        // shadow under the real text when the item is grown by that margin.
        p.drawText(QRectF(m, m, w - 2 * m, h - 2 * m), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_text);
    }
    std::vector<float> mask(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // Image rows are padded to four bytes while the mask is tightly packed, so each row is
        // fetched by its own pointer.
        const uchar *line = coverage.constScanLine(y);
        for (int x = 0; x < w; ++x)
            mask[static_cast<size_t>(y) * w + x] = line[x] / 255.0f;
    }
    GlowLayer::blurMask(mask.data(), w, h, eqPaintSigma(m_blurRadius));
    QImage tinted(w, h, QImage::Format_ARGB32_Premultiplied);
    const double alpha = m_color.alphaF();
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(tinted.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double a = std::clamp(double(mask[static_cast<size_t>(y) * w + x]), 0.0, 1.0) * alpha;
            // The format stores premultiplied colour, so the channels are scaled by alpha before
            // storing. Coverage 0.4 with a colour alpha of 0.5 stores alpha 51.
            line[x] = qPremultiply(qRgba(m_color.red(), m_color.green(), m_color.blue(), int(std::lround(a * 255))));
        }
    }
    painter->drawImage(QPointF(0, 0), tinted);
}

EquipmentCards::EquipmentCards(QObject *parent)
    : QObject(parent)
{
}

QString EquipmentCards::compositeSemanticLabel(const QString &title, const QString &rollupLabel,
                                               const QVariant &headline, const QVariantList &readings) const
{
    QList<CompositeReading> others;
    for (const QVariant &value : readings)
        others << CompositeReading::fromVariant(value);
    return CompositeEquipmentCardWords::semanticLabel(title, rollupLabel, CompositeReading::fromVariant(headline),
                                                      others);
}

bool EquipmentCards::statusPillLoud(const QColor &color, const FernloColors &colors) const
{
    return CompositeEquipmentCardWords::statusPillLoud(color, colors);
}

CompositeReading EquipmentCards::reading(const QVariant &value) const { return CompositeReading::fromVariant(value); }

QList<CompositeReading> EquipmentCards::readingList(const QVariantList &values) const
{
    QList<CompositeReading> list;
    list.reserve(values.size());
    for (const QVariant &value : values)
        list << CompositeReading::fromVariant(value);
    return list;
}

QFont EquipmentCards::withPixelSize(const QFont &font, double size) const
{
    QFont f = font;
    // Qt needs a pixel size above zero, so 0.3 becomes 1; 12.5 rounds to 13.
    f.setPixelSize(std::max(1, int(std::lround(size))));
    return f;
}

} // namespace korvo::ds

#include "moc_equipmentcardpaint.cpp"

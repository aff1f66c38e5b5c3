/*
 * Derives an avatar's initials and colour from a person's text, and paints the open ring. The
 * colour comes from hashing the text and using the hash as an index into a five-colour palette, so
 * nothing has to be stored per person. The ring item takes its colour and stroke from its
 * properties, and a real change to either emits the shared changed signal and schedules a repaint.
 */
#include "design_system/components/rows/korvoavatar.h"

#include "design_system/painters/painttally.h"

#include <QPainter>
#include <QRegularExpression>

#include <cmath>
#include <numbers>

namespace korvo::ds {

namespace avatar {

// "boiler.team@site" splits into three parts and gives "BT"; "ops" gives "OP"; a text of
// separators alone gives "?".
QString monogramOf(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral(u"[\\s@._-]+"));
    const QStringList parts = text.trimmed().split(separators, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral(u"?");
    if (parts.size() == 1)
        return parts.first().left(2).toUpper();
    return (parts.at(0).left(1) + parts.at(1).left(1)).toUpper();
}

// The arithmetic relies on unsigned wrap-around at 32 bits; a signed type would overflow. Changing
// any shift would reassign people's colours.
std::uint32_t identityHash(const QString &text)
{
    std::uint32_t h = 0;
    for (const QChar c : text) {
        h += c.unicode();
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    h &= 0x3FFFFFFFu;
    return h == 0 ? 1 : h;
}

// The order is part of each identity's colour, since the hash picks by index. The first two
// entries follow the given colours, the other three are fixed.
std::array<QColor, 5> identityPalette(const FernloColors &colors)
{
    return {colors.accent, colors.brand, QColor(0x5B, 0x9B, 0xFF), QColor(0x8B, 0x84, 0xD6),
            QColor(0x3F, 0xB6, 0xC4)};
}

QColor identityColor(const QString &identity, const FernloColors &colors)
{
    // The divisor must equal the palette's size: a smaller one leaves colours unused, a larger one
    // reads past the array.
    return identityPalette(colors)[identityHash(identity) % 5];
}

// Half the stroke falls outside the radius, so a side of 40 with a stroke of 2 gives 19 and the
// outer edge lands at 20, just inside the box.
double ringRadius(double side, double strokeWidth)
{
    return (side - strokeWidth) / 2;
}

} // namespace avatar

KorvoAvatarRing::KorvoAvatarRing(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

void KorvoAvatarRing::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT changed();
    update();
}

void KorvoAvatarRing::setStrokeWidth(double width)
{
    if (m_strokeWidth == width)
        return;
    m_strokeWidth = width;
    Q_EMIT changed();
    update();
}

void KorvoAvatarRing::paint(QPainter *painter)
{
    PaintTally::count(this);
    const double r = avatar::ringRadius(std::min(width(), height()), m_strokeWidth);
    if (r <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    const QPointF c(width() / 2, height() / 2);
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // QPainter angles run counter-clockwise in 1/16°; ours clockwise with y down.
    constexpr double toDeg = 180.0 / std::numbers::pi;
    // Negating turns clockwise into QPainter's direction: 78° becomes -1248 and 294° becomes -4704
    // sixteenths. The arc ends at 372°, that is 12°, leaving the gap between 12° and 78° around
    // the lower right.
    const int start = int(std::lround(-avatar::kRingStartRadians * toDeg * 16));
    const int span = int(std::lround(-avatar::kRingSweepRadians * toDeg * 16));
    painter->drawArc(box, start, span);
}

} // namespace korvo::ds

#include "moc_korvoavatar.cpp"

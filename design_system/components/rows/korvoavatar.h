#pragma once

#include "design_system/tokens/fernlocolors.h"
#include "design_system/painters/imagepainteditem.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <cstdint>

namespace korvo::ds {

namespace AvatarPresenceNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AvatarPresence)
// none: no dot; active: a solid dot; inactive: a hollow dot (account disabled).
enum class AvatarPresence { none, active, inactive };
Q_ENUM_NS(AvatarPresence)
} // namespace AvatarPresenceNs
using AvatarPresence = AvatarPresenceNs::AvatarPresence;

namespace TeamRowDensityNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(TeamRowDensity)
// The member row's layouts by width class: Stacked (pills under the name),
// Inline (pills at the end of the line), Columned (pills in aligned tracks).
// Upper-case keys here, as "inline" is a C++ keyword; QML reads
// TeamRowDensity.Inline.
enum class TeamRowDensity { Stacked, Inline, Columned };
Q_ENUM_NS(TeamRowDensity)
} // namespace TeamRowDensityNs
using TeamRowDensity = TeamRowDensityNs::TeamRowDensity;

namespace avatar {

// Initials of a name or e-mail: the first letters of its first two words
// (split at white space, "@", ".", "_" and "-"), or the first two letters of a
// single word, upper-cased; "?" when there is no word.
[[nodiscard]] QString monogramOf(const QString &text);
// A deterministic one-at-a-time hash over UTF-16 code units, low 30 bits,
// never 0; a person keeps the same colour on every screen, run and device.
[[nodiscard]] std::uint32_t identityHash(const QString &text);
[[nodiscard]] std::array<QColor, 5> identityPalette(const FernloColors &colors);
[[nodiscard]] QColor identityColor(const QString &identity, const FernloColors &colors);

// The ring: an arc open at the lower right, where the presence dot sits.
inline constexpr double kRingStartRadians = 1.3613568165555772;  // 78°
inline constexpr double kRingSweepRadians = 5.1312680008633285; // 294°
// The ring's radius in a box of `side` (its shorter side); <= 0 draws nothing.
[[nodiscard]] double ringRadius(double side, double strokeWidth);

} // namespace avatar

// The avatar's open ring, painted over its fill.
class KorvoAvatarRing : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY changed)
public:
    explicit KorvoAvatarRing(QQuickItem *parent = nullptr);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] double strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(double width);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    QColor m_color;
    double m_strokeWidth = 1;
};

} // namespace korvo::ds

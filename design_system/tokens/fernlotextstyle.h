#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace korvo::ds {

// One text style of the type scale: family, size, weight, letter spacing and
// the OpenType features it asks for. Callers add a colour. `font` turns the
// style into a QFont; as Qt 6.4 cannot switch OpenType features, the family
// used for a style with features comes from the font family resolver, which
// the fonts area may point at families with those features baked in.
struct FernloTextStyle
{
    Q_GADGET
    QML_VALUE_TYPE(fernloTextStyle)
    Q_PROPERTY(QString fontFamily MEMBER fontFamily CONSTANT)
    Q_PROPERTY(double fontSize MEMBER fontSize CONSTANT)
    Q_PROPERTY(int fontWeight MEMBER fontWeight CONSTANT)
    Q_PROPERTY(double letterSpacing MEMBER letterSpacing CONSTANT)
    Q_PROPERTY(QStringList fontFeatures MEMBER fontFeatures CONSTANT)
    Q_PROPERTY(double opticalSize MEMBER opticalSize CONSTANT)
    Q_PROPERTY(QFont font READ font CONSTANT)

public:
    QString fontFamily;
    double fontSize = 14;
    int fontWeight = 400;      // 100..900
    double letterSpacing = 0;  // logical px; 0 when the style sets none
    QStringList fontFeatures;  // e.g. "tnum", "zero", "cv05", each on with value 1
    double opticalSize = 0;    // "opsz" variation; 0 when the style sets none

    [[nodiscard]] QFont font() const;
    [[nodiscard]] FernloTextStyle withFontSize(double size) const;

    // Sizes, weights and spacing blend; family and features switch at t = 0.5.
    [[nodiscard]] FernloTextStyle lerp(const FernloTextStyle &other, double t) const;

    friend bool operator==(const FernloTextStyle &, const FernloTextStyle &) = default;
};

// Maps a style's family and features to the family name QFont should use.
// The default gives "Inter" for the package's Inter family, else the family.
using FernloFontFamilyResolver =
    std::function<QString(const QString &family, const QStringList &features, double opticalSize)>;
void setFernloFontFamilyResolver(FernloFontFamilyResolver resolver);
[[nodiscard]] QString resolveFernloFontFamily(const QString &family, const QStringList &features,
                                              double opticalSize = 0);

} // namespace korvo::ds

#pragma once

#include "design_system/tokens/fernlotextstyle.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// The family every style names: the Inter family shipped with the package.
inline constexpr char16_t kFernloFontFamily[] = u"packages/korvo_design_system/Inter";

// The type scale: a factor and nineteen styles at their base size times it.
// Built by scaled(): 1.0 normally, 1.2 in high contrast.
struct FernloTypography
{
    Q_GADGET
    QML_VALUE_TYPE(fernloTypography)
    Q_PROPERTY(double scale MEMBER scale CONSTANT)
    Q_PROPERTY(korvo::ds::FernloTextStyle heroFigure MEMBER heroFigure CONSTANT)
    Q_PROPERTY(korvo::ds::FernloTextStyle figureLarge MEMBER figureLarge CONSTANT)
    Q_PROPERTY(korvo::ds::FernloTextStyle figureXLarge MEMBER figureXLarge CONSTANT)
    Q_PROPERTY(korvo::ds::FernloTextStyle figure MEMBER figure CONSTANT)
    Q_PROPERTY(korvo::ds::FernloTextStyle figureMedium MEMBER figureMedium CONSTANT)
    Q_PROPERTY(korvo::ds::FernloTextStyle figureSmall MEMBER figureSmall CONSTANT)
    Q_PROPERTY(korvo::ds::FernloTextStyle title MEMBER title CONSTANT)
    Q_PROPERTY(korvo::ds::FernloTextStyle body MEMBER body CONSTANT)
    Q_PROPERTY(korvo::ds::FernloTextStyle bodyFigure MEMBER bodyFigure CONSTANT)
    Q_PROPERTY(korvo::ds::FernloTextStyle bodySmall MEMBER bodySmall CONSTANT)
    Q_PROPERTY(korvo::ds::FernloTextStyle label MEMBER label CONSTANT)
    Q_PROPERTY(korvo::ds::FernloTextStyle labelStrong MEMBER labelStrong CONSTANT)
    Q_PROPERTY(korvo::ds::FernloTextStyle labelSmall MEMBER labelSmall CONSTANT)
    Q_PROPERTY(korvo::ds::FernloTextStyle overline MEMBER overline CONSTANT)
    Q_PROPERTY(korvo::ds::FernloTextStyle meta MEMBER meta CONSTANT)
    Q_PROPERTY(korvo::ds::FernloTextStyle caption MEMBER caption CONSTANT)
    Q_PROPERTY(korvo::ds::FernloTextStyle mono MEMBER mono CONSTANT)
    Q_PROPERTY(korvo::ds::FernloTextStyle micro MEMBER micro CONSTANT)
    Q_PROPERTY(korvo::ds::FernloTextStyle microStrong MEMBER microStrong CONSTANT)

public:
    double scale = 1.0;
    FernloTextStyle heroFigure;
    FernloTextStyle figureLarge;
    FernloTextStyle figureXLarge;
    FernloTextStyle figure;
    FernloTextStyle figureMedium;
    FernloTextStyle figureSmall;
    FernloTextStyle title;
    FernloTextStyle body;
    FernloTextStyle bodyFigure;
    FernloTextStyle bodySmall;
    FernloTextStyle label;
    FernloTextStyle labelStrong;
    FernloTextStyle labelSmall;
    FernloTextStyle overline;
    FernloTextStyle meta;
    FernloTextStyle caption;
    FernloTextStyle mono;
    FernloTextStyle micro;
    FernloTextStyle microStrong;

    [[nodiscard]] static FernloTypography scaled(double factor);

    // Overline at 18/13 of its size, for the caps labels of the wall-mount board.
    Q_INVOKABLE [[nodiscard]] korvo::ds::FernloTypography wallMountHero() const;
    // Every size times `factor` (a text scale set on a subtree); `scale`,
    // the theme's own factor, stays.
    [[nodiscard]] FernloTypography withTextScale(double factor) const;
    [[nodiscard]] FernloTypography copyWith(const FernloTextStyle &overline) const;

    [[nodiscard]] FernloTypography lerp(const FernloTypography &other, double t) const;

    friend bool operator==(const FernloTypography &, const FernloTypography &) = default;
};

} // namespace korvo::ds

#pragma once

#include "design_system/tokens/appearancemode.h"
#include "design_system/tokens/emphasisspec.h"
#include "design_system/tokens/glowspec.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::ds {

// Soft radial glow behind the health hero and equipment art: centred, radius
// radiusFactor times the box's shorter side, centreColor fading to rimColor.
struct FernloRadialGradient
{
    Q_GADGET
    QML_VALUE_TYPE(fernloRadialGradient)
    Q_PROPERTY(double radiusFactor MEMBER radiusFactor CONSTANT)
    Q_PROPERTY(QColor centreColor MEMBER centreColor CONSTANT)
    Q_PROPERTY(QColor rimColor MEMBER rimColor CONSTANT)

public:
    double radiusFactor = 1.1;
    QColor centreColor;
    QColor rimColor;

    friend bool operator==(const FernloRadialGradient &, const FernloRadialGradient &) = default;
};

// Glows, emphasis recipes and effect factors of one appearance. The three
// sets are built once on first use and shared; they switch, not blend.
// Components tell the high-contrast look by criticalEmphasis.plain, never by
// the appearance mode.
struct FernloEffects
{
    Q_GADGET
    QML_VALUE_TYPE(fernloEffects)
    Q_PROPERTY(korvo::ds::EmphasisSpec criticalEmphasis MEMBER criticalEmphasis CONSTANT)
    Q_PROPERTY(korvo::ds::EmphasisSpec lumoEmphasis MEMBER lumoEmphasis CONSTANT)
    Q_PROPERTY(korvo::ds::EmphasisSpec primaryButtonEmphasis MEMBER primaryButtonEmphasis CONSTANT)
    Q_PROPERTY(korvo::ds::EmphasisSpec selectionEmphasis MEMBER selectionEmphasis CONSTANT)
    Q_PROPERTY(bool hasCriticalTextGlow READ hasCriticalTextGlow CONSTANT)
    Q_PROPERTY(korvo::ds::GlowSpec criticalTextGlow READ criticalTextGlowOrDefault CONSTANT)
    Q_PROPERTY(bool hasSuccessGlow READ hasSuccessGlow CONSTANT)
    Q_PROPERTY(korvo::ds::GlowSpec successGlow READ successGlowOrDefault CONSTANT)
    Q_PROPERTY(korvo::ds::FernloBorderSide focusBorder MEMBER focusBorder CONSTANT)
    Q_PROPERTY(bool hasTopHighlight READ hasTopHighlight CONSTANT)
    Q_PROPERTY(QColor topHighlight READ topHighlightOrTransparent CONSTANT)
    Q_PROPERTY(double haloSpread MEMBER haloSpread CONSTANT)
    Q_PROPERTY(double ribbonInactiveOpacity MEMBER ribbonInactiveOpacity CONSTANT)
    Q_PROPERTY(double intensity MEMBER intensity CONSTANT)
    Q_PROPERTY(QColor traceCore MEMBER traceCore CONSTANT)
    Q_PROPERTY(bool hasAmbientGradient READ hasAmbientGradient CONSTANT)
    Q_PROPERTY(korvo::ds::FernloRadialGradient ambientGradient READ ambientGradientOrDefault CONSTANT)
    Q_PROPERTY(bool plainEmphasis READ plainEmphasis CONSTANT)

public:
    EmphasisSpec criticalEmphasis;
    EmphasisSpec lumoEmphasis;
    EmphasisSpec primaryButtonEmphasis;
    EmphasisSpec selectionEmphasis;
    std::optional<GlowSpec> criticalTextGlow;
    std::optional<GlowSpec> successGlow;
    FernloBorderSide focusBorder;
    std::optional<QColor> topHighlight;
    double haloSpread = 0;
    double ribbonInactiveOpacity = 1.0;
    double intensity = 1.0;
    QColor traceCore;
    std::optional<FernloRadialGradient> ambientGradient;

    // highContrast, light, else (dark, system) the dark set; same object each call.
    [[nodiscard]] static const FernloEffects &forAppearance(AppearanceMode mode);

    [[nodiscard]] FernloEffects copyWith(double newIntensity) const;
    // this while t < 0.5, other from t = 0.5 on.
    [[nodiscard]] const FernloEffects &lerp(const FernloEffects &other, double t) const;

    // The high-contrast look: criticalEmphasis has neither glow nor fill.
    [[nodiscard]] bool plainEmphasis() const { return criticalEmphasis.isPlain(); }

    [[nodiscard]] bool hasCriticalTextGlow() const { return criticalTextGlow.has_value(); }
    [[nodiscard]] GlowSpec criticalTextGlowOrDefault() const { return criticalTextGlow.value_or(GlowSpec{}); }
    [[nodiscard]] bool hasSuccessGlow() const { return successGlow.has_value(); }
    [[nodiscard]] GlowSpec successGlowOrDefault() const { return successGlow.value_or(GlowSpec{}); }
    [[nodiscard]] bool hasTopHighlight() const { return topHighlight.has_value(); }
    [[nodiscard]] QColor topHighlightOrTransparent() const { return topHighlight.value_or(QColor(Qt::transparent)); }
    [[nodiscard]] bool hasAmbientGradient() const { return ambientGradient.has_value(); }
    [[nodiscard]] FernloRadialGradient ambientGradientOrDefault() const
    {
        return ambientGradient.value_or(FernloRadialGradient{});
    }

    friend bool operator==(const FernloEffects &, const FernloEffects &) = default;
};

} // namespace korvo::ds

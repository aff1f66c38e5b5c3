#pragma once

#include "design_system/tokens/glowspec.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::ds {

// A recipe for drawing emphasised content; every part is optional. QML reads
// an absent part through its has* flag (the value then is a default).
struct EmphasisSpec
{
    Q_GADGET
    QML_VALUE_TYPE(emphasisSpec)
    Q_PROPERTY(bool hasGlow READ hasGlow CONSTANT)
    Q_PROPERTY(korvo::ds::GlowSpec glow READ glowOrDefault CONSTANT)
    Q_PROPERTY(bool hasFill READ hasFill CONSTANT)
    Q_PROPERTY(QColor fill READ fillOrTransparent CONSTANT)
    Q_PROPERTY(bool hasBorder READ hasBorder CONSTANT)
    Q_PROPERTY(korvo::ds::FernloBorderSide border READ borderOrDefault CONSTANT)
    Q_PROPERTY(bool hasAccentBar READ hasAccentBar CONSTANT)
    Q_PROPERTY(korvo::ds::FernloBorderSide accentBar READ accentBarOrDefault CONSTANT)
    Q_PROPERTY(bool plain READ isPlain CONSTANT)
    Q_PROPERTY(bool empty READ isEmpty CONSTANT)

public:
    std::optional<GlowSpec> glow;
    std::optional<QColor> fill;
    std::optional<FernloBorderSide> border;
    std::optional<FernloBorderSide> accentBar; // strip along the start edge

    [[nodiscard]] bool hasGlow() const { return glow.has_value(); }
    [[nodiscard]] bool hasFill() const { return fill.has_value(); }
    [[nodiscard]] bool hasBorder() const { return border.has_value(); }
    [[nodiscard]] bool hasAccentBar() const { return accentBar.has_value(); }
    [[nodiscard]] GlowSpec glowOrDefault() const { return glow.value_or(GlowSpec{}); }
    [[nodiscard]] QColor fillOrTransparent() const { return fill.value_or(QColor(Qt::transparent)); }
    [[nodiscard]] FernloBorderSide borderOrDefault() const { return border.value_or(FernloBorderSide{0, {}}); }
    [[nodiscard]] FernloBorderSide accentBarOrDefault() const { return accentBar.value_or(FernloBorderSide{0, {}}); }

    // Neither glow nor fill: the high-contrast look (solid outlines, no tints).
    [[nodiscard]] bool isPlain() const { return !glow && !fill; }
    [[nodiscard]] bool isEmpty() const { return !glow && !fill && !border && !accentBar; }

    friend bool operator==(const EmphasisSpec &, const EmphasisSpec &) = default;
};

} // namespace korvo::ds

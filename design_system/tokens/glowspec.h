#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// QML: GlowTechnique.GlowTechnique.bakedSprite (lower-case values are reached
// through the enum's name).
namespace GlowTechniqueNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(GlowTechnique)

// How a glow is meant to be rendered; compared by identity, order means nothing.
enum class GlowTechnique {
    analyticRRect, // box shadows around the element's rounded rectangle
    bakedSprite,   // a blurred copy of the drawing (trace, heartbeat line)
    textShadow,    // shadows under text
};
Q_ENUM_NS(GlowTechnique)
} // namespace GlowTechniqueNs

using GlowTechnique = GlowTechniqueNs::GlowTechnique;

// One shadow of a glow: zero offset, zero spread.
struct FernloBoxShadow
{
    Q_GADGET
    QML_VALUE_TYPE(fernloBoxShadow)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(double blurRadius MEMBER blurRadius CONSTANT)

public:
    QColor color;
    double blurRadius = 0;

    friend bool operator==(const FernloBoxShadow &, const FernloBoxShadow &) = default;
};

// A recipe for a glow. Components scale it by the effects' intensity (and
// their own animation phase) before drawing.
struct GlowSpec
{
    Q_GADGET
    QML_VALUE_TYPE(glowSpec)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(double blurRadius MEMBER blurRadius CONSTANT)
    Q_PROPERTY(korvo::ds::GlowTechniqueNs::GlowTechnique technique MEMBER technique CONSTANT)
    Q_PROPERTY(double intensity MEMBER intensity CONSTANT)

public:
    QColor color;
    double blurRadius = 0;
    GlowTechnique technique = GlowTechnique::analyticRRect;
    double intensity = 1.0;

    // Two shadows: alpha 0.45 x intensity at the blur radius, then 0.25 x
    // intensity at twice the radius. The colour's own alpha is replaced.
    [[nodiscard]] Q_INVOKABLE QList<korvo::ds::FernloBoxShadow> toBoxShadows() const;
    [[nodiscard]] Q_INVOKABLE korvo::ds::GlowSpec scaled(double factor) const;

    friend bool operator==(const GlowSpec &, const GlowSpec &) = default;
};

// A solid border side drawn inside the element's edge.
struct FernloBorderSide
{
    Q_GADGET
    QML_VALUE_TYPE(fernloBorderSide)
    Q_PROPERTY(double width MEMBER width CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)

public:
    double width = 1;
    QColor color;

    friend bool operator==(const FernloBorderSide &, const FernloBorderSide &) = default;
};

} // namespace korvo::ds

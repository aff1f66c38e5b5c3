#pragma once

// The focus landing ring's look and fade: a glowing outline over the panel
// the page has scrolled to, swelling twice while it fades out.
// FocusLandingRing.qml draws it.

#include "design_system/tokens/fernloeffects.h"
#include "design_system/tokens/fernloelevation.h"
#include "design_system/tokens/glowspec.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo {

struct FocusLandingRingLook {
    Q_GADGET
    QML_VALUE_TYPE(focusLandingRingLook)
    Q_PROPERTY(double borderWidth MEMBER borderWidth CONSTANT)
    Q_PROPERTY(QColor borderColor MEMBER borderColor CONSTANT)
    Q_PROPERTY(double radius MEMBER radius CONSTANT)
    Q_PROPERTY(QList<korvo::ds::FernloBoxShadow> shadows MEMBER shadows CONSTANT)
public:
    double borderWidth = 0;
    QColor borderColor;
    double radius = 0;
    // The selection glow × 1.5; empty where the appearance has no glows.
    QList<ds::FernloBoxShadow> shadows;

    [[nodiscard]] static FocusLandingRingLook resolve(const ds::FernloEffects &effects,
                                                      const ds::FernloElevation &elevation);
    friend bool operator==(const FocusLandingRingLook &, const FocusLandingRingLook &) = default;
};

// The ring's opacity at animation value `t` (0..1): (1 - t) × (0.85 + 0.15 ×
// cos(4πt)), clamped to 0..1; 1 while no animation runs.
[[nodiscard]] double focusLandingRingOpacity(std::optional<double> t);

// QML access: FocusLandingRules.look(Fernlo.effects, Fernlo.elevation).
class FocusLandingRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit FocusLandingRules(QObject *parent = nullptr);

    Q_INVOKABLE [[nodiscard]] korvo::FocusLandingRingLook look(const korvo::ds::FernloEffects &effects,
                                                               const korvo::ds::FernloElevation &elevation) const;
    // `animating` false: the full-strength outline shown while animations are off.
    Q_INVOKABLE [[nodiscard]] double opacity(double t, bool animating) const;
};

} // namespace korvo

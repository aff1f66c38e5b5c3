/*
 * Describes how raised, rounded and outlined surfaces are in one appearance, as a plain value that
 * QML reads and C++ blends. The defaults below are a working set apart from the border colour, and
 * the shipped sets replace only the elevation, border and accent-bar values.
 */
#pragma once

#include "design_system/tokens/appearancemode.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// Elevation, corner radii and stroke widths of one appearance.
struct FernloElevation
{
    Q_GADGET
    QML_VALUE_TYPE(fernloElevation)
    Q_PROPERTY(double cardElevation MEMBER cardElevation CONSTANT)
    Q_PROPERTY(double panelRadius MEMBER panelRadius CONSTANT)
    Q_PROPERTY(double cardRadius MEMBER cardRadius CONSTANT)
    Q_PROPERTY(double nestedRadius MEMBER nestedRadius CONSTANT)
    Q_PROPERTY(double buttonRadius MEMBER buttonRadius CONSTANT)
    Q_PROPERTY(double pillRadius MEMBER pillRadius CONSTANT)
    Q_PROPERTY(double dialogRadius MEMBER dialogRadius CONSTANT)
    Q_PROPERTY(double heroRadius MEMBER heroRadius CONSTANT)
    Q_PROPERTY(double borderWidth MEMBER borderWidth CONSTANT)
    Q_PROPERTY(QColor borderColor MEMBER borderColor CONSTANT)
    Q_PROPERTY(double accentBarWidth MEMBER accentBarWidth CONSTANT)

public:
    double cardElevation = 0;
    // Changing a radius here changes it in every appearance, because no shipped set overrides the
    // radii.
    double panelRadius = 8;
    double cardRadius = 16;
    double nestedRadius = 10;
    double buttonRadius = 10;
    double pillRadius = 8;
    double dialogRadius = 24;
    double heroRadius = 20;
    double borderWidth = 1;
    // Invalid until a set assigns it, unlike the numbers around it.
    QColor borderColor;
    double accentBarWidth = 3;

    // system and dark give the dark set.
    [[nodiscard]] static const FernloElevation &forAppearance(AppearanceMode mode);

    [[nodiscard]] FernloElevation lerp(const FernloElevation &other, double t) const;

    // Doubles compare exactly, so a blend that ends a rounding error away from a set is not equal
    // to it.
    friend bool operator==(const FernloElevation &, const FernloElevation &) = default;
};

} // namespace korvo::ds

/*
 * Keeps the layout distances in one value that QML reads and C++ compares and blends. The defaults
 * below are the standard set itself, so they are the place to change a distance; the high-contrast
 * set overrides a single one of them. Being doubles, the fields can hold the fractional pixels a
 * blend passes through.
 */
#pragma once

#include "design_system/tokens/appearancemode.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// Distances in logical pixels. One set serves every mode but high contrast,
// whose set differs only in a larger minimum tap target.
struct FernloSpacing
{
    Q_GADGET
    QML_VALUE_TYPE(fernloSpacing)
    Q_PROPERTY(double unit MEMBER unit CONSTANT)
    Q_PROPERTY(double panelPadding MEMBER panelPadding CONSTANT)
    Q_PROPERTY(double gap MEMBER gap CONSTANT)
    Q_PROPERTY(double contentPadding MEMBER contentPadding CONSTANT)
    Q_PROPERTY(double sectionGap MEMBER sectionGap CONSTANT)
    Q_PROPERTY(double blockGap MEMBER blockGap CONSTANT)
    Q_PROPERTY(double cardPadding MEMBER cardPadding CONSTANT)
    Q_PROPERTY(double cardPaddingWide MEMBER cardPaddingWide CONSTANT)
    Q_PROPERTY(double gutterCompact MEMBER gutterCompact CONSTANT)
    Q_PROPERTY(double gutterMedium MEMBER gutterMedium CONSTANT)
    Q_PROPERTY(double gutterLarge MEMBER gutterLarge CONSTANT)
    Q_PROPERTY(double listMaxWidth MEMBER listMaxWidth CONSTANT)
    Q_PROPERTY(double overviewMaxWidth MEMBER overviewMaxWidth CONSTANT)
    Q_PROPERTY(double dashboardMaxWidth MEMBER dashboardMaxWidth CONSTANT)
    Q_PROPERTY(double titleBarHeight MEMBER titleBarHeight CONSTANT)
    Q_PROPERTY(double gridGap MEMBER gridGap CONSTANT)
    Q_PROPERTY(double titleBarCompactHeight MEMBER titleBarCompactHeight CONSTANT)
    Q_PROPERTY(double minTarget MEMBER minTarget CONSTANT)
    Q_PROPERTY(double largeTarget MEMBER largeTarget CONSTANT)
    Q_PROPERTY(double navPaneWidth MEMBER navPaneWidth CONSTANT)
    Q_PROPERTY(double detailMinWidth MEMBER detailMinWidth CONSTANT)
    Q_PROPERTY(double detailMaxWidth MEMBER detailMaxWidth CONSTANT)
    Q_PROPERTY(double readableMaxWidth MEMBER readableMaxWidth CONSTANT)
    Q_PROPERTY(double wideMaxWidth MEMBER wideMaxWidth CONSTANT)
    Q_PROPERTY(double identitySize MEMBER identitySize CONSTANT)

public:
    // The other defaults are whole multiples of 4, such as 36 = 9 × 4, but none is computed from
    // unit: changing unit alone rescales nothing here. Keep an initializer on each field, since
    // standard() relies on them.
    double unit = 4;
    double panelPadding = 12;
    double gap = 8;
    double contentPadding = 16;
    // Same number as contentPadding and cardPadding, but a separate setting: changing one leaves
    // the others as they are.
    double sectionGap = 16;
    double blockGap = 24;
    double cardPadding = 16;
    double cardPaddingWide = 20;
    // The three gutters rise in steps of 8: 16, 24, 32.
    double gutterCompact = 16;
    double gutterMedium = 24;
    double gutterLarge = 32;
    double listMaxWidth = 1600;
    double overviewMaxWidth = 2400;
    double dashboardMaxWidth = 2400;
    double titleBarHeight = 36;
    double gridGap = 4;
    double titleBarCompactHeight = 20;
    // The one default that high contrast replaces, with 48; raising it above 48 here would make
    // the high-contrast target the smaller one.
    double minTarget = 44;
    double largeTarget = 48;
    double navPaneWidth = 280;
    // Lower bound paired with detailMaxWidth; keep it at or below 960 so the range stays
    // non-empty.
    double detailMinWidth = 560;
    double detailMaxWidth = 960;
    double readableMaxWidth = 720;
    double wideMaxWidth = 960;
    double identitySize = 48;

    [[nodiscard]] static const FernloSpacing &standard();
    [[nodiscard]] static const FernloSpacing &highContrast();
    // highContrast gives the high-contrast set, every other mode the standard one.
    [[nodiscard]] static const FernloSpacing &forAppearance(AppearanceMode mode);

    [[nodiscard]] FernloSpacing lerp(const FernloSpacing &other, double t) const;

    friend bool operator==(const FernloSpacing &, const FernloSpacing &) = default;
};

} // namespace korvo::ds

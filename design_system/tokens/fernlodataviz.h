/*
 * Holds the colours and the inactive-band opacity for drawing measurements, as a value QML can
 * read and C++ can blend between appearances.
 */
#pragma once

#include "design_system/tokens/appearancemode.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// Colours of gauges, bars and the recorder's grid.
struct FernloDataViz
{
    Q_GADGET
    QML_VALUE_TYPE(fernloDataViz)
    Q_PROPERTY(QColor track MEMBER track CONSTANT)
    Q_PROPERTY(double inactiveBandOpacity MEMBER inactiveBandOpacity CONSTANT)
    Q_PROPERTY(QColor marker MEMBER marker CONSTANT)
    Q_PROPERTY(QColor gridLine MEMBER gridLine CONSTANT)
    Q_PROPERTY(QColor frameLine MEMBER frameLine CONSTANT)

public:
    QColor track;
    // Full opacity unless a set lowers it, as dark does with 0.3 and light with 0.35; the colours
    // have no such default and start invalid.
    double inactiveBandOpacity = 1.0;
    QColor marker;
    QColor gridLine;
    QColor frameLine;

    // system and dark give the dark set.
    [[nodiscard]] static const FernloDataViz &forAppearance(AppearanceMode mode);

    [[nodiscard]] FernloDataViz lerp(const FernloDataViz &other, double t) const;

    friend bool operator==(const FernloDataViz &, const FernloDataViz &) = default;
};

} // namespace korvo::ds

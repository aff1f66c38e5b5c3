#pragma once
// The resolved colours and text styles every layer of a recorder chart
// draws with, read once from the theme's colour, data-viz and type sets.

#include "design_system/tokens/appearancemode.h"
#include "design_system/tokens/fernlotextstyle.h"

#include <QColor>
#include <QFont>

class QObject;

namespace korvo::ds {
struct FernloColors;
struct FernloDataViz;
struct FernloTypography;
} // namespace korvo::ds

namespace korvo {

// A type-set style with the colour it is drawn in; `font` is made once.
struct RecorderTextStyle {
    ds::FernloTextStyle style;
    QColor color;
    QFont font;

    RecorderTextStyle() = default;
    RecorderTextStyle(ds::FernloTextStyle style, QColor color);

    [[nodiscard]] RecorderTextStyle withColor(const QColor &other) const;
    [[nodiscard]] RecorderTextStyle withWeight(int weight) const;

    friend bool operator==(const RecorderTextStyle &a, const RecorderTextStyle &b)
    {
        return a.style == b.style && a.color == b.color;
    }
};

struct RecorderStyle {
    QColor background;
    QColor grid;
    QColor frame;
    QColor textPrimary;
    QColor textSecondary;
    QColor textMuted;
    QColor info;
    QColor accent;
    QColor neutralFill;
    QColor neutral;
    QColor staleText;
    double gridOpacity = 0.3;
    QColor shade;
    double shadeOpacity = 0.35;
    QColor axisLabel;
    QColor warningText;
    QColor criticalText;
    QColor warningFill;
    RecorderTextStyle tickLabel; // 11 px regular, tabular figures, secondary text
    RecorderTextStyle label;     // 12 px medium numeric; callers pick the colour
    RecorderTextStyle caption;   // 12 px medium letter-spaced, muted text
    // Drawn with the high-contrast colour set (the pen tip does not breathe).
    bool highContrast = false;

    // The light and high-contrast colour sets are told apart from the others
    // (the dark set, a blend during a transition) by being those constants.
    [[nodiscard]] static RecorderStyle of(const ds::FernloColors &colors, const ds::FernloDataViz &dataViz,
                                          const ds::FernloTypography &type);
    [[nodiscard]] static RecorderStyle of(ds::AppearanceMode mode);
    // The theme in scope of a QML object; the dark appearance without one.
    [[nodiscard]] static RecorderStyle of(const QObject *context);

    friend bool operator==(const RecorderStyle &, const RecorderStyle &) = default;
};

} // namespace korvo

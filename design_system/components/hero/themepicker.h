#pragma once

#include "design_system/tokens/appearancemode.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernloelevation.h"
#include "design_system/tokens/fernlospacing.h"
#include "design_system/tokens/fernlotypography.h"

#include <QList>
#include <QPolygonF>
#include <QSizeF>
#include <QString>

#include <limits>
#include <optional>

class QPainter;

namespace korvo::ds {

// One cell of the theme picker, in display order.
struct ThemePickerChoice
{
    AppearanceMode mode;
    QString label;
    QString semanticLabel;
    std::optional<QString> caption;
};
[[nodiscard]] const QList<ThemePickerChoice> &themePickerChoices();

// Widths the picker's layout rules read, measured from the theme each build.
struct ThemePickerMetrics
{
    double unit = 4;
    double border = 1;
    double gap = 8;
    double labelWidth = 0;
    double captionWidth = 0;
    double wordWidth = 0;

    [[nodiscard]] double verticalMin() const;
    [[nodiscard]] double horizontalChrome() const;
    [[nodiscard]] double horizontalMin() const;
};
[[nodiscard]] ThemePickerMetrics measureThemePicker(const FernloTypography &type, const FernloSpacing &spacing,
                                                    const FernloElevation &elevation, double textScale);

// 4, 2 or 1; an unbounded or non-numeric width gives 4.
[[nodiscard]] int themePickerColumns(double width, const ThemePickerMetrics &m);
// The horizontal layout's scene: width within 10u..16u, height max(e x 11/16, 8u).
[[nodiscard]] QSizeF themePickerHorizontalScene(double width, int columns, const ThemePickerMetrics &m);
// The cell width for a column count.
[[nodiscard]] double themePickerCellWidth(double width, int columns, const ThemePickerMetrics &m);

// The colour set and glow flag of a single-mode scene; equal when they hold
// the same colour-set object and the same flag.
struct ThemeSceneSpec
{
    const FernloColors *colors = nullptr;
    bool glow = false;
    friend bool operator==(const ThemeSceneSpec &, const ThemeSceneSpec &) = default;
};
[[nodiscard]] ThemeSceneSpec themeSceneSpec(AppearanceMode mode);

inline constexpr QRgb kThemeSplitLine = 0xFFC9D2CF;
// The area of the split scene that shows the dark side.
[[nodiscard]] QPolygonF themeSplitDarkArea(QSizeF size);

// The miniature application on a 160 x 100 grid, scaled to the size.
void paintThemeScene(QPainter &painter, QSizeF size, const ThemeSceneSpec &spec);
// A mode's scene: the split light/dark scene for system, else the mode's own.
void paintThemeSceneFor(QPainter &painter, QSizeF size, AppearanceMode mode);

} // namespace korvo::ds

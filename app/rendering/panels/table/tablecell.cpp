/*
 * Decides a table cell's text colour, background and weight from its colour mode. Inside a scope
 * the cell's colour is first sorted into a safety family, which may replace it with a theme
 * colour; outside, the colour is used as given. The column overload only gathers the row's text
 * and colour and passes them on.
 */
#include "rendering/panels/table/tablecell.h"

#include "design_system/color/legibility.h"
#include "grafana_compat/formats/valueformats.h"
#include "rendering/readings/safetyfamily.h"

#include <algorithm>
#include <cmath>

namespace korvo {

// The result is opaque. A channel of 255 at 0.18 over 0 gives 45.9, rounded to 46.
QColor tableBlendOver(const QColor &color, double alpha, const QColor &under)
{
    const double a = std::clamp(alpha, 0.0, 1.0);
    auto mix = [a](int top, int bottom) { return static_cast<int>(std::lround(top * a + bottom * (1.0 - a))); };
    return QColor(mix(color.red(), under.red()), mix(color.green(), under.green()), mix(color.blue(), under.blue()));
}

TableCellLook tableCellLook(TableCellMode mode, const QString &text, const std::optional<QColor> &color,
                            const ds::FernloColors &colors, bool inScope)
{
    TableCellLook look;
    look.text = text;
    look.textColor = colors.textPrimary;

    // Full transparency gets special treatment only in scope, and then no family is looked up.
    const bool transparent = inScope && color && color->alpha() == 0;
    std::optional<SafetyFamily> family;
    if (inScope && color && !transparent)
        family = familyOf(colors, *color);

    switch (mode) {
    case TableCellMode::none:
        break;
    case TableCellMode::text:
        if (color && !transparent) {
            // No family means out of scope here, so the colour passes unchanged. Families other
            // than alarm and warning keep the primary text colour.
            if (!family || *family == SafetyFamily::alarm)
                look.textColor = *color;
            else if (*family == SafetyFamily::warning)
                look.textColor = colors.warningText;
        }
        break;
    case TableCellMode::background:
        if (!color)
            break;
        // Set before the transparency check, so a transparent cell is still bold but has no
        // background of its own.
        look.strong = true;
        if (transparent)
            break;
        if (family && *family == SafetyFamily::neutral) {
            look.background = colors.surfaceRaised;
        } else {
            const QColor tint = family && *family == SafetyFamily::warning ? colors.warning : *color;
            look.background = tableBlendOver(tint, 0.18, colors.surface);
            // Graded from the opaque colour: a see-through colour would leave
            // the text as faint as the colour, whatever its contrast.
            QColor opaque = tint;
            opaque.setAlpha(255);
            look.textColor = ds::textGradeOf(opaque, colors.surface);
        }
        break;
    }
    return look;
}

TableCellLook tableCellLook(const TableColumn &column, int row, const ds::FernloColors &colors, bool inScope)
{
    return tableCellLook(column.mode(), formattedValueToString(column.cell(row)), column.cellColor(row), colors,
                         inScope);
}

} // namespace korvo

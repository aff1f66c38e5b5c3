#pragma once

// The colour context of everything that draws a dashboard: resolves the
// dashboard service's colour names, CSS colour names and colour literals into
// one CSS colour text for the app's appearance, with the six main hues of the
// named palette replaced by the brand colours.

#include "design_system/tokens/appearancemode.h"
#include "design_system/tokens/fernlocolors.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

// A small value: a reference to one of the design system's constant colour
// sets and the palette variant. Resolved names are cached per colour set and
// variant for the life of the program (UI thread only).
class KorvoGrafanaTheme {
public:
    // light: the light set; dark: the dark set, dark variant; highContrast:
    // the high-contrast set. system (never passed) gives the dark set with
    // the light variant.
    [[nodiscard]] static KorvoGrafanaTheme forAppearance(ds::AppearanceMode mode);

    [[nodiscard]] const ds::FernloColors &colors() const { return *m_colors; }
    [[nodiscard]] bool isDark() const { return m_isDark; }

    // A CSS colour text for a colour name or literal; "#808080" when absent.
    [[nodiscard]] QString getColorByName(const std::optional<QString> &name) const;
    // The 64 classic series colours of the theme's variant, without brand colours.
    [[nodiscard]] const QStringList &classicPalette() const;

    friend bool operator==(const KorvoGrafanaTheme &a, const KorvoGrafanaTheme &b)
    {
        return a.m_colors == b.m_colors && a.m_isDark == b.m_isDark;
    }

private:
    KorvoGrafanaTheme(const ds::FernloColors &colors, bool isDark) : m_colors(&colors), m_isDark(isDark) {}

    const ds::FernloColors *m_colors;
    bool m_isDark;
};

// The dashboard service's own resolution: named palette (exact name), "#..."
// and "rgb..." literals unchanged, CSS colour names (any case), otherwise the
// name unchanged. Absent or empty gives "#808080". No brand colours, no cache.
[[nodiscard]] QString grafanaColorByName(const std::optional<QString> &name, bool isDark);

// "#RRGGBB" in upper case; alpha is dropped.
[[nodiscard]] QString hexColor(const QColor &color);

} // namespace korvo

#pragma once

// The colour context of everything that draws a dashboard: resolves the
// dashboard service's colour names, CSS colour names and colour literals into
// one CSS colour text for the app's appearance, with the six main hues of the
// named palette replaced by the brand colours.

#include "design_system/palette/fernlopalette.h"
#include "design_system/palette/rgba.h"
#include "design_system/tokens/appearancemode.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

// A small value: a reference to one of the design system's constant colour
// palettes and the palette variant. Resolved names are cached per palette and
// variant for the life of the program (UI thread only).
class KorvoGrafanaTheme {
public:
    // light: the light palette; dark: the dark palette, dark variant;
    // highContrast: the high-contrast palette. system (never passed) gives
    // the dark palette with the light variant.
    [[nodiscard]] static KorvoGrafanaTheme forAppearance(ds::AppearanceMode mode);

    // One of the three shipped palettes (FernloPalette::dark(), light(),
    // highContrast()).
    [[nodiscard]] const ds::FernloPalette &palette() const { return *m_palette; }
    [[nodiscard]] bool isDark() const { return m_isDark; }

    // A CSS colour text for a colour name or literal; "#808080" when absent.
    [[nodiscard]] QString getColorByName(const std::optional<QString> &name) const;
    // The 64 classic series colours of the theme's variant, without brand colours.
    [[nodiscard]] const QStringList &classicPalette() const;

    friend bool operator==(const KorvoGrafanaTheme &a, const KorvoGrafanaTheme &b)
    {
        return a.m_palette == b.m_palette && a.m_isDark == b.m_isDark;
    }

private:
    KorvoGrafanaTheme(const ds::FernloPalette &palette, bool isDark) : m_palette(&palette), m_isDark(isDark) {}

    const ds::FernloPalette *m_palette;
    bool m_isDark;
};

// The dashboard service's own resolution: named palette (exact name), "#..."
// and "rgb..." literals unchanged, CSS colour names (any case), otherwise the
// name unchanged. Absent or empty gives "#808080". No brand colours, no cache.
[[nodiscard]] QString grafanaColorByName(const std::optional<QString> &name, bool isDark);

// "#RRGGBB" in upper case; alpha is dropped.
[[nodiscard]] QString hexColor(ds::Rgba color);

} // namespace korvo

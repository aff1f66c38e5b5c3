/*
 * Resolves colour names to colour texts for a light or dark appearance, the way the dashboard
 * service does, with the app's brand colours taking precedence. A KorvoGrafanaTheme pairs a
 * palette with a dark flag: getColorByName asks the brand lookup first, falls back to
 * grafanaColorByName, and caches the answer per palette and flag. grafanaColorByName works without
 * a theme and tries the named palette, then ready-made colour texts, then CSS names. The constant
 * tables become hashes and lists on first use and stay for the whole run.
 */
#include "grafana_compat/theme/korvografanatheme.h"

#include "design_system/palette/brandcolor.h"

#include <QHash>

#include <array>
#include <iterator>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Plain character literals let the table be constexpr; themePaletteByName turns them into QStrings
// once. The two colours belong to a dark and a light theme.
struct ThemeNamedColor {
    const char *name;
    const char *dark;
    const char *light;
};

// The dashboard service's named palette.
constexpr ThemeNamedColor themeNamedPalette[] = {
    {"super-light-red", "#FFA6B0", "#FF7383"},
    {"light-red", "#FF7383", "#F2495C"},
    {"red", "#F2495C", "#E02F44"},
    {"semi-dark-red", "#E02F44", "#C4162A"},
    {"dark-red", "#C4162A", "#AD0317"},
    {"super-light-orange", "#FFCB7D", "#FFB357"},
    {"light-orange", "#FFB357", "#FF9830"},
    {"orange", "#FF9830", "#FF780A"},
    {"semi-dark-orange", "#FF780A", "#FA6400"},
    {"dark-orange", "#FA6400", "#E55400"},
    {"super-light-yellow", "#FFF899", "#FFEE52"},
    {"light-yellow", "#FFEE52", "#FADE2A"},
    {"yellow", "#FADE2A", "#F2CC0C"},
    {"semi-dark-yellow", "#F2CC0C", "#E0B400"},
    {"dark-yellow", "#E0B400", "#CC9D00"},
    {"super-light-green", "#C8F2C2", "#96D98D"},
    {"light-green", "#96D98D", "#73BF69"},
    {"green", "#73BF69", "#56A64B"},
    {"semi-dark-green", "#56A64B", "#37872D"},
    {"dark-green", "#37872D", "#19730E"},
    {"super-light-blue", "#C0D8FF", "#8AB8FF"},
    {"light-blue", "#8AB8FF", "#5794F2"},
    {"blue", "#5794F2", "#3274D9"},
    {"semi-dark-blue", "#3274D9", "#1F60C4"},
    {"dark-blue", "#1F60C4", "#1250B0"},
    {"super-light-purple", "#DEB6F2", "#CA95E5"},
    {"light-purple", "#CA95E5", "#B877D9"},
    {"purple", "#B877D9", "#A352CC"},
    {"semi-dark-purple", "#A352CC", "#8F3BB8"},
    {"dark-purple", "#8F3BB8", "#7C2EA3"},
    {"transparent", "rgba(0,0,0,0)", "rgba(255, 255, 255, 0)"},
    {"text", "rgb(204, 204, 220)", "rgba(36, 41, 46, 1)"},
};
// Catches a row lost or added by accident. It checks the number of rows only, not their names or
// colours.
static_assert(std::size(themeNamedPalette) == 32);

// One value serves both appearances. Names must be in lower case, because grafanaColorByName
// lowers a name before looking here.
struct ThemeCssColor {
    const char *name;
    const char *value;
};

// The CSS named colours, one spelling of each grey (the service's table).
constexpr ThemeCssColor themeCssColors[] = {
    {"aliceblue", "#f0f8ff"}, {"antiquewhite", "#faebd7"}, {"aqua", "#00ffff"},
    {"aquamarine", "#7fffd4"}, {"azure", "#f0ffff"}, {"beige", "#f5f5dc"},
    {"bisque", "#ffe4c4"}, {"black", "#000000"}, {"blanchedalmond", "#ffebcd"},
    {"blue", "#0000ff"}, {"blueviolet", "#8a2be2"}, {"brown", "#a52a2a"},
    {"burlywood", "#deb887"}, {"cadetblue", "#5f9ea0"}, {"chartreuse", "#7fff00"},
    {"chocolate", "#d2691e"}, {"coral", "#ff7f50"}, {"cornflowerblue", "#6495ed"},
    {"cornsilk", "#fff8dc"}, {"crimson", "#dc143c"}, {"cyan", "#00ffff"},
    {"darkblue", "#00008b"}, {"darkcyan", "#008b8b"}, {"darkgoldenrod", "#b8860b"},
    {"darkgray", "#a9a9a9"}, {"darkgreen", "#006400"}, {"darkkhaki", "#bdb76b"},
    {"darkmagenta", "#8b008b"}, {"darkolivegreen", "#556b2f"}, {"darkorange", "#ff8c00"},
    {"darkorchid", "#9932cc"}, {"darkred", "#8b0000"}, {"darksalmon", "#e9967a"},
    {"darkseagreen", "#8fbc8f"}, {"darkslateblue", "#483d8b"}, {"darkslategray", "#2f4f4f"},
    {"darkturquoise", "#00ced1"}, {"darkviolet", "#9400d3"}, {"deeppink", "#ff1493"},
    {"deepskyblue", "#00bfff"}, {"dimgray", "#696969"}, {"dodgerblue", "#1e90ff"},
    {"firebrick", "#b22222"}, {"floralwhite", "#fffaf0"}, {"forestgreen", "#228b22"},
    {"fuchsia", "#ff00ff"}, {"gainsboro", "#dcdcdc"}, {"ghostwhite", "#f8f8ff"},
    {"gold", "#ffd700"}, {"goldenrod", "#daa520"}, {"gray", "#808080"},
    {"green", "#008000"}, {"greenyellow", "#adff2f"}, {"honeydew", "#f0fff0"},
    {"hotpink", "#ff69b4"}, {"indianred", "#cd5c5c"}, {"indigo", "#4b0082"},
    {"ivory", "#fffff0"}, {"khaki", "#f0e68c"}, {"lavender", "#e6e6fa"},
    {"lavenderblush", "#fff0f5"}, {"lawngreen", "#7cfc00"}, {"lemonchiffon", "#fffacd"},
    {"lightblue", "#add8e6"}, {"lightcoral", "#f08080"}, {"lightcyan", "#e0ffff"},
    {"lightgoldenrodyellow", "#fafad2"}, {"lightgreen", "#90ee90"}, {"lightgrey", "#d3d3d3"},
    {"lightpink", "#ffb6c1"}, {"lightsalmon", "#ffa07a"}, {"lightseagreen", "#20b2aa"},
    {"lightskyblue", "#87cefa"}, {"lightslategray", "#778899"}, {"lightsteelblue", "#b0c4de"},
    {"lightyellow", "#ffffe0"}, {"lime", "#00ff00"}, {"limegreen", "#32cd32"},
    {"linen", "#faf0e6"}, {"magenta", "#ff00ff"}, {"maroon", "#800000"},
    {"mediumaquamarine", "#66cdaa"}, {"mediumblue", "#0000cd"}, {"mediumorchid", "#ba55d3"},
    {"mediumpurple", "#9370db"}, {"mediumseagreen", "#3cb371"}, {"mediumslateblue", "#7b68ee"},
    {"mediumspringgreen", "#00fa9a"}, {"mediumturquoise", "#48d1cc"}, {"mediumvioletred", "#c71585"},
    {"midnightblue", "#191970"}, {"mintcream", "#f5fffa"}, {"mistyrose", "#ffe4e1"},
    {"moccasin", "#ffe4b5"}, {"navajowhite", "#ffdead"}, {"navy", "#000080"},
    {"oldlace", "#fdf5e6"}, {"olive", "#808000"}, {"olivedrab", "#6b8e23"},
    {"orange", "#ffa500"}, {"orangered", "#ff4500"}, {"orchid", "#da70d6"},
    {"palegoldenrod", "#eee8aa"}, {"palegreen", "#98fb98"}, {"paleturquoise", "#afeeee"},
    {"palevioletred", "#db7093"}, {"papayawhip", "#ffefd5"}, {"peachpuff", "#ffdab9"},
    {"peru", "#cd853f"}, {"pink", "#ffc0cb"}, {"plum", "#dda0dd"},
    {"powderblue", "#b0e0e6"}, {"purple", "#800080"}, {"rebeccapurple", "#663399"},
    {"red", "#ff0000"}, {"rosybrown", "#bc8f8f"}, {"royalblue", "#4169e1"},
    {"saddlebrown", "#8b4513"}, {"salmon", "#fa8072"}, {"sandybrown", "#f4a460"},
    {"seagreen", "#2e8b57"}, {"seashell", "#fff5ee"}, {"sienna", "#a0522d"},
    {"silver", "#c0c0c0"}, {"skyblue", "#87ceeb"}, {"slateblue", "#6a5acd"},
    {"slategray", "#708090"}, {"snow", "#fffafa"}, {"springgreen", "#00ff7f"},
    {"steelblue", "#4682b4"}, {"tan", "#d2b48c"}, {"teal", "#008080"},
    {"thistle", "#d8bfd8"}, {"tomato", "#ff6347"}, {"turquoise", "#40e0d0"},
    {"violet", "#ee82ee"}, {"wheat", "#f5deb3"}, {"white", "#ffffff"},
    {"whitesmoke", "#f5f5f5"}, {"yellow", "#ffff00"}, {"yellowgreen", "#9acd32"},
};
// A name entered twice would still pass if the total is right, but the hash would keep only the
// later row, since QHash::insert replaces an existing key.
static_assert(std::size(themeCssColors) == 141);

// The classic series palette: named entries first, then literals.
constexpr const char *themeClassicPalette[] = {
    "green", "semi-dark-yellow", "blue", "orange", "red", "purple", "dark-green", "dark-yellow",
    "dark-blue", "dark-orange", "dark-red", "dark-purple", "super-light-green", "super-light-yellow",
    "super-light-blue", "super-light-orange", "super-light-red", "super-light-purple",
    "#447EBC", "#C15C17", "#890F02", "#0A437C", "#6D1F62", "#584477", "#B7DBAB", "#F4D598",
    "#70DBED", "#F9BA8F", "#F29191", "#82B5D8", "#E5A8E2", "#AEA2E0", "#629E51", "#E5AC0E",
    "#64B0C8", "#E0752D", "#BF1B00", "#0A50A1", "#962D82", "#614D93", "#9AC48A", "#F2C96D",
    "#65C5DB", "#F9934E", "#EA6460", "#5195CE", "#D683CE", "#806EB7", "#3F6833", "#967302",
    "#2F575E", "#99440A", "#58140C", "#052B51", "#511749", "#3F2B5B", "#E0F9D7", "#FCEACA",
    "#CFFAFF", "#F9E2D2", "#FCE2DE", "#BADFF4", "#F9D9F9", "#DEDAF7",
};
// The first 18 entries are names whose colour depends on the appearance; the other 46 are hex
// texts that come out the same in both.
static_assert(std::size(themeClassicPalette) == 64);

struct ThemePaletteValue {
    QString dark;
    QString light;
};

const QHash<QString, ThemePaletteValue> &themePaletteByName()
{
    // C++ runs this initialiser once, on the first call, even when several threads arrive
    // together. The table is not changed afterwards, so the returned reference stays valid for the
    // run.
    static const QHash<QString, ThemePaletteValue> table = [] {
        QHash<QString, ThemePaletteValue> t;
        t.reserve(std::size(themeNamedPalette));
        for (const auto &c : themeNamedPalette)
            t.insert(QString::fromLatin1(c.name), {QString::fromLatin1(c.dark), QString::fromLatin1(c.light)});
        return t;
    }();
    return table;
}

const QHash<QString, QString> &themeCssByName()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        t.reserve(std::size(themeCssColors));
        for (const auto &c : themeCssColors)
            t.insert(QString::fromLatin1(c.name), QString::fromLatin1(c.value));
        return t;
    }();
    return table;
}

// The palette alone does not settle a colour: a name that is no brand colour falls back to
// grafanaColorByName, where "red" is "#E02F44" in light and "#F2495C" in dark. One shared hash
// would hand the first answer to both.
struct ResolvedColorMaps {
    QHash<QString, QString> light;
    QHash<QString, QString> dark;
};

// Keyed by the palette's address: the palettes are constants that live for
// the whole run, so an address is never reused for another palette.
std::unordered_map<const ds::FernloPalette *, ResolvedColorMaps> &resolvedColorByName()
{
    // Only getColorByName adds entries and nothing removes them, so the cache grows with the
    // number of distinct names asked for.
    static std::unordered_map<const ds::FernloPalette *, ResolvedColorMaps> caches;
    return caches;
}

QStringList themeResolvePalette(bool isDark)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(std::size(themeClassicPalette)));
    // Uses the same lookup as single names, so "semi-dark-yellow" becomes "#F2CC0C" in dark and
    // "#E0B400" in light, while "#447EBC" passes through. The order is kept, so an index means the
    // same series slot in both lists.
    for (const char *entry : themeClassicPalette)
        list.append(grafanaColorByName(QString::fromLatin1(entry), isDark));
    return list;
}

const QStringList &resolvedPalette(bool isDark)
{
    // Both lists are built on the first call, whichever is asked for. Callers get a reference into
    // these statics, which is why classicPalette can return one too.
    static const QStringList dark = themeResolvePalette(true);
    static const QStringList light = themeResolvePalette(false);
    return isDark ? dark : light;
}

} // namespace

// The palette feeds the brand lookup, and the flag selects the dark or light column of the named
// colours. High contrast therefore brings its own brand colours but shares the light named ones.
KorvoGrafanaTheme KorvoGrafanaTheme::forAppearance(ds::AppearanceMode mode)
{
    switch (mode) {
    case ds::AppearanceMode::light:
        return {ds::FernloPalette::light(), false};
    case ds::AppearanceMode::dark:
        return {ds::FernloPalette::dark(), true};
    case ds::AppearanceMode::highContrast:
        return {ds::FernloPalette::highContrast(), false};
    case ds::AppearanceMode::system:
        break;
    }
    return {ds::FernloPalette::dark(), false};
}

QString KorvoGrafanaTheme::getColorByName(const std::optional<QString> &name) const
{
    // Answered before the cache, which is keyed by the name's text. An empty name does go on, and
    // unless the brand lookup knows it, grafanaColorByName gives it the same grey.
    if (!name)
        return u"#808080"_s;
    // The index operator adds an empty pair of hashes the first time a palette is seen. References
    // into an unordered_map survive later insertions, so the ones taken here stay valid.
    ResolvedColorMaps &maps = resolvedColorByName()[m_palette];
    QHash<QString, QString> &cache = m_isDark ? maps.dark : maps.light;
    if (const auto hit = cache.constFind(*name); hit != cache.constEnd())
        return *hit;
    // A brand colour wins over a named colour of the same name. It leaves as "#RRGGBB", so any
    // transparency it has is not passed on.
    const std::optional<ds::Rgba> brand = ds::fernloBrandColor(*name, *m_palette);
    QString resolved = brand ? hexColor(*brand) : grafanaColorByName(name, m_isDark);
    cache.insert(*name, resolved);
    return resolved;
}

const QStringList &KorvoGrafanaTheme::classicPalette() const
{
    return resolvedPalette(m_isDark);
}

QString grafanaColorByName(const std::optional<QString> &name, bool isDark)
{
    if (!name || name->isEmpty())
        return u"#808080"_s;
    const auto &palette = themePaletteByName();
    // This lookup must come before the CSS table because the two share names: "green" in dark is
    // "#73BF69" here but "#008000" in CSS. It is case-sensitive, so "Green" misses it and ends up
    // with the CSS colour.
    if (const auto it = palette.constFind(*name); it != palette.constEnd())
        return isDark ? it->dark : it->light;
    // Texts that look like colours are returned as written and not checked, so a malformed "#12"
    // also comes back unchanged.
    if (name->startsWith(u'#') || name->contains(u"rgb"_s))
        return *name;
    const auto &css = themeCssByName();
    // Only the listed spelling of each grey is found: "lightgrey" gives "#d3d3d3", while
    // "lightgray" falls through to the last line.
    if (const auto it = css.constFind(name->toLower()); it != css.constEnd())
        return *it;
    // An unknown name comes back as it was, so callers must expect a text that is no colour;
    // parseDisplayColor, for one, returns nothing for "foo".
    return *name;
}

QString hexColor(ds::Rgba color)
{
    // Two digits padded with zeros keep the length at seven characters: red 10, green 171, blue 0
    // gives "#0AAB00". Alpha is left out.
    return u"#%1%2%3"_s.arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace korvo

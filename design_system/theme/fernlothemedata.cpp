/*
 * Builds one immutable theme per appearance mode from the token sets, caches it, and derives the
 * blended and wall-mount variants from it. Callers get a shared pointer from fernloTheme(), may
 * pass it through wallMountOverlay(), and read single token sets through the fl* accessors, which
 * search the extension list by type. Both caches are function-local statics that last for the
 * whole run. Because they return the same object for the same input, callers can compare themes by
 * pointer; a blend from lerp() is a new value and is not cached.
 */
#include "design_system/theme/fernlothemedata.h"

#include "design_system/tokens/tokenlerp.h"

#include <QHash>

#include <map>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

FernloThemeData buildTheme(AppearanceMode mode)
{
    const FernloColors &colors = FernloColors::forAppearance(mode);
    const FernloElevation &elevation = FernloElevation::forAppearance(mode);
    const bool highContrast = mode == AppearanceMode::highContrast;

    FernloThemeData theme;
    theme.colorScheme.dark = mode == AppearanceMode::dark;
    theme.colorScheme.primary = colors.brand;
    theme.colorScheme.secondary = colors.accent;
    theme.colorScheme.error = colors.critical;
    theme.colorScheme.onPrimary = colors.onColor;
    theme.colorScheme.onSecondary = colors.onColor;
    theme.colorScheme.onError = colors.onColor;
    theme.colorScheme.surface = colors.surface;
    theme.colorScheme.onSurface = colors.textPrimary;

    theme.dialogStyle = FernloDialogStyle{colors.surfaceRaised, elevation.cardElevation, elevation.dialogRadius,
                                          colors.borderSubtle, elevation.borderWidth};
    theme.bottomSheetStyle = FernloBottomSheetStyle{colors.surfaceRaised, 0, elevation.dialogRadius};
    theme.fontFamily = QString::fromUtf16(kFernloFontFamily);
    theme.scaffoldBackground = colors.background;

    // The order is free because lookups go by type, but each type should appear once: extension()
    // returns the first match. Typography is built at 1.2 for high contrast and at 1.0 otherwise.
    theme.extensions = {
        colors,
        FernloEffects::forAppearance(mode),
        FernloTypography::scaled(highContrast ? 1.2 : 1.0),
        FernloSpacing::forAppearance(mode),
        elevation,
        FernloMotion::standard(),
        FernloDataViz::forAppearance(mode),
    };
    return theme;
}

// The return type is the variant, so lerp() can visit extensions of different types and still
// collect the results in one list.
template<typename T>
FernloThemeExtension lerpExtension(const T &a, const FernloThemeData &other, double t)
{
    const T *b = other.extension<T>();
    if (!b)
        return a;
    return a.lerp(*b, t);
}

// There is no general definition, so a token set added to the accessors also needs its own
// specialisation here.
template<typename T>
constexpr const char *setName();
template<> constexpr const char *setName<FernloColors>() { return "FernloColors"; }
template<> constexpr const char *setName<FernloSpacing>() { return "FernloSpacing"; }
template<> constexpr const char *setName<FernloTypography>() { return "FernloTypography"; }
template<> constexpr const char *setName<FernloElevation>() { return "FernloElevation"; }
template<> constexpr const char *setName<FernloMotion>() { return "FernloMotion"; }
template<> constexpr const char *setName<FernloEffects>() { return "FernloEffects"; }
template<> constexpr const char *setName<FernloDataViz>() { return "FernloDataViz"; }

// The result refers into the theme's extension list, so it is valid only while that theme lives.
template<typename T>
const T &requireExtension(const FernloThemeData *theme)
{
    if (theme) {
        if (const T *found = theme->extension<T>())
            return *found;
    }
    // For example, flColors(nullptr) reports "Fernlo FernloColors not found in Theme", followed by
    // the advice to wrap the app.
    const QString message = u"Fernlo "_s + QLatin1StringView(setName<T>())
                            + u" not found in Theme — wrap the app in fernloTheme()."_s;
    throw std::logic_error(message.toStdString());
}

} // namespace

FernloThemeData FernloThemeData::lerp(const FernloThemeData &other, double t) const
{
    // The copy supplies what can't be blended, here the font family: this theme's below 0.5, the
    // other's from 0.5 on. The blended members are overwritten below.
    FernloThemeData r = t < 0.5 ? *this : other;
    r.colorScheme = colorScheme.lerp(other.colorScheme, t);
    r.dialogStyle = dialogStyle.lerp(other.dialogStyle, t);
    r.bottomSheetStyle = bottomSheetStyle.lerp(other.bottomSheetStyle, t);
    r.scaffoldBackground = lerpColor(scaffoldBackground, other.scaffoldBackground, t);
    // The copy already carries a full list, so appending without clearing would leave each set in
    // it twice, with the unblended one found first.
    r.extensions.clear();
    for (const auto &ext : extensions)
        r.extensions.push_back(std::visit([&](const auto &a) { return lerpExtension(a, other, t); }, ext));
    return r;
}

FernloThemePtr fernloTheme(AppearanceMode mode)
{
    // One entry per mode; the builder reads only the mode, so the other key
    // members of the cache (glow tier, form factor, platform) are constants.
    static QHash<int, FernloThemePtr> cache;
    // Indexing inserts a null pointer for a mode not seen before, so a null slot means the theme
    // has yet to be built.
    FernloThemePtr &slot = cache[static_cast<int>(mode)];
    if (!slot)
        slot = std::make_shared<const FernloThemeData>(buildTheme(mode));
    return slot;
}

FernloThemePtr wallMountOverlay(const FernloThemePtr &theme)
{
    if (!theme || !theme->extension<FernloEffects>())
        return theme;

    struct Entry
    {
        // The weak pointer lets the base theme die although its overlay is cached. The overlay is
        // an independent copy and doesn't keep the base alive either.
        std::weak_ptr<const FernloThemeData> theme;
        FernloThemePtr overlay;
    };
    static std::map<const FernloThemeData *, Entry> cache;

    // The address alone is not enough, since a new theme may be allocated where a dead one was.
    // Locking the weak pointer proves that the entry belongs to this very object.
    if (auto it = cache.find(theme.get()); it != cache.end() && it->second.theme.lock() == theme)
        return it->second.overlay;
    // Entries of dead themes are dropped only on a miss, just before a new one is added, which
    // keeps the map from growing with themes that are gone.
    std::erase_if(cache, [](const auto &kv) { return kv.second.theme.expired(); });

    FernloThemeData copy = *theme;
    // The base theme is shared and const, so the effects are replaced in a copy; the other sets
    // keep their values.
    for (auto &ext : copy.extensions) {
        if (auto *effects = std::get_if<FernloEffects>(&ext))
            ext = effects->copyWith(0.6);
    }
    auto overlay = std::make_shared<const FernloThemeData>(std::move(copy));
    cache[theme.get()] = Entry{theme, overlay};
    return overlay;
}

const FernloColors &flColors(const FernloThemeData *theme) { return requireExtension<FernloColors>(theme); }
const FernloSpacing &flSpacing(const FernloThemeData *theme) { return requireExtension<FernloSpacing>(theme); }
const FernloTypography &flType(const FernloThemeData *theme) { return requireExtension<FernloTypography>(theme); }
const FernloElevation &flElevation(const FernloThemeData *theme) { return requireExtension<FernloElevation>(theme); }
const FernloMotion &flMotion(const FernloThemeData *theme) { return requireExtension<FernloMotion>(theme); }
const FernloEffects &flEffects(const FernloThemeData *theme) { return requireExtension<FernloEffects>(theme); }
const FernloDataViz &flDataViz(const FernloThemeData *theme) { return requireExtension<FernloDataViz>(theme); }

} // namespace korvo::ds

/*
 * Checks theme data without a QML engine: which token sets each appearance mode carries, which
 * objects are shared, and how one theme is derived from others. fernloTheme hands out a cached
 * object per mode, wallMountOverlay derives a dimmed one from it, and lerp builds a separate value
 * between two themes. The fl accessors look a token set up in a theme's extensions and throw when
 * it is not there, so a theme built by hand works only for the sets put into it.
 */
#include "design_system/theme/fernlo.h"
#include "design_system/theme/fernlothemedata.h"

#include <gtest/gtest.h>

#include <QObject>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// Returns the text of the std::logic_error that the call throws. A call that throws nothing gives
// a marker instead, so a missing error shows up as a text mismatch; exceptions of other kinds pass
// through and fail the test.
std::string messageOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const std::logic_error &e) {
        return e.what();
    }
    return "(no error)";
}

TEST(FernloThemeTest, OneCachedThemePerMode)
{
    // Pointers are compared here: asking twice for a mode must give the same object, not an equal
    // one.
    const FernloThemePtr dark = fernloTheme(AppearanceMode::dark);
    EXPECT_EQ(fernloTheme(AppearanceMode::dark), dark);
    EXPECT_NE(fernloTheme(AppearanceMode::light), dark);
    EXPECT_NE(fernloTheme(AppearanceMode::system), dark) << "system is its own entry";
    EXPECT_EQ(fernloTheme(AppearanceMode::highContrast), fernloTheme(AppearanceMode::highContrast));
}

TEST(FernloThemeTest, HighContrastTheme)
{
    const FernloThemePtr theme = fernloTheme(AppearanceMode::highContrast);
    EXPECT_FALSE(theme->isDark());
    EXPECT_EQ(flColors(theme.get()).textPrimary.rgba(), 0xFF000000u);
    EXPECT_DOUBLE_EQ(flType(theme.get()).body.fontSize, 18);
    EXPECT_EQ(flSpacing(theme.get()).minTarget, 48);
    EXPECT_EQ(flElevation(theme.get()).borderWidth, 2);
    EXPECT_TRUE(flEffects(theme.get()).plainEmphasis());
}

TEST(FernloThemeTest, SystemTakesDarkSetsWithLightBrightness)
{
    const FernloThemePtr system = fernloTheme(AppearanceMode::system);
    const FernloThemePtr dark = fernloTheme(AppearanceMode::dark);
    // System borrows the dark token sets yet reports isDark() as false, so code must not infer one
    // from the other.
    EXPECT_FALSE(system->isDark());
    EXPECT_TRUE(dark->isDark());
    EXPECT_FALSE(fernloTheme(AppearanceMode::light)->isDark());
    EXPECT_EQ(flColors(system.get()), FernloColors::dark());
    EXPECT_EQ(flEffects(system.get()), FernloEffects::forAppearance(AppearanceMode::dark));
    EXPECT_EQ(flElevation(system.get()), FernloElevation::forAppearance(AppearanceMode::dark));
    EXPECT_EQ(flDataViz(system.get()), FernloDataViz::forAppearance(AppearanceMode::dark));
    EXPECT_DOUBLE_EQ(flType(system.get()).scale, 1.0);
    EXPECT_EQ(flSpacing(system.get()).minTarget, 44);
}

TEST(FernloThemeTest, StylesFollowTheTokens)
{
    const FernloThemePtr light = fernloTheme(AppearanceMode::light);
    const FernloColors &c = FernloColors::light();
    EXPECT_EQ(light->colorScheme.primary, c.brand);
    EXPECT_EQ(light->colorScheme.secondary, c.accent);
    EXPECT_EQ(light->colorScheme.error, c.critical);
    EXPECT_EQ(light->colorScheme.onError, c.onColor);
    EXPECT_EQ(light->colorScheme.onSurface, c.textPrimary);
    EXPECT_EQ(light->scaffoldBackground, c.background);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(light->dialogStyle, (FernloDialogStyle{c.surfaceRaised, 2, 24, c.borderSubtle, 1}));
    EXPECT_EQ(light->bottomSheetStyle, (FernloBottomSheetStyle{c.surfaceRaised, 0, 24}));
    EXPECT_EQ(light->fontFamily, u"packages/korvo_design_system/Inter"_s);

    // Extensions in their order: colours, effects, type, spacing, elevation, motion, data-viz.
    ASSERT_EQ(light->extensions.size(), 7u);
    // index() tells which kind of set an entry holds, so kind and position must agree: the
    // typography, third in the order, has index 2.
    for (std::size_t i = 0; i < light->extensions.size(); ++i)
        EXPECT_EQ(light->extensions[i].index(), i);
}

TEST(FernloThemeTest, WallMountOverlay)
{
    const FernloThemePtr dark = fernloTheme(AppearanceMode::dark);
    const FernloThemePtr overlay = wallMountOverlay(dark);
    EXPECT_NE(overlay, dark);
    EXPECT_EQ(wallMountOverlay(dark), overlay) << "same overlay object for the same theme";
    EXPECT_NE(wallMountOverlay(fernloTheme(AppearanceMode::light)), overlay);
    EXPECT_EQ(flEffects(overlay.get()).intensity, 0.6);
    // Put back to 1.0 the effects equal the dark ones, so the intensity is all the overlay changes
    // in them.
    EXPECT_EQ(flEffects(overlay.get()).copyWith(1.0), flEffects(dark.get()));
    EXPECT_EQ(flColors(overlay.get()), flColors(dark.get()));
    EXPECT_DOUBLE_EQ(flType(overlay.get()).body.fontSize, flType(dark.get()).body.fontSize);
    // The dimmed effects take the place of the old set; appended, they would raise the count.
    EXPECT_EQ(overlay->extensions.size(), dark->extensions.size());

    auto bare = std::make_shared<const FernloThemeData>();
    EXPECT_EQ(wallMountOverlay(bare), bare) << "a theme without effects is returned as it is";
    EXPECT_EQ(wallMountOverlay(nullptr), nullptr);

    // An overlay lives as long as its theme: a new theme gets a new overlay.
    auto transient = std::make_shared<const FernloThemeData>(*dark);
    // The copy equals dark but is another object, so it gets an overlay of its own, which the
    // second call must find again.
    const FernloThemePtr first = wallMountOverlay(transient);
    EXPECT_EQ(flEffects(first.get()).intensity, 0.6);
    EXPECT_EQ(wallMountOverlay(transient), first);
}

TEST(FernloThemeTest, AccessorsFailOutsideTheTheme)
{
    const FernloThemeData bare;
    EXPECT_EQ(messageOf([&] { (void)flSpacing(&bare); }),
              "Fernlo FernloSpacing not found in Theme — wrap the app in fernloTheme().");
    // The cast picks the overload for theme data, since the accessors also take a QObject pointer.
    // A null theme fails with the same message as one that lacks the set.
    EXPECT_EQ(messageOf([] { (void)flColors(static_cast<const FernloThemeData *>(nullptr)); }),
              "Fernlo FernloColors not found in Theme — wrap the app in fernloTheme().");
    EXPECT_EQ(messageOf([&] { (void)flDataViz(&bare); }),
              "Fernlo FernloDataViz not found in Theme — wrap the app in fernloTheme().");

    // An object that no QML engine created has no theme in scope.
    QObject loose;
    EXPECT_EQ(messageOf([&] { (void)flEffects(&loose); }),
              "Fernlo FernloEffects not found in Theme — wrap the app in fernloTheme().");
    EXPECT_EQ(Fernlo::of(&loose), nullptr);

    FernloThemeData onlyColors;
    onlyColors.extensions.emplace_back(FernloColors::light());
    // Equal addresses show that the accessor returns a reference into the theme, not a copy, so
    // the reference is good only while the theme lives.
    EXPECT_EQ(&flColors(&onlyColors), onlyColors.extension<FernloColors>());
    EXPECT_EQ(messageOf([&] { (void)flType(&onlyColors); }),
              "Fernlo FernloTypography not found in Theme — wrap the app in fernloTheme().");
}

TEST(FernloThemeTest, ThemesBlendExtensionByExtension)
{
    const FernloThemePtr light = fernloTheme(AppearanceMode::light);
    const FernloThemePtr hc = fernloTheme(AppearanceMode::highContrast);
    const FernloThemeData mid = light->lerp(*hc, 0.5);
    // Halfway between light and high contrast: 44 to 48 gives 46, and 15 to 18 gives 16.5.
    EXPECT_EQ(flSpacing(&mid).minTarget, 46);
    EXPECT_DOUBLE_EQ(flType(&mid).body.fontSize, 16.5);
    EXPECT_TRUE(flEffects(&mid).plainEmphasis()) << "effects switch to the target at 0.5";
    EXPECT_EQ(flColors(&mid), FernloColors::light().lerp(FernloColors::highContrast(), 0.5));

    // A set the other theme lacks stays as it is.
    FernloThemeData onlyColors;
    onlyColors.extensions.emplace_back(FernloColors::highContrast());
    const FernloThemeData partial = light->lerp(onlyColors, 0.7);
    EXPECT_EQ(flSpacing(&partial), flSpacing(light.get()));
    EXPECT_EQ(flColors(&partial), FernloColors::light().lerp(FernloColors::highContrast(), 0.7));
}

} // namespace

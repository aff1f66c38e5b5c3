/*
 * Settles which appearance applies and converts the modes to and from their stored names.
 */
#include "ui/appearance/appearancesignals.h"

using namespace Qt::StringLiterals;

namespace korvo {

AppearanceMode resolveAppearance(AppearanceMode choice, const AppearanceSignals &platform)
{
    if (choice != AppearanceMode::system)
        return choice;
    // Tested before the contrast, so dark brightness with high contrast on gives dark, not
    // highContrast.
    if (platform.brightness == Brightness::dark)
        return AppearanceMode::dark;
    return platform.highContrast ? AppearanceMode::highContrast : AppearanceMode::light;
}

QString appearanceModeName(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::system:
        return u"system"_s;
    case AppearanceMode::light:
        return u"light"_s;
    case AppearanceMode::dark:
        return u"dark"_s;
    case AppearanceMode::highContrast:
        return u"highContrast"_s;
    }
    // Reached only by a value outside the enum.
    return u"dark"_s;
}

AppearanceMode appearanceModeFromName(const std::optional<QString> &name)
{
    for (const auto mode : {AppearanceMode::system, AppearanceMode::light, AppearanceMode::dark,
                            AppearanceMode::highContrast}) {
        // The match is exact, capitals included: "light" gives light, but "Light" falls through to
        // dark. An absent name equals none of them.
        if (name == appearanceModeName(mode))
            return mode;
    }
    return AppearanceMode::dark;
}

} // namespace korvo

#include "moc_appearancesignals.cpp"

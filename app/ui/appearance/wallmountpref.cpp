/*
 * Stores the wall-mount choice and works out separately whether the board is active.
 */
#include "ui/appearance/wallmountpref.h"

#include "core/config/configproviders.h"
#include "core/deviceprefs/devicepreference.h"
#include "ui/appearance/appearanceproviders.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
const QString wallMountKey = u"wall_mount_display"_s;
} // namespace

bool WallMountPrefNotifier::build()
{
    return readBoolPreference(ref(), wallMountKey, false);
}

void WallMountPrefNotifier::isEnabled(bool on)
{
    setState(on);
    ref().read(preferencesProvider)->setBool(wallMountKey, on);
}

const NotifierProvider<WallMountPrefNotifier> wallMountPrefProvider(u"wallMountPrefProvider"_s);

const Provider<bool> wallMountActiveProvider(u"wallMountActiveProvider"_s, [](Ref &ref) {
    // While the preference is off, && stops before the second watch, so changes of appearance do
    // not concern this provider. High contrast does not count as dark here.
    return ref.watch(wallMountPrefProvider) && ref.watch(resolvedAppearanceProvider) == AppearanceMode::dark;
});

} // namespace korvo

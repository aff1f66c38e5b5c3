/*
 * Keeps the haptics switch in step with the preference store: loaded on build, written back on
 * change.
 */
#include "core/deviceprefs/hapticsenabled.h"

#include "core/config/configproviders.h"
#include "core/deviceprefs/devicepreference.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
const QString hapticsEnabledKey = u"haptics_enabled"_s;
} // namespace

bool HapticsEnabledNotifier::build()
{
    return readBoolPreference(ref(), hapticsEnabledKey, true);
}

void HapticsEnabledNotifier::isEnabled(bool on)
{
    setState(on);
    // Read without watching, as this is a single write; the subscription to the store comes from
    // build().
    ref().read(preferencesProvider)->setBool(hapticsEnabledKey, on);
}

const NotifierProvider<HapticsEnabledNotifier> hapticsEnabledProvider(u"hapticsEnabledProvider"_s);

} // namespace korvo

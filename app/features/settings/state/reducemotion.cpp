/*
 * Keeps one boolean both as notifier state for watchers and in the device preferences, where build
 * finds it again at the next start.
 */
#include "features/settings/state/reducemotion.h"

#include "core/config/configproviders.h"
#include "core/deviceprefs/devicepreference.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
// Shared by the read and the write; under another name a stored choice would read as off.
const QString reduceMotionKey = u"reduce_motion"_s;
} // namespace

bool ReduceMotionNotifier::build()
{
    return readBoolPreference(ref(), reduceMotionKey, false);
}

void ReduceMotionNotifier::isEnabled(bool on)
{
    setState(on);
    ref().read(preferencesProvider)->setBool(reduceMotionKey, on);
}

const NotifierProvider<ReduceMotionNotifier> reduceMotionProvider(u"reduceMotionProvider"_s);

} // namespace korvo

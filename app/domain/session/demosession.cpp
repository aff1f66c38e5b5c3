/*
 * Keeps the demo flag as watched state backed by a preference. build takes its start value from
 * the store, and set publishes the new value before writing it; both accept having no store.
 */
#include "domain/session/demosession.h"

#include "core/config/configproviders.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
const QString demoSessionKey = u"demo_session"_s;
} // namespace

std::shared_ptr<PreferenceStore> DemoSessionNotifier::store(bool watch) const
{
    try {
        // build watches, so a changed provider value rebuilds the flag; set only reads and adds no
        // dependency.
        return watch ? ref().watch(preferencesProvider) : ref().read(preferencesProvider);
    } catch (const UnimplementedError &) {
        return nullptr; // never given a store; other failures go on
    }
}

bool DemoSessionNotifier::build()
{
    const auto preferences = store(true);
    return preferences && preferences->getBool(demoSessionKey).value_or(false);
}

void DemoSessionNotifier::set(bool value)
{
    setState(value);
    const auto preferences = store(false);
    if (!preferences)
        return;
    if (value)
        preferences->setBool(demoSessionKey, true);
    else
        preferences->remove(demoSessionKey);
}

const NotifierProvider<DemoSessionNotifier> demoSessionProvider(u"demoSessionProvider"_s);

} // namespace korvo

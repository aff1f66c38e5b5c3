/*
 * Reads typed preferences and warns once per key when something is stored that cannot be used.
 * Both readers watch the store, while the log and the set of warned keys are only read and so
 * create no dependency. An empty typed read does not tell an unset key from an unreadable one, so
 * contains() is asked afterwards.
 */
#include "core/deviceprefs/devicepreference.h"

#include "core/config/configproviders.h"
#include "core/log/logprovider.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The keys already warned about; kept for the container's whole run, so a
// provider rebuilt over the same bad value does not warn again.
const Provider<std::shared_ptr<QSet<QString>>> unreadablePreferenceKeysProvider(
    u"unreadablePreferenceKeysProvider"_s, [](Ref &) { return std::make_shared<QSet<QString>>(); }, KeepAlive);

void warnOnce(const Ref &ref, const QString &key)
{
    const auto warned = ref.read(unreadablePreferenceKeysProvider);
    if (warned->contains(key))
        return;
    warned->insert(key);
    ref.read(logProvider)->warning(u"Preferences"_s, u"The value stored for %1 cannot be read; its default applies."_s.arg(key));
}

} // namespace

bool readBoolPreference(const Ref &ref, const QString &key, bool fallback)
{
    const auto store = ref.watch(preferencesProvider);
    if (const std::optional<bool> value = store->getBool(key))
        return *value;
    if (store->contains(key))
        warnOnce(ref, key);
    return fallback;
}

std::optional<qsizetype> readNamedPreference(const Ref &ref, const QString &key, const QStringList &names)
{
    const auto store = ref.watch(preferencesProvider);
    if (const std::optional<QString> text = store->getString(key)) {
        // An unknown name falls through to the contains() check below and is warned about just
        // like a value of the wrong type.
        const qsizetype at = names.indexOf(*text);
        if (at >= 0)
            return at;
    }
    if (store->contains(key))
        warnOnce(ref, key);
    return std::nullopt;
}

} // namespace korvo

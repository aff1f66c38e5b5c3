/*
 * Decides when the two push cards show and keeps the flags that silence them. Each card is a
 * provider that watches its conditions in turn and gives up at the first that fails, so a change
 * in a watched value decides the card anew. The flags share PushPreferenceFlag, which loads from
 * the preference store and sets its state before it writes. The remaining functions build texts
 * from a site or app name.
 */
#include "core/push/pushprompts.h"

#include "core/config/configproviders.h"
#include "core/push/pushproviders.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The preference store, or none when start-up gave none (tests of other parts).
std::shared_ptr<PreferenceStore> preferenceStore(Ref ref, bool watch)
{
    // build() watches, so a replaced store rebuilds the flag; a write needs the store only once
    // and reads it.
    try {
        return watch ? ref.watch(preferencesProvider) : ref.read(preferencesProvider);
    } catch (const UnimplementedError &) {
        return nullptr;
    }
}

// Default for the notify setup. Its nullopt means "not known", which the nudge does not take for
// "off", so the card stays hidden.
class NoSitePushSettings final : public SitePushSettings {
public:
    [[nodiscard]] std::optional<bool> pushEnabled(Ref &, const QString &) const override { return std::nullopt; }
    QCoro::Task<> turnOnPush(ProviderContainer &, QString) const override
    {
        // The unreachable co_return makes this a coroutine: the exception is kept in the task and
        // surfaces where it is awaited, not at the call.
        throw std::logic_error("no notify setup is installed");
        co_return;
    }
};

} // namespace

bool PushPreferenceFlag::build()
{
    const auto store = preferenceStore(ref(), true);
    return store && store->getBool(m_key).value_or(false);
}

void PushPreferenceFlag::setTrue()
{
    // State first, so watchers react without waiting for the store; with no store the flag lasts
    // only as long as this state.
    setState(true);
    if (const auto store = preferenceStore(ref(), false))
        store->setBool(m_key, true);
}

QString PushSiteNudgeDismissed::keyFor(const QString &slug)
{
    // One key per site: slug "north" gives "push_site_nudge_dismissed:north", so a dismissal there
    // leaves other sites alone.
    return u"push_site_nudge_dismissed:"_s + slug;
}

const NotifierProvider<PushPrimingDismissed> pushPrimingDismissedProvider(u"pushPrimingDismissedProvider"_s);
const NotifierProvider<PushPermissionAsked> pushPermissionAskedProvider(u"pushPermissionAskedProvider"_s);
const Family<NotifierProvider<PushSiteNudgeDismissed>, QString> pushSiteNudgeDismissedProvider =
    notifierFamily<PushSiteNudgeDismissed, QString>(u"pushSiteNudgeDismissedProvider"_s);
// Kept alive because a rebuild would fall back to unknown and hide the nudge.
const NotifierProvider<PushRegistrationNotifier> pushRegistrationProvider(u"pushRegistrationProvider"_s, KeepAlive);

const Provider<bool> pushDemoSessionProvider(u"pushDemoSessionProvider"_s, [](Ref &) { return false; });
const Provider<std::optional<PushSite>> pushActiveAlertingSiteProvider(
    u"pushActiveAlertingSiteProvider"_s, [](Ref &) { return std::optional<PushSite>(); });
const Provider<std::shared_ptr<const SitePushSettings>> sitePushSettingsProvider(
    u"sitePushSettingsProvider"_s,
    [](Ref &) -> std::shared_ptr<const SitePushSettings> { return std::make_shared<NoSitePushSettings>(); });

bool pushPermissionAskable(const PushService &, PushPermission permission)
{
    return permission == PushPermission::notDetermined;
}

const Provider<bool> pushPrimingVisibleProvider(u"pushPrimingVisibleProvider"_s, [](Ref &ref) {
    if (!ref.watch(pushSupportedProvider))
        return false;
    if (ref.watch(pushDemoSessionProvider))
        return false;
    const AsyncValue<PushPermission> permission = ref.watch(notificationPermissionProvider);
    if (!permission.hasValue())
        return false;
    if (!pushPermissionAskable(*ref.watch(pushServiceProvider), permission.value()))
        return false;
    return !ref.watch(pushPrimingDismissedProvider);
});

const Provider<std::optional<PushSite>> pushSiteNudgeProvider(
    u"pushSiteNudgeProvider"_s, [](Ref &ref) -> std::optional<PushSite> {
        if (!ref.watch(pushSupportedProvider))
            return std::nullopt;
        const AsyncValue<PushPermission> permission = ref.watch(notificationPermissionProvider);
        if (!permission.hasValue() || permission.value() != PushPermission::authorized)
            return std::nullopt;
        if (ref.watch(pushRegistrationProvider) != PushRegistration::registered)
            return std::nullopt;
        const std::optional<PushSite> site = ref.watch(pushActiveAlertingSiteProvider);
        if (!site)
            return std::nullopt;
        // Compares an optional with false: only a known false lets the nudge go on, while nullopt
        // and true both end here.
        if (ref.watch(sitePushSettingsProvider)->pushEnabled(ref, site->slug) != false)
            return std::nullopt;
        // Needs the slug, so it can only follow the site check.
        if (ref.watch(pushSiteNudgeDismissedProvider(site->slug)))
            return std::nullopt;
        return site;
    });

PushSiteNudgeCopy pushSiteNudgeCopy(const QString &siteName)
{
    // Body first, then title, in the field order of PushSiteNudgeCopy.
    return {u"This device can receive push, but push is turned off for you at "_s + siteName + u'.',
            u"Alarms at "_s + siteName + u" aren't pushed to this app"_s};
}

DisplayGuidance nativeDisplayGuidance(bool beta)
{
    const QString name = beta ? u"Fernlo Beta"_s : u"Fernlo"_s;
    return {u"Windows is not showing "_s + name + u" notifications."_s,
            {u"Open Settings, then System, then Notifications."_s, u"Turn on Notifications."_s,
             u"Find "_s + name + u" in the list and turn it on."_s, u"If Do not disturb is on, turn it off."_s,
             u"Come back here and tap Send again."_s}};
}

} // namespace korvo

/*
 * Turns the device's push state into the full row of the card and the short status line of the
 * section. Both walk the same ladder and stop at the first step that decides: demo session,
 * unsupported device, permission, registration, mute, confirmation. The builders hold no state and
 * read only their arguments, while the providers at the end gather those arguments, largely
 * through the shared deviceInputs. The mute end differs between them: the status line tests a
 * stored end against a clock reading, and the card takes one that is already active. A step
 * changed in one ladder needs the same change in the other, or the two texts disagree.
 */
#include "features/notify/state/pushalerts.h"

#include "core/config/configproviders.h"
#include "core/freshness/freshnessclock.h"
#include "core/push/devicepushstate.h"
#include "core/push/pushprompts.h"
#include "core/push/pushproviders.h"
#include "data/notify/selfnotify.h"
#include "data/sites/alertingsites.h"
#include "domain/session/demosession.h"
#include "ui/devicemute/devicemute.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr char32_t bellOffGlyph = 0xE05A; // Lucide, bell-off

const QString rowTitle = u"Alert push notifications"_s;

// Joins only the title and the subtitle; the value at the row's end is not part of the label.
QString spoken(const QString &subtitle)
{
    return u"Alert push notifications. "_s + subtitle;
}

struct UnsupportedRow {
    QString title;
    QString subtitle;
    bool attention = false;
};

// Of the reasons listed, only windowsElevated sets attention, and notificationsSummary flags that
// same one. The subtitles stay empty because the title already tells the whole reason.
UnsupportedRow unsupportedRow(PushUnsupportedReason reason)
{
    switch (reason) {
    case PushUnsupportedReason::notConfigured: return {u"Push alerts aren't available in this build"_s, {}, false};
    case PushUnsupportedReason::windowsNoIdentity:
        return {u"This installation has no package identity, so Windows cannot deliver push"_s, {}, false};
    case PushUnsupportedReason::windowsElevated:
        return {u"Push is unavailable while the app runs as administrator"_s, {}, true};
    case PushUnsupportedReason::windowsRuntimeMissing: return {u"The Windows App Runtime is missing"_s, {}, false};
    }
    // Reached only by a value outside the listed cases, which then reads like notConfigured.
    return {u"Push alerts aren't available in this build"_s, {}, false};
}

// The permission as the card and the summary take it: a reload shows as
// loading, a refresh keeps what was read before.
enum class PermissionReading { unreadable, loading, authorized, askable, refused };

PermissionReading readPermission(const AsyncValue<PushPermission> &permission)
{
    // The order of the tests matters. A reload comes first, so an error or value from the earlier
    // read is not shown as current, and the error comes before the value, so a value kept beside
    // an error does not pass as the permission.
    if (permission.isReloading())
        return PermissionReading::loading;
    if (permission.hasError())
        return PermissionReading::unreadable;
    const PushPermission *value = permission.valueOrNull();
    if (!value)
        return PermissionReading::loading;
    switch (*value) {
    case PushPermission::authorized: return PermissionReading::authorized;
    case PushPermission::notDetermined: return PermissionReading::askable;
    case PushPermission::denied: return PermissionReading::refused;
    }
    // A value outside the enumerators counts as refused, so an unknown state can never show as
    // authorized.
    return PermissionReading::refused;
}

// The tap stays at none here; a caller whose row should react sets it on the returned face, as
// authorizedFace does with registerDevice.
PushAlertsRowFace readOnlyRow(const QString &subtitle, const QString &value, bool attention, bool speak)
{
    PushAlertsRowFace row;
    row.title = rowTitle;
    row.subtitle = subtitle;
    row.value = value;
    row.attention = attention;
    if (speak)
        row.semanticLabel = spoken(subtitle);
    return row;
}

// Expects a permission already read as authorized. Registration decides first, then the mute, then
// the confirmation: a registered device that is both muted and unconfirmed reads "Muted", and "Not
// confirmed" shows only once muteEnd is empty.
PushAlertsRowFace authorizedFace(const PushAlertsInputs &inputs)
{
    if (inputs.registration != PushRegistration::registered) {
        PushAlertsRowFace row =
            readOnlyRow(notReceivingSubtitle(inputs.registration, inputs.browser), u"Not receiving"_s, true, true);
        row.warningTrailing = true;
        row.tap = PushAlertsTap::registerDevice;
        return row;
    }
    PushAlertsRowFace row;
    // No clock is consulted, so any muteEnd that is set counts as running. The caller must pass an
    // active end, not a stored one that may have passed.
    if (inputs.muteEnd)
        row = readOnlyRow(u"Muted until "_s + muteUntilLabel(*inputs.muteEnd), u"Muted"_s, false, true);
    else if (!inputs.confirmed)
        row = readOnlyRow(u"Allowed and registered \u2014 tap Send a test alert to prove it shows"_s,
                          u"Not confirmed"_s, true, true);
    else
        row = readOnlyRow(u"Critical alarms and warnings on this device"_s, u"On"_s, false, true);
    // Set for every registered outcome, the muted one too; the unconfirmed text above tells the
    // user to tap that very row.
    row.testPushSlot = true;
    return row;
}

// The common inputs of the card and the summary; the mute end is the caller's.
PushAlertsInputs deviceInputs(Ref &ref)
{
    PushAlertsInputs inputs;
    inputs.demo = ref.watch(demoSessionProvider);
    inputs.browser = ref.watch(isWebProvider);
    // Returning here, or below for an unsupported device, also leaves the later providers
    // unwatched, so their changes do not recompute the result. The skipped fields keep their
    // defaults, with the permission loading and the registration unknown, so a reader must test
    // demo and unsupported before them.
    if (inputs.demo)
        return inputs;
    inputs.unsupported = ref.watch(pushServiceProvider)->unsupportedReason();
    if (inputs.unsupported)
        return inputs;
    inputs.permission = ref.watch(notificationPermissionProvider);
    inputs.registration = ref.watch(pushRegistrationProvider);
    inputs.confirmed = ref.watch(pushConfirmedProvider);
    return inputs;
}

} // namespace

// The browser flag changes only the noToken text. The registered case is listed to complete the
// switch: authorizedFace calls this only for the other outcomes.
QString notReceivingSubtitle(PushRegistration registration, bool browser)
{
    switch (registration) {
    case PushRegistration::noToken:
        return browser ? u"This browser didn't issue a push subscription. Check that notifications are not blocked "
                         u"for this site, then tap to retry."_s
                       : u"Notifications are allowed, but this device has no push token yet. Make sure you are on "
                         u"the latest build, then tap to retry."_s;
    case PushRegistration::failed: return u"Couldn't reach the server to register this device. Tap to retry."_s;
    case PushRegistration::elevated:
        return u"Fernlo is running as administrator, and Windows does not deliver push to elevated apps. Close it "
               u"and reopen it normally."_s;
    case PushRegistration::unknown:
    case PushRegistration::registered: break;
    }
    return u"This device is not confirmed for push yet. Tap to register."_s;
}

SettingsSummary notificationsSummary(const PushAlertsInputs &inputs)
{
    if (inputs.demo)
        return {u"Off"_s, false};
    if (inputs.unsupported) {
        if (*inputs.unsupported == PushUnsupportedReason::windowsElevated)
            return {u"Not available"_s, true};
        return {u"Unavailable"_s, false};
    }
    switch (readPermission(inputs.permission)) {
    case PermissionReading::unreadable: return {u"Unknown"_s, true};
    // An empty summary, so the line does not claim "Off" before the permission is known.
    case PermissionReading::loading: return {};
    case PermissionReading::askable:
    case PermissionReading::refused: return {u"Off"_s, false};
    case PermissionReading::authorized: break;
    }
    if (inputs.registration != PushRegistration::registered)
        return {u"Not receiving"_s, true};
    // The end may be a stored one that is already over, hence the check against now. With an end
    // of 14:00 and now at 14:05 the mute no longer counts, and the confirmation decides.
    if (const std::optional<QDateTime> active = activeMuteExpiry(inputs.muteEnd, inputs.now))
        return {u"Muted until "_s + muteUntilLabel(*active), false};
    if (!inputs.confirmed)
        return {u"Not confirmed"_s, true};
    // An empty optional does not equal false, so a site whose push setting is not known falls
    // through to "On"; only a setting read as off gives "Off at" with the name.
    if (inputs.singleSiteName && inputs.singleSitePushOn == false)
        return {u"Off at "_s + *inputs.singleSiteName, true};
    return {u"On"_s, false};
}

PushAlertsRowFace pushAlertsFace(const PushAlertsInputs &inputs)
{
    if (inputs.demo) {
        return readOnlyRow(u"The shared demo account doesn't send push alerts. Sign in with your own account to get "
                           u"them on this device."_s,
                           u"Off"_s, false, true);
    }
    if (inputs.unsupported) {
        const UnsupportedRow reason = unsupportedRow(*inputs.unsupported);
        PushAlertsRowFace row;
        row.title = reason.title;
        row.subtitle = reason.subtitle;
        row.attention = reason.attention;
        // A row that asks for attention gets no leading icon (0); the others get the crossed-out
        // bell.
        row.leadingIcon = reason.attention ? 0 : bellOffGlyph;
        return row;
    }
    switch (readPermission(inputs.permission)) {
    case PermissionReading::unreadable:
        return readOnlyRow(u"Couldn't read this device's notification permission"_s, u"Unknown"_s, true, true);
    // No tap is set while loading, so neither the prompt nor the settings can be started before
    // the permission is known.
    case PermissionReading::loading: {
        PushAlertsRowFace row;
        row.title = rowTitle;
        row.loading = true;
        return row;
    }
    case PermissionReading::askable: {
        PushAlertsRowFace row;
        row.title = u"Enable push alerts"_s;
        row.subtitle = u"Get critical alarms on this device"_s;
        row.navigate = true;
        row.tap = PushAlertsTap::enable;
        return row;
    }
    case PermissionReading::refused: {
        // The browser row carries no tap and names the place to change in its text; only the row
        // below leads to openSettings.
        if (inputs.browser) {
            return readOnlyRow(u"Blocked for this site in the browser \u00B7 allow notifications in the site settings"_s,
                               u"Off"_s, false, true);
        }
        PushAlertsRowFace row =
            readOnlyRow(u"Off at the system level \u00B7 tap to open device Settings"_s, u"Off"_s, false, true);
        row.tap = PushAlertsTap::openSettings;
        return row;
    }
    case PermissionReading::authorized: break;
    }
    return authorizedFace(inputs);
}

const Provider<SettingsSummary> notificationsSummaryProvider(u"notificationsSummaryProvider"_s, [](Ref &ref) {
    PushAlertsInputs inputs = deviceInputs(ref);
    inputs.muteEnd = ref.watch(deviceMuteProvider);
    inputs.now = ref.watch(freshnessClockProvider)(); // once per computation: the summary does not tick
    // With no site list, an empty one or two and more sites, both single-site fields stay empty
    // and no site's setup is watched.
    if (const std::optional<QList<Site>> sites = ref.watch(alertingSitesProvider); sites && sites->size() == 1) {
        const Site &site = sites->first();
        inputs.singleSiteName = site.name;
        const AsyncValue<NotifySelf> self = ref.watch(selfNotifyProvider(site.slug));
        // A value alone is not enough: it may remain from an earlier read beside an error or
        // during a reload. Push at the site then stays unknown, although the name is already set.
        if (self.hasValue() && !self.hasError() && !self.isReloading())
            inputs.singleSitePushOn = self.value().pushEnabled;
    }
    return notificationsSummary(inputs);
});

const Provider<PushAlertsInputs> pushAlertsInputsProvider(u"pushAlertsInputsProvider"_s, [](Ref &ref) {
    PushAlertsInputs inputs = deviceInputs(ref);
    // The active mute ticks, so it is watched only where the card can show it; demo and
    // unsupported rows are not recomputed by it.
    if (!inputs.demo && !inputs.unsupported)
        inputs.muteEnd = ref.watch(deviceMutedUntilProvider);
    return inputs;
});

const Provider<bool> quietTimeVisibleProvider(u"quietTimeVisibleProvider"_s, [](Ref &ref) {
    return ref.watch(pushSupportedProvider) && !ref.watch(demoSessionProvider);
});

// The exact opposite of unmuteActionVisibleProvider over the same source, so one of the two
// actions shows at any time. Keep both on that source.
const Provider<bool> muteActionVisibleProvider(u"muteActionVisibleProvider"_s, [](Ref &ref) {
    return !ref.watch(deviceMutedUntilProvider).has_value();
});

const Provider<bool> unmuteActionVisibleProvider(u"unmuteActionVisibleProvider"_s, [](Ref &ref) {
    return ref.watch(deviceMutedUntilProvider).has_value();
});

const Provider<bool> severityChannelsProvider(u"severityChannelsProvider"_s, [](Ref &) { return false; });
const Provider<bool> alertMutesProvider(u"alertMutesProvider"_s, [](Ref &) { return false; });

} // namespace korvo

/*
 * Builds the rows of the devices settings and the section's short summary. Control starts in
 * mergedDeviceRowsProvider, which watches the inputs, copies them into one DeviceRowInputs with a
 * single clock reading, and hands that to mergeDeviceRows. There the device's own row is assembled
 * field by field, while otherRow fills the rest through devicePushReading and deviceRowSubtitle.
 * The builders keep no state and take the time as an argument, so rows of one merge are judged at
 * the same instant. The push words double as keys: deviceAlertsExplanation compares them to find a
 * sentence.
 */
#include "features/site_ops/state/devicerows.h"

#include "core/config/configproviders.h"
#include "core/device/appversion.h"
#include "core/device/deviceproviders.h"
#include "core/freshness/freshnessclock.h"
#include "core/network/deviceidinterceptor.h"
#include "core/push/devicepushstate.h"
#include "data/devices/devicesproviders.h"
#include "design_system/formats/korvoformats.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

using ds::KorvoFormats;

// An id shorter than 8 characters comes back whole, so callers need no length check.
QString deviceIdShort(const QString &id)
{
    return id.left(8).toLower();
}

QString lastSeenLabel(const QDateTime &time, const QDateTime &now)
{
    // The other device's time may run ahead of this clock: 30 s ahead would give a negative age,
    // which is raised to 0 before it is worded.
    const KorvoFormats::Duration age = std::max(KorvoFormats::between(time, now), KorvoFormats::Duration(0));
    return KorvoFormats::relativeAgo(age);
}

// The order of the tests is the precedence, and the first match wins. A device that is muted and
// also has no push token reads "Muted until …" without attention; only once the mute has ended
// does the missing token show.
DevicePushReading devicePushReading(const DeviceSummary &device, const QDateTime &now)
{
    if (!device.alertsEnabled)
        return {false, u"Alerts are switched off on this device."_s, u"Off"_s};
    // The time is dereferenced without a check of its own, so this relies on muted() being true
    // only when mutedUntil is set.
    if (device.muted(now))
        return {false, u"Alerts resume automatically."_s, u"Muted until "_s + muteUntilLabel(*device.mutedUntil)};
    if (!device.hasPushToken)
        return {true, u"The server has no working push address for it."_s, u"Not receiving"_s};
    // An unset value does not equal false, so a device that has reported nothing passes this test
    // and is caught by the next.
    if (device.notificationsEnabled == false)
        return {true, u"Notifications are turned off on that device."_s, u"Not receiving"_s};
    // Tests for a missing report, not for a reported "no", which has already returned above.
    if (!device.notificationsEnabled)
        return {true, u"That device has not reported whether notifications are allowed. Update Fernlo on it."_s,
                u"Not confirmed"_s};
    return {false, u"Critical alarms and warnings are sent here."_s, u"On"_s};
}

// Channel "beta" with version "2.1" starts the line as "Fernlo Beta 2.1"; a channel other than
// "beta" reads as plain "Fernlo".
QString deviceRowSubtitle(const QString &channel, const std::optional<QString> &appVersion, bool thisDevice,
                          const QDateTime &now, const std::optional<QString> &osVersion, DevicePlatform platform,
                          const std::optional<QDateTime> &updatedAt)
{
    QString app = channel == u"beta"_s ? u"Fernlo Beta"_s : u"Fernlo"_s;
    if (appVersion)
        app += u' ' + *appVersion;
    QString second;
    // This device shows its system instead of an age, so updatedAt is ignored for it. For another
    // device a missing time becomes the 1970 epoch, which reads as a very old sighting instead of
    // leaving the line blank.
    if (thisDevice)
        second = osVersion ? *osVersion : platformLabel(platform);
    else
        second = u"Last seen "_s + lastSeenLabel(updatedAt.value_or(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)), now);
    return app + KorvoFormats::separator() + second;
}

namespace {

DeviceRow otherRow(const DeviceSummary &device, const QDateTime &now)
{
    DeviceRow row;
    row.deviceId = device.deviceId;
    row.label = device.label ? *device.label : platformLabel(device.platform);
    row.platform = device.platform;
    row.channel = device.channel;
    row.appVersion = device.appVersion;
    row.osVersion = device.osVersion;
    row.updatedAt = device.updatedAt;
    // Value, attention and detail come from one reading, so they cannot disagree. Since the detail
    // is set here, deviceAlertsExplanation returns it directly for these rows.
    const DevicePushReading reading = devicePushReading(device, now);
    row.pushValue = reading.value;
    row.attention = reading.attention;
    row.alertsDetail = reading.detail;
    row.subtitle = deviceRowSubtitle(device.channel, device.appVersion, false, now, device.osVersion, device.platform,
                                     device.updatedAt);
    row.semanticLabel = row.label + u". "_s + row.subtitle;
    return row;
}

} // namespace

QList<DeviceRow> mergeDeviceRows(const DeviceRowInputs &inputs)
{
    std::optional<DeviceSummary> mine;
    QList<DeviceSummary> others;
    // Only the first entry with this device's id becomes its own; a further one with the same id
    // stays among the others.
    for (const DeviceSummary &device : inputs.devices) {
        if (!mine && device.deviceId == inputs.thisDeviceId)
            mine = device;
        else
            others.append(device);
    }
    // Newest first; entries with equal times keep the order of the list, so rows do not swap
    // places between merges of the same list.
    std::stable_sort(others.begin(), others.end(),
                     [](const DeviceSummary &a, const DeviceSummary &b) { return a.updatedAt > b.updatedAt; });

    // This row is made even when the list has no entry for the device, so the result is never
    // empty and its first row is this device. devicesFooter counts on that.
    DeviceRow own;
    own.deviceId = inputs.thisDeviceId;
    own.thisDevice = true;
    own.platform = mine ? mine->platform : DevicePlatform::windows;
    // The name in the list wins, then the one the device knows of itself, then the platform's.
    own.label = mine && mine->label ? *mine->label
                : inputs.descriptor.label ? *inputs.descriptor.label
                                          : platformLabel(own.platform);
    own.channel = mine ? mine->channel : inputs.appChannel;
    // The fallback is per field: an entry that lacks a version still takes the local one, and the
    // same holds for the OS version below.
    own.appVersion = mine && mine->appVersion ? mine->appVersion : inputs.appVersion;
    own.osVersion = mine && mine->osVersion ? mine->osVersion : inputs.descriptor.osVersion;
    if (mine)
        own.updatedAt = mine->updatedAt;
    own.subtitle = deviceRowSubtitle(own.channel, own.appVersion, true, inputs.now, own.osVersion, own.platform);
    // The push words are taken over as given, and alertsDetail stays unset, so the explanation for
    // this row has to be found from the words.
    own.pushValue = inputs.pushSummary.text;
    own.attention = inputs.pushSummary.attention;
    own.semanticLabel = own.label + u", this device. "_s + own.subtitle;

    // With A, this device and C listed, and C seen later than A, the rows are this device, C, A.
    QList<DeviceRow> rows{own};
    for (const DeviceSummary &device : std::as_const(others))
        rows.append(otherRow(device, inputs.now));
    return rows;
}

// Rows without a detail are explained by matching their push words, so these literals must stay
// equal to the words used in devicePushReading and in the push summary. Unknown words give no
// sentence.
std::optional<QString> deviceAlertsExplanation(const DeviceRow &row)
{
    if (row.alertsDetail)
        return row.alertsDetail;
    if (!row.pushValue)
        return std::nullopt;
    const QString &value = *row.pushValue;
    // Matched by prefix because the time follows the words.
    if (value.startsWith(u"Muted until"_s))
        return u"Alerts resume automatically."_s;
    if (value == u"On"_s)
        return u"Critical alarms and warnings are sent here."_s;
    if (value == u"Off"_s)
        return u"Alerts are switched off on this device."_s;
    if (value == u"Not receiving"_s) {
        return row.thisDevice ? u"Open Notifications to fix this."_s
                              : u"The server has no working push address for it."_s;
    }
    return std::nullopt;
}

QString deviceAppText(const DeviceRow &row)
{
    const QString app = row.channel == u"beta"_s ? u"Fernlo Beta"_s : u"Fernlo"_s;
    // Without a version the joined text ends in a space, which trimmed() removes.
    return (app + u' ' + row.appVersion.value_or(QString())).trimmed();
}

const Provider<std::function<QDateTime()>> devicesClockProvider(
    u"devicesClockProvider"_s, [](Ref &ref) { return ref.watch(freshnessClockProvider); }, KeepAlive);

const Provider<SettingsSummary> thisDevicePushSummaryProvider(
    u"thisDevicePushSummaryProvider"_s, [](Ref &) { return SettingsSummary{}; }, KeepAlive);

const Provider<std::optional<QList<DeviceRow>>> mergedDeviceRowsProvider(
    u"mergedDeviceRowsProvider"_s,
    [](Ref &ref) -> std::optional<QList<DeviceRow>> {
        const AsyncValue<QString> id = ref.watch(thisDeviceIdProvider);
        const AsyncValue<QList<DeviceSummary>> list = ref.watch(devicesProvider);
        const AsyncValue<DeviceDescriptor> descriptor = ref.watch(deviceDescriptorProvider);
        const std::shared_ptr<const AppConfig> config = ref.watch(appConfigProvider);
        const AsyncValue<QString> version = ref.watch(appVersionProvider);
        const std::function<QDateTime()> clock = ref.watch(devicesClockProvider);
        // An id that comes with an error counts as unknown too, since without it no list entry can
        // be told to be this device's.
        if (!id.hasValue() || id.hasError())
            return std::nullopt;
        // What is not yet known is left at its default, so this device's row can appear before the
        // list, the descriptor or the version has arrived.
        DeviceRowInputs inputs;
        if (const DeviceDescriptor *known = descriptor.valueOrNull())
            inputs.descriptor = *known;
        if (const QString *text = version.valueOrNull())
            inputs.appVersion = *text;
        inputs.appChannel = appChannelOf(*config);
        // Read once per run: the ages in the rows stand still until the provider runs again.
        inputs.now = clock();
        if (const QList<DeviceSummary> *devices = currentDevices(list))
            inputs.devices = *devices;
        inputs.thisDeviceId = id.value();
        inputs.pushSummary = ref.watch(thisDevicePushSummaryProvider);
        return mergeDeviceRows(inputs);
    },
    KeepAlive);

SettingsSummary devicesSummaryOf(const AsyncValue<QList<DeviceSummary>> &list, const AsyncValue<QString> &thisDeviceId)
{
    // An error during a new load is not reported yet; the function goes on to whatever list
    // currentDevices still offers.
    if (list.hasError() && !list.isLoading())
        return {u"Unknown"_s, true};
    const QList<DeviceSummary> *devices = currentDevices(list);
    if (!devices)
        return {};
    // Without the id there is no telling whether this device is in the list, so the list's size is
    // used as it is.
    if (!thisDeviceId.hasValue() || thisDeviceId.hasError())
        return {deviceCountLabel(int(devices->size())), false};
    const QString &mine = thisDeviceId.value();
    // Starts at 1 for this device, whose own entry then adds 0. Two other devices give 3 whether
    // this one is listed or not.
    int count = 1;
    for (const DeviceSummary &device : *devices)
        count += device.deviceId != mine ? 1 : 0;
    return {deviceCountLabel(count), false};
}

const Provider<SettingsSummary> devicesSummaryProvider(
    u"devicesSummaryProvider"_s,
    [](Ref &ref) { return devicesSummaryOf(ref.watch(devicesProvider), ref.watch(thisDeviceIdProvider)); },
    KeepAlive);

} // namespace korvo

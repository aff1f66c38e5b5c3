#pragma once
// The rows of the devices settings: this device first, from what it knows of
// itself and its own list entry, then the account's other devices, newest
// first, each with its push state in words. Pure builders over their inputs,
// and the provider that joins them.

#include "core/device/devicedescriptor.h"
#include "core/device/deviceplatform.h"
#include "core/kernel/providers.h"
#include "data/devices/devicesmodels.h"
#include "routing/settingssection.h"
#include "ui/devicemute/devicemute.h" // muteUntilLabel

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace korvo {

struct DeviceRow {
    QString deviceId;
    bool thisDevice = false;
    QString label;
    DevicePlatform platform = DevicePlatform::unknown;
    QString channel = QStringLiteral("stable");
    std::optional<QString> appVersion;
    std::optional<QString> osVersion;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> pushValue;
    bool attention = false;
    QString subtitle;
    QString semanticLabel;
    // One sentence on the push value; other devices only.
    std::optional<QString> alertsDetail;

    friend bool operator==(const DeviceRow &, const DeviceRow &) = default;
};

// The first 8 characters, lower-cased.
[[nodiscard]] QString deviceIdShort(const QString &id);
// The age of `time` at `now` ("5m ago"); a time in the future reads as 0.
[[nodiscard]] QString lastSeenLabel(const QDateTime &time, const QDateTime &now);

struct DevicePushReading {
    bool attention = false;
    QString detail;
    QString value;
    friend bool operator==(const DevicePushReading &, const DevicePushReading &) = default;
};
// The push state of another device at `now`.
[[nodiscard]] DevicePushReading devicePushReading(const DeviceSummary &device, const QDateTime &now);

// "<Fernlo or Fernlo Beta>[ <version>] · <OS version or platform label | Last seen …>".
[[nodiscard]] QString deviceRowSubtitle(const QString &channel, const std::optional<QString> &appVersion,
                                        bool thisDevice, const QDateTime &now,
                                        const std::optional<QString> &osVersion, DevicePlatform platform,
                                        const std::optional<QDateTime> &updatedAt = std::nullopt);

struct DeviceRowInputs {
    DeviceDescriptor descriptor;
    std::optional<QString> appVersion;
    QString appChannel = QStringLiteral("stable");
    QDateTime now;
    QList<DeviceSummary> devices;
    QString thisDeviceId;
    // The notifications section's own summary of push on this device.
    SettingsSummary pushSummary;
};
// This device's row followed by the others', newest first.
[[nodiscard]] QList<DeviceRow> mergeDeviceRows(const DeviceRowInputs &inputs);

// The sentence under "Push alerts" in the device sheet; none when there is nothing to explain.
[[nodiscard]] std::optional<QString> deviceAlertsExplanation(const DeviceRow &row);
// "Fernlo" or "Fernlo Beta", then the version when there is one.
[[nodiscard]] QString deviceAppText(const DeviceRow &row);

// The clock of the device rows (freshnessClockProvider's); lives for the run.
extern const Provider<std::function<QDateTime()>> devicesClockProvider;

// The rows, or none while this device's id is not known; lives for the run.
extern const Provider<std::optional<QList<DeviceRow>>> mergedDeviceRowsProvider;

// The push word of this device's row: the notifications section's own summary
// of push on this device, so the two always agree. Start-up points it there;
// without that it is empty and the row shows no push word.
extern const Provider<SettingsSummary> thisDevicePushSummaryProvider;

// The devices section's status line: "Unknown" with attention while the
// list holds a failure, nothing while it loads, else the number of devices
// with this one counted once whether listed or not.
[[nodiscard]] SettingsSummary devicesSummaryOf(const AsyncValue<QList<DeviceSummary>> &list,
                                               const AsyncValue<QString> &thisDeviceId);
extern const Provider<SettingsSummary> devicesSummaryProvider;

} // namespace korvo

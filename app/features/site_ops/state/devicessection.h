#pragma once
// The devices settings section as one state: the merged rows and where the
// list stands, and the pure choice of what the "Your devices" card shows
// below its rows.

#include "features/site_ops/state/devicerows.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvo {

namespace devicetexts {
inline const QString sectionTitle = QStringLiteral("Devices");
inline const QString checkingThisDevice = QStringLiteral("Checking this device…");
inline const QString loadingDevices = QStringLiteral("Loading your devices…");
inline const QString noOtherDevices = QStringLiteral("No other devices");
inline const QString couldNotLoad = QStringLiteral("Couldn't load your other devices");
inline const QString checkConnection = QStringLiteral("Check your connection, then tap to retry.");
inline const QString serverCouldNotList = QStringLiteral("The server could not list them. Tap to retry.");
inline const QString unknownValue = QStringLiteral("Unknown");
inline const QString thisDevicePill = QStringLiteral("This device");
inline const QString thisDeviceHeader = QStringLiteral("This device");
inline const QString yourDevicesHeader = QStringLiteral("Your devices");
inline const QString yourDevicesCaption = QStringLiteral("Alerts are sent to every device that is receiving push. Tap a device for its details, or to remove one you no longer use.");
inline const QString sectionDescription = QStringLiteral("The devices on your account, and whether each one receives alerts.");
inline const QString alertsHeader = QStringLiteral("Alerts");
inline const QString pushAlerts = QStringLiteral("Push alerts");
inline const QString detailsHeader = QStringLiteral("Details");
inline const QString manageHeader = QStringLiteral("Manage");
inline const QString removeDevice = QStringLiteral("Remove device");
inline const QString notificationSettings = QStringLiteral("Notification settings");
inline const QString stopAlertsHint = QStringLiteral("To stop alerts on this device, mute it in Notifications or sign out.");
inline const QString pillSpoken = QStringLiteral("this device");
} // namespace devicetexts

// What the device sheet was closed with.
enum class DeviceSheetAction { remove, openNotifications };

enum class DevicesListPhase { loading, failed, ready };

struct DevicesSectionState {
    std::optional<QList<DeviceRow>> rows;
    DevicesListPhase list = DevicesListPhase::loading;
    // The failure is a lost connection or a time-out.
    bool networkFailure = false;
    friend bool operator==(const DevicesSectionState &, const DevicesSectionState &) = default;
};
[[nodiscard]] DevicesSectionState devicesSectionState(const std::optional<QList<DeviceRow>> &rows,
                                                      const AsyncValue<QList<DeviceSummary>> &list);
extern const Provider<DevicesSectionState> devicesSectionStateProvider;

enum class DevicesFooterKind { none, loading, failed, noOthers };
struct DevicesFooter {
    DevicesFooterKind kind = DevicesFooterKind::none;
    bool divider = false; // rows stand above it
    QString errorSubtitle;
    friend bool operator==(const DevicesFooter &, const DevicesFooter &) = default;
};
// What stands below the other devices' rows (nothing while no rows are known:
// the card then shows its loading row alone).
[[nodiscard]] DevicesFooter devicesFooter(const DevicesSectionState &state);

// The removal's confirmation and outcome texts.
[[nodiscard]] QString removeDeviceTitle(const QString &label);
[[nodiscard]] QString removeDeviceMessage(const QString &label);
[[nodiscard]] QString deviceRemovedText(const QString &label);
// The refusal's own words for a view-as refusal, else the retry sentence.
[[nodiscard]] QString deviceRemoveFailedText(std::exception_ptr error, const QString &label);

} // namespace korvo

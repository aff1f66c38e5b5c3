#pragma once

#include "core/kernel/clock.h"
#include "core/kernel/future.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace korvo {

// A short, clean description of this computer that the backend shows in
// device lists and that enrolment proposes as a passkey's name.
struct DeviceDescriptor {
    std::optional<QString> label;     // a name for this computer
    std::optional<QString> osVersion; // the operating system and its version
    friend bool operator==(const DeviceDescriptor &, const DeviceDescriptor &) = default;
};

// What the Windows device-information service reports.
struct WindowsDeviceInfo {
    QString computerName;
    QString productName;
    QString displayVersion;
    qint64 buildNumber = 0;
};

// The Linux counterpart: the host name, /etc/os-release and the kernel release.
struct LinuxDeviceInfo {
    QString hostName;
    QString prettyName;    // PRETTY_NAME, as product name
    QString name;          // NAME
    QString versionId;     // VERSION_ID, as display version
    QString kernelRelease; // uname -r, as build
};

// Nothing known (any other platform) or one of the above.
using DeviceInfo = std::variant<std::monostate, WindowsDeviceInfo, LinuxDeviceInfo>;
using DeviceInfoLoader = std::function<Future<DeviceInfo>()>;

// Keeps white space and code points from 32 up except 127 (a surrogate pair
// counts as one), collapses white-space runs to one space, trims, cuts to 64
// UTF-16 units; nothing when the result is empty.
[[nodiscard]] std::optional<QString> normalizeDescriptor(const QString &text);
// The computer name up to its first "."; the product name when the name is blank.
[[nodiscard]] QString windowsLabel(const QString &computerName, const QString &productName);
// "Windows 23H2 (build 22631)".
[[nodiscard]] QString windowsOs(const QString &displayVersion, qint64 buildNumber);
// "Debian GNU/Linux 12 (build 6.1.0-18-amd64)"; NAME defaults to "Linux".
[[nodiscard]] QString linuxOs(const QString &name, const QString &versionId, const QString &kernelRelease);

// Reads this machine's information (blocking, small reads only).
[[nodiscard]] LinuxDeviceInfo readLinuxDeviceInfo(const QString &osReleasePath = {});
// The fields of an os-release file (KEY=value lines, shell quoting).
[[nodiscard]] QHash<QString, QString> parseOsRelease(const QByteArray &contents);
// The loader for this platform.
[[nodiscard]] DeviceInfoLoader platformDeviceInfoLoader();

// Never fails: any failure or a loader slower than `timeoutMs` gives the empty descriptor.
[[nodiscard]] Future<DeviceDescriptor> describeThisDevice(DeviceInfoLoader loader = platformDeviceInfoLoader(),
                                                          qint64 timeoutMs = 3000,
                                                          TimerFactory &timers = defaultTimerFactory());

} // namespace korvo

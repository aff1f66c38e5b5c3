#pragma once
// The process-level platform services that start-up and the main window use.
// Each is an interface so that tests can inject fakes and each system brings
// its own small implementation.

#include "platform/platformerror.h"

#include <QString>

#include <cstdint>
#include <string>

class QWindow;

namespace korvo::host {

// Connects the standard streams to a console when the process has none.
class ConsoleSetup {
public:
    virtual ~ConsoleSetup() = default;
    virtual void Attach() = 0;
};

// The thread's component apartment, entered at start and left at exit.
class ComApartment {
public:
    virtual ~ComApartment() = default;
    virtual void Enter() = 0;
    virtual void Leave() = 0;
};

// Binds the process to the app runtime that push and notifications need.
class AppRuntime {
public:
    virtual ~AppRuntime() = default;
    // Answers an HRESULT; negative means the runtime is not usable.
    virtual HResult Initialize(std::uint32_t majorMinor, const QString &versionTag, std::uint64_t minVersion,
                               std::uint32_t options) = 0;
    virtual void Shutdown() = 0;
};

// Whether the process runs with a package identity, and its names.
class PackageIdentity {
public:
    virtual ~PackageIdentity() = default;
    [[nodiscard]] virtual bool HasPackageIdentity() = 0;
    [[nodiscard]] virtual QString PackageFamilyName() = 0; // empty without identity
    [[nodiscard]] virtual QString AppUserModelId() = 0;    // empty without identity
};

class Elevation {
public:
    virtual ~Elevation() = default;
    [[nodiscard]] virtual bool IsElevated() = 0;
};

// How the process was started: a plain launch, a background push or a click
// on one of the app's notifications.
struct ActivatedEventArgs {
    std::int32_t kind = 0;
    std::string pushPayload;       // kind 5000: the raw payload bytes
    QString notificationArgument;  // kind 5001: the clicked toast's launch argument
};

class ActivationSource {
public:
    virtual ~ActivationSource() = default;
    // May throw PlatformError.
    [[nodiscard]] virtual ActivatedEventArgs GetActivatedEventArgs() = 0;
};

// Makes the window's title bar follow the user's light or dark theme.
class TitleBarTheme {
public:
    virtual ~TitleBarTheme() = default;
    virtual void Apply(QWindow *window) = 0;
};

} // namespace korvo::host

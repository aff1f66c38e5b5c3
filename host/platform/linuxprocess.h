#pragma once
// Linux versions of the process-level layers. Most of what they stand for
// does not exist on Linux; each says so and does only what is true here.

#include "platform/processplatform.h"

namespace korvo::host {

// A Linux process already writes to the terminal it was started from.
class LinuxConsoleSetup final : public ConsoleSetup {
public:
    void Attach() override {}
};

// There is no component apartment to enter on Linux.
class LinuxComApartment final : public ComApartment {
public:
    void Enter() override {}
    void Leave() override {}
};

// No separate runtime needs binding on Linux: the services come with the
// system, so binding succeeds at once.
class LinuxAppRuntime final : public AppRuntime {
public:
    HResult Initialize(std::uint32_t, const QString &, std::uint64_t, std::uint32_t) override { return kSOk; }
    void Shutdown() override {}
};

// Linux programs have no package identity.
class LinuxPackageIdentity final : public PackageIdentity {
public:
    [[nodiscard]] bool HasPackageIdentity() override { return false; }
    [[nodiscard]] QString PackageFamilyName() override { return {}; }
    [[nodiscard]] QString AppUserModelId() override { return {}; }
};

// Elevated means running as root (effective user id 0).
class LinuxElevation final : public Elevation {
public:
    [[nodiscard]] bool IsElevated() override;
};

// Linux starts the program only by a plain launch (kind 0): notification
// clicks and pushes reach a running process instead.
class LinuxActivationSource final : public ActivationSource {
public:
    [[nodiscard]] ActivatedEventArgs GetActivatedEventArgs() override { return {}; }
};

// The window manager draws the title bar and follows the desktop theme itself.
class LinuxTitleBarTheme final : public TitleBarTheme {
public:
    void Apply(QWindow *) override {}
};

} // namespace korvo::host

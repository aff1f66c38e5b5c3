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

// Linux has no packages with identities: the program is always Fernlo's own
// app under the manifest's package name and application id, which is what
// push and notifications need of an identity (the loopback push stand-in and
// the notification service deliver to it without more).
class LinuxPackageIdentity final : public PackageIdentity {
public:
    [[nodiscard]] bool HasPackageIdentity() override { return true; }
    [[nodiscard]] QString PackageFamilyName() override;
    [[nodiscard]] QString AppUserModelId() override;
};

// Elevated means running as root (effective user id 0). KORVO_ELEVATED=0 or
// =1 overrides it, for tests and walks on machines that run as root.
class LinuxElevation final : public Elevation {
public:
    static constexpr const char *kOverrideVariable = "KORVO_ELEVATED";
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

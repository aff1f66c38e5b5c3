#pragma once
// The host's side of push: at start-up it finds out whether push can work in
// this process and registers for it (or, at the
// host's start, right after the window's first frame); on request it obtains a push channel URI
// for the application. Its findings answer the "capabilities" and
// "createChannel" methods of "korvo/wns".

#include "platform/processplatform.h"
#include "platform/pushplatform.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace korvo::host {

// Result of binding the app runtime at start-up; hr is meaningful only when failed.
struct BootstrapResult {
    HResult hr = kSOk;
    bool failed = false;
};

} // namespace korvo::host

namespace korvo::win {

using host::HResult;

// One answer to a channel request: an empty code means success with the URI.
struct ChannelOutcome {
    std::string code;
    std::string message;
    std::string uri;
};

class PushModule {
public:
    static constexpr std::chrono::seconds kChannelTimeout{300};

    // remoteId: the application's push identity, a 36-character GUID text.
    PushModule(host::PushPlatform &push, host::PackageIdentity &identity, host::Elevation &elevation,
               host::PoolTimer &timer, QString remoteId);

    // Never throws; records and logs what it finds. With `registerNow` false
    // the registration waits for RegisterIfDue (or the first channel request),
    // so that it need not run before the window's first frame.
    void Initialize(const host::BootstrapResult &bootstrap, bool registerNow = true);
    // Registers when Initialize left it for later; else nothing. Never throws.
    void RegisterIfDue();
    // The callback receives exactly one outcome, at once for a refusal, else
    // later on whichever thread finishes first (completion or time-out).
    void CreateChannel(std::function<void(ChannelOutcome)> callback);
    void Unregister();

    [[nodiscard]] bool supported() const { return m_supported; }
    [[nodiscard]] bool packaged() const { return m_packaged; }
    [[nodiscard]] bool elevated() const { return m_elevated; }
    [[nodiscard]] std::optional<HResult> runtimeError() const { return m_runtimeError; }
    [[nodiscard]] std::optional<HResult> registerError() const { return m_registerError; }
    [[nodiscard]] const QString &packageFamilyName() const { return m_packageFamilyName; }
    [[nodiscard]] const QString &appUserModelId() const { return m_appUserModelId; }
    [[nodiscard]] bool registered() const { return m_registered; }

private:
    void RegisterForPush();

    host::PushPlatform &m_push;
    host::PackageIdentity &m_identity;
    host::Elevation &m_elevation;
    host::PoolTimer &m_timer;
    QString m_remoteId;

    bool m_supported = false;
    bool m_packaged = false;
    bool m_elevated = false;
    std::optional<HResult> m_runtimeError;
    std::optional<HResult> m_registerError;
    QString m_packageFamilyName;
    QString m_appUserModelId;
    bool m_registered = false;
    bool m_registerDue = false;
};

} // namespace korvo::win

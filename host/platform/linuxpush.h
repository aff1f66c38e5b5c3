#pragma once
// Linux push layer until a push service is wired in: push is reported as not
// supported, and every other call fails with E_NOTIMPL rather than pretending.

#include "platform/pushplatform.h"

namespace korvo::host {

class UnsupportedPushPlatform final : public PushPlatform {
public:
    [[nodiscard]] bool IsSupported() override { return false; }
    void SetPushReceivedHandler(std::function<void(std::string)>) override {}
    void Register() override;
    void Unregister() override;
    [[nodiscard]] std::shared_ptr<ChannelRequest> CreateChannelAsync(const QUuid &) override;
};

// One-shot timers on the Qt event loop of the UI thread.
class QtPoolTimer final : public PoolTimer {
public:
    void CreateTimer(std::function<void()> handler, std::chrono::milliseconds delay) override;
};

} // namespace korvo::host

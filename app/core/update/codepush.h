#pragma once
// The app's side of the code-push runtime, which fetches patches of the
// application module on a named track and stages them for the next start:
// the runtime's handle, the status of the running patch (for About and field
// reports), and the controller that checks shortly after start and then
// every half hour and says whether a staged patch waits for a restart.

#include "core/kernel/clock.h"
#include "core/kernel/futureprovider.h"
#include "core/kernel/notifier.h"
#include "core/kernel/provider.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace korvo {

// The track every check and download names.
inline constexpr auto kCodePushTrack = "stable";

// What a check on a track found.
enum class CodePushUpdateStatus { upToDate, outdated, restartRequired, unavailable };

// The runtime as the app sees it. Every call but available() may throw.
class CodePushRuntime {
public:
    virtual ~CodePushRuntime() = default;
    [[nodiscard]] virtual bool available() const = 0;
    // The number of the running patch; none without one.
    virtual QCoro::Task<std::optional<int>> currentPatch() = 0;
    virtual QCoro::Task<CodePushUpdateStatus> checkForUpdate(QString track) = 0;
    // Completes once the patch is downloaded and staged for the next start.
    virtual QCoro::Task<> update(QString track) = 0;
};

// A build without the runtime: never available.
class NoCodePushRuntime final : public CodePushRuntime {
public:
    [[nodiscard]] bool available() const override { return false; }
    QCoro::Task<std::optional<int>> currentPatch() override;
    QCoro::Task<CodePushUpdateStatus> checkForUpdate(QString track) override;
    QCoro::Task<> update(QString track) override;
};

// The runtime's handle, made once; start-up overrides it with the real one.
extern const Provider<std::shared_ptr<CodePushRuntime>> codePushUpdaterProvider;

struct CodePushStatus {
    bool available = false;    // the runtime is present here
    std::optional<int> patch; // the running patch; none without one or when unreadable
    bool operator==(const CodePushStatus &other) const = default;
};

// Never fails: an unreadable patch reads as none.
extern const FutureProvider<CodePushStatus> codePushStatusProvider;

// True once a check found a staged patch that waits for a restart.
class UpdateController : public Notifier<bool> {
public:
    static constexpr qint64 firstCheckMs = 10'000;
    static constexpr qint64 checkEveryMs = 1'800'000;

    [[nodiscard]] bool build() override;
    // Completes when the check has ended; failures keep the flag as it was.
    QCoro::Task<> check();

private:
    std::shared_ptr<CodePushRuntime> m_runtime;
    TimerHandle m_first;
    TimerHandle m_periodic;
};

extern const NotifierProvider<UpdateController> updateReadyProvider;

} // namespace korvo

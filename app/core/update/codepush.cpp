/*
 * Exposes the code-push runtime to the app through providers and polls it for patches. The handle
 * comes from codePushUpdaterProvider, by default one that offers nothing, and both
 * codePushStatusProvider and UpdateController watch it. The controller's timers run check(), which
 * asks the runtime, downloads when the answer is outdated and then asks again. The flag behind
 * updateReadyProvider therefore turns true only when the last answer is restartRequired.
 */
#include "core/update/codepush.h"

#include "core/kernel/async.h"
#include "core/kernel/clockprovider.h"

using namespace Qt::StringLiterals;

namespace korvo {

QCoro::Task<std::optional<int>> NoCodePushRuntime::currentPatch() { co_return std::nullopt; }

QCoro::Task<CodePushUpdateStatus> NoCodePushRuntime::checkForUpdate(QString)
{
    co_return CodePushUpdateStatus::unavailable;
}

QCoro::Task<> NoCodePushRuntime::update(QString) { co_return; }

const Provider<std::shared_ptr<CodePushRuntime>> codePushUpdaterProvider(
    u"codePushUpdaterProvider"_s, [](Ref &) -> std::shared_ptr<CodePushRuntime> { return std::make_shared<NoCodePushRuntime>(); },
    KeepAlive);

const FutureProvider<CodePushStatus> codePushStatusProvider(
    u"codePushStatusProvider"_s, [](Ref ref) -> QCoro::Task<CodePushStatus> {
        const std::shared_ptr<CodePushRuntime> runtime = ref.watch(codePushUpdaterProvider);
        if (!runtime || !runtime->available())
            co_return CodePushStatus{};
        std::optional<int> patch;
        try {
            patch = co_await runtime->currentPatch();
        } catch (...) {
            // A throw costs only the patch number; the status below still reports the runtime as
            // available.
            patch = std::nullopt;
        }
        co_return CodePushStatus{true, patch};
    });

bool UpdateController::build()
{
    m_runtime = ref().watch(codePushUpdaterProvider);
    // build() can run again when the watched runtime changes, so timers of an earlier run are
    // dropped before new ones are made.
    m_first = {};
    m_periodic = {};
    ref().onDispose([this] {
        m_first = {};
        m_periodic = {};
    });
    if (m_runtime && m_runtime->available()) {
        const TimeServices time = ref().read(clockProvider);
        m_first = time.timers->singleShot(firstCheckMs, [this] { fireAndForget(check(), u"code push"_s); });
        m_periodic = time.timers->repeating(checkEveryMs, [this] { fireAndForget(check(), u"code push"_s); });
    }
    return false;
}

QCoro::Task<> UpdateController::check()
{
    const std::shared_ptr<CodePushRuntime> runtime = m_runtime;
    if (!runtime || !runtime->available())
        co_return;
    // The controller may be gone by the answer; the runtime is kept alive here.
    const AliveGuard alive = guard();
    try {
        const QString track = QString::fromLatin1(kCodePushTrack);
        CodePushUpdateStatus status = co_await runtime->checkForUpdate(track);
        if (status == CodePushUpdateStatus::outdated) {
            co_await runtime->update(track);
            // A completed update() does not prove that a patch is staged, since it may also end
            // with nothing newer to fetch. The second answer decides the flag.
            status = co_await runtime->checkForUpdate(track);
        }
        if (alive)
            setState(status == CodePushUpdateStatus::restartRequired);
    } catch (...) {
        // The next periodic check tries again.
    }
}

const NotifierProvider<UpdateController> updateReadyProvider(u"updateReadyProvider"_s, KeepAlive);

} // namespace korvo

// The code-push status and the update-ready check on the virtual clock, with
// a scripted runtime: no runtime, a patch that downloads, up to date, and a
// runtime that fails.
#include "core/update/codepush.h"

#include "core/kernel/clockprovider.h"
#include "core/kernel/container.h"
#include "core/kernel/nextturn.h"
#include "clock/virtualclock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Checks how the code-push providers turn a runtime's answers into a status value and an
// update-ready flag. A scripted runtime is handed to the provider container together with a
// virtual clock, so a test sets the script's fields, moves time and then reads the flag and the
// recorded calls. The runtime pointer is captured when the container is made, so replacing the
// runtime needs a new container, while changing its fields takes effect at the next call.
// Listeners are held in locals for as long as the test needs the provider to react.
class ScriptedRuntime final : public CodePushRuntime {
public:
    [[nodiscard]] bool available() const override { return present; }
    QCoro::Task<std::optional<int>> currentPatch() override
    {
        // The body is a coroutine, so this exception is kept in the task and reaches the caller
        // when it awaits the task, not at the call.
        if (patchFails)
            throw std::runtime_error("unreadable");
        co_return patch;
    }
    QCoro::Task<CodePushUpdateStatus> checkForUpdate(QString track) override
    {
        // The call is recorded before the failure switch is tested, so failed checks are counted
        // too.
        calls << u"check "_s + track;
        if (checkFails)
            throw std::runtime_error("no answer");
        // A staged patch outranks the scripted status: with status outdated, the check after a
        // successful update answers restartRequired.
        co_return staged ? CodePushUpdateStatus::restartRequired : status;
    }
    QCoro::Task<> update(QString track) override
    {
        calls << u"update "_s + track;
        if (downloadFails)
            throw std::runtime_error("download failed");
        // Set after the failure switch, so a failed download leaves the next check's answer as it
        // was.
        staged = true;
        co_return;
    }

    bool present = true;
    std::optional<int> patch;
    bool patchFails = false;
    bool checkFails = false;
    bool downloadFails = false;
    bool staged = false;
    CodePushUpdateStatus status = CodePushUpdateStatus::upToDate;
    QStringList calls;
};

class CodePush : public ::testing::Test {
protected:
    void make()
    {
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideClock(clock),
            overrideWithValue(codePushUpdaterProvider, std::shared_ptr<CodePushRuntime>(runtime)),
        });
    }
    // The status resolves over several event turns. The subscription is held while up to 20 turns
    // run, and the loop ends early once a value is there.
    CodePushStatus status()
    {
        auto watched = container->listen(codePushStatusProvider, [](const AsyncValue<CodePushStatus> &) {});
        for (int turn = 0; turn < 20 && !container->read(codePushStatusProvider).hasValue(); ++turn)
            runPendingTurns();
        return container->read(codePushStatusProvider).value();
    }
    void advance(qint64 ms)
    {
        clock->advance(ms);
        runPendingTurns();
    }

    std::shared_ptr<korvo::testing::VirtualClock> clock = std::make_shared<korvo::testing::VirtualClock>();
    std::shared_ptr<ScriptedRuntime> runtime = std::make_shared<ScriptedRuntime>();
    std::unique_ptr<ProviderContainer> container;
};

TEST_F(CodePush, StatusTellsTheRuntimeAndTheRunningPatch)
{
    struct Row {
        const char *name;
        bool present;
        std::optional<int> patch;
        bool fails;
        CodePushStatus expected;
    };
    const Row rows[] = {
        {"no runtime", false, 7, false, {false, std::nullopt}},
        {"no patch", true, std::nullopt, false, {true, std::nullopt}},
        {"patch 7", true, 7, false, {true, 7}},
        {"unreadable patch", true, 7, true, {true, std::nullopt}},
    };
    for (const Row &row : rows) {
        // Each row gets a fresh runtime, and make() follows the assignments so that the new
        // container holds this one and no state crosses rows.
        runtime = std::make_shared<ScriptedRuntime>();
        runtime->present = row.present;
        runtime->patch = row.patch;
        runtime->patchFails = row.fails;
        make();
        EXPECT_EQ(status(), row.expected) << row.name;
    }
}

TEST_F(CodePush, APatchStagedAtTheFirstCheckMakesAnUpdateReady)
{
    runtime->status = CodePushUpdateStatus::outdated;
    make();
    auto watched = container->listen(updateReadyProvider, [](const bool &) {});
    // One millisecond short of the first check, which is due at 10,000 ms.
    advance(9'999);
    EXPECT_TRUE(runtime->calls.isEmpty());
    advance(1);
    // The second check is what raises the flag: the first answers outdated, the update stages the
    // patch, and the check after it answers restartRequired.
    EXPECT_EQ(runtime->calls, (QStringList{u"check stable"_s, u"update stable"_s, u"check stable"_s}));
    EXPECT_TRUE(container->read(updateReadyProvider));
}

TEST_F(CodePush, UpToDateChecksAgainEveryHalfHourAndFailuresKeepTheFlag)
{
    make();
    auto watched = container->listen(updateReadyProvider, [](const bool &) {});
    advance(10'000);
    EXPECT_EQ(runtime->calls.size(), 1);
    EXPECT_FALSE(container->read(updateReadyProvider));
    // The clock now stands at 1,799,999 ms. The half-hour period counts from the start, not from
    // the first check at 10,000 ms, so one more millisecond triggers the second check.
    advance(1'800'000 - 10'000 - 1);
    EXPECT_EQ(runtime->calls.size(), 1);
    advance(1);
    EXPECT_EQ(runtime->calls.size(), 2) << "1,800 s after start";

    runtime->staged = true; // a patch staged meanwhile
    advance(1'800'000);
    EXPECT_TRUE(container->read(updateReadyProvider));
    runtime->checkFails = true;
    advance(1'800'000);
    EXPECT_TRUE(container->read(updateReadyProvider)) << "a failed check changes nothing";
    runtime->checkFails = false;
    // The flag is already up, so the script goes back to an unstaged, outdated patch. The check
    // then succeeds and the download throws, which must not lower the flag.
    runtime->staged = false;
    runtime->status = CodePushUpdateStatus::outdated;
    runtime->downloadFails = true;
    advance(1'800'000);
    EXPECT_TRUE(container->read(updateReadyProvider)) << "a failed download changes nothing";
}

TEST_F(CodePush, WithoutTheRuntimeNothingIsCheckedEver)
{
    runtime->present = false;
    make();
    auto watched = container->listen(updateReadyProvider, [](const bool &) {});
    // Two hours, enough to pass the first check at 10 s and four half-hour marks.
    advance(4 * 1'800'000);
    EXPECT_TRUE(runtime->calls.isEmpty());
    EXPECT_FALSE(container->read(updateReadyProvider));
}

} // namespace

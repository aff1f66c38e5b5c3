// The code entry's form rule, its resend countdown on the virtual clock and
// its verify and resend actions against a scripted owner.
#include "features/stepup/ui/codeentrymodel.h"
#include "features/stepup/ui/codeentryowner.h"
#include "stepupuifixture.h"

#include "core/network/appexception.h"
#include "features/stepup/data/stepupexception.h"

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The status is 429 whatever the code, so the tests below depend on the code and the optional wait
// alone.
StepUpException refusal(const QString &code, std::optional<std::chrono::seconds> retryAfter = std::nullopt)
{
    return StepUpException(std::make_shared<ApiException>(u"Refused"_s), 429, code, std::nullopt, std::nullopt,
                           retryAfter);
}

// An owner whose answers take `delayMs` on the default timers, then return
// or throw what the test set.
class ScriptedOwner : public QObject, public CodeEntryOwner {
public:
    QStringList codes;
    int resends = 0;
    int backs = 0;
    qint64 delayMs = 0;
    std::function<void()> verifyOutcome = [] {};
    std::function<std::chrono::seconds()> resendOutcome = [] { return 60s; };

    QCoro::Task<> verify(QString code) override
    {
        // Noted before the sleep, so a test can see that the call arrived while it is still
        // running.
        codes << code;
        if (delayMs > 0)
            co_await defaultTimerFactory().sleep(delayMs);
        // Runs after the sleep, so a thrown refusal reaches the model through the task as a late
        // answer would.
        verifyOutcome();
    }
    QCoro::Task<std::chrono::seconds> resend() override
    {
        ++resends;
        if (delayMs > 0)
            co_await defaultTimerFactory().sleep(delayMs);
        co_return resendOutcome();
    }
    void back() override { ++backs; }
};

class CodeEntry : public StepUpUiFixture {
protected:
    std::unique_ptr<CodeEntryModel> open(int initialCooldown)
    {
        // Owner and wait are set before attaching, which is when the countdown starts. The model
        // keeps a plain pointer to the fixture's owner; a test's local model is gone before the
        // owner is.
        auto model = std::make_unique<CodeEntryModel>();
        model->setOwner(&owner);
        model->setInitialCooldown(initialCooldown);
        model->attachTo(*container);
        return model;
    }
    ScriptedOwner owner;
};

} // namespace

TEST_F(CodeEntry, ThirtySecondWaitCountsDownToZeroThenStopsItsTicker)
{
    const auto model = open(30);
    EXPECT_TRUE(model->tickerRunning());
    EXPECT_EQ(model->cooldownSeconds(), 30);
    EXPECT_EQ(model->countdownLine(), u"You can send a new code in 30s."_s);
    EXPECT_FALSE(model->canResend());
    // Calling resend() directly must respect the wait too, not just the button that reads
    // canResend().
    model->resend();
    EXPECT_EQ(owner.resends, 0);

    clock.advance(1000);
    EXPECT_EQ(model->countdownLine(), u"You can send a new code in 29s."_s);
    // 30 s less 1 s and 28.1 s leaves 0.9 s. The count drops the fraction, so a resend is allowed
    // slightly before the full wait is over.
    clock.advance(28'100); // 0.9 s left: the count is 0
    EXPECT_EQ(model->cooldownSeconds(), 0);
    EXPECT_EQ(model->countdownLine(), QString());
    EXPECT_TRUE(model->canResend());
    // The three steps add up to exactly 30 s. With no timer left on the clock, a finished
    // countdown costs nothing.
    clock.advance(900);
    EXPECT_FALSE(model->tickerRunning());
    EXPECT_EQ(clock.pendingTimers(), 0);
    // A wait whose end lies in the past never counts below 0.
    clock.advance(10'000);
    EXPECT_EQ(model->cooldownSeconds(), 0);
}

TEST_F(CodeEntry, ZeroWaitRunsNoTickerAndAllowsResendAtOnce)
{
    const auto model = open(0);
    EXPECT_FALSE(model->tickerRunning());
    EXPECT_EQ(clock.pendingTimers(), 0);
    EXPECT_TRUE(model->canResend());
    EXPECT_EQ(model->countdownLine(), QString());
}

TEST_F(CodeEntry, MalformedCodesNeverReachTheOwner)
{
    const auto model = open(0);
    // The signed entries are the subtle ones: "+12345" has six characters and would convert to a
    // number, so neither a length check nor a conversion is enough. All six characters must be
    // digits.
    for (const QString &code : {u""_s, u"12345"_s, u"1234567"_s, u"12a456"_s, u"+12345"_s, u"-12345"_s}) {
        SCOPED_TRACE(code.toStdString());
        model->setCode(code);
        model->verify();
        settle();
        EXPECT_EQ(model->errorText(), u"Enter the 6-digit code from your message."_s);
        EXPECT_FALSE(model->busy());
    }
    EXPECT_TRUE(owner.codes.isEmpty());

    // Spaces around a pasted code are trimmed before the rule applies, and the owner receives the
    // trimmed code. The good submit also clears the error left by the last bad one.
    model->setCode(u" 123456 "_s);
    model->verify();
    settle();
    EXPECT_EQ(owner.codes, QStringList{u"123456"_s});
    EXPECT_EQ(model->errorText(), QString());
}

TEST_F(CodeEntry, VerifyIsBusyUntilItEndsAndShowsTheOwnersFailure)
{
    const auto model = open(0);
    owner.delayMs = 1000;
    owner.verifyOutcome = [] {
        // The 2 is the number of tries left, which the sentence below repeats.
        throw StepUpException(std::make_shared<ApiException>(u"no"_s), 400, u"code_invalid"_s, std::nullopt, 2,
                              std::nullopt);
    };
    model->setCode(u"123456"_s);
    model->verify();
    // Settling does not move the virtual clock, so the owner is still in its 1000 ms sleep and the
    // model stays busy.
    settle();
    EXPECT_TRUE(model->busy());
    // There is no wait running here, so it is the busy state alone that blocks a resend.
    EXPECT_FALSE(model->canResend());
    model->verify(); // a second submit while the first runs does nothing
    // Going back is ignored as well while the check runs.
    model->back();
    EXPECT_EQ(owner.codes.size(), 1);
    EXPECT_EQ(owner.backs, 0);

    clock.advance(1000);
    settle();
    EXPECT_FALSE(model->busy());
    EXPECT_EQ(model->errorText(), u"That code isn't right. 2 tries left."_s);
    EXPECT_EQ(model->code(), u"123456"_s); // the typed code stays
    model->back();
    EXPECT_EQ(owner.backs, 1);
}

TEST_F(CodeEntry, ResendOutcomes)
{
    const auto model = open(0);

    // Sent: the info line and a new countdown from the answer's wait.
    owner.resendOutcome = [] { return 45s; };
    model->resend();
    settle();
    EXPECT_EQ(model->infoText(), u"A new code is on its way."_s);
    EXPECT_EQ(model->cooldownSeconds(), 45);
    EXPECT_TRUE(model->tickerRunning());
    // Let the whole wait pass, because the next resend would be ignored during the countdown.
    clock.advance(45'000);
    EXPECT_FALSE(model->tickerRunning());

    // Refused with a wait: only the countdown, no error line.
    owner.resendOutcome = []() -> std::chrono::seconds { throw refusal(u"resend_cooldown"_s, 20s); };
    // The countdown itself tells the user what to do, so a refusal with a wait shows no sentence.
    // The info line from the earlier success must go, since no new code was sent.
    model->resend();
    settle();
    EXPECT_EQ(model->errorText(), QString());
    EXPECT_EQ(model->infoText(), QString());
    EXPECT_EQ(model->cooldownSeconds(), 20);
    EXPECT_FALSE(model->busy());
    clock.advance(20'000);

    // Refused without a wait (or with none positive): its sentence.
    for (const std::optional<std::chrono::seconds> wait : {std::optional<std::chrono::seconds>(), std::optional(0s)}) {
        owner.resendOutcome = [wait]() -> std::chrono::seconds { throw refusal(u"send_failed"_s, wait); };
        model->resend();
        settle();
        EXPECT_EQ(model->errorText(), u"We couldn't send the code. Try again, or choose another way."_s);
        EXPECT_EQ(model->cooldownSeconds(), 0);
    }
}

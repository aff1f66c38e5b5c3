/*
 * Provides a scripted client and small helpers for driving a sheet through success, waiting and
 * failure. The writes verify, resend, setRules and addMethod share one order: record the call,
 * wait at the gate, throw a pending failure, then answer. A test therefore sets the answers, the
 * failure and any hold before it triggers the write, and can inspect the calls while the write is
 * still waiting. Adding and deleting also change the state that later reads return, so a sheet
 * that reloads sees the result.
 */
#pragma once
// A notify client of our own for the sheet tests: it records each call, can
// hold one in flight until the test releases it, and answers or fails as
// the test says. Its reads answer `self`.

#include "core/kernel/future.h"
#include "data/notify/notifyexception.h"
#include "data/notify/selfnotify.h"
#include "data/notify/tolvannotifyclient.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace korvo::testing {

class FakeNotifyClient final : public TolvanNotifyClient {
public:
    // The overrides here do not go through the base class, so it is given a null pointer.
    FakeNotifyClient() : TolvanNotifyClient(nullptr) {}

    // Counted but not logged in calls, and neither held nor failed, so a reload cannot disturb a
    // check on the list of writes.
    QCoro::Task<NotifySelf> read(QString) override
    {
        ++reads;
        // Returns a copy, so a later add or delete does not alter a state already handed out.
        co_return NotifySelf(self);
    }
    // The arguments are taken by value because they must outlive the suspension at the gate.
    QCoro::Task<NotifyMethod> verify(QString site, QString methodId, int code) override
    {
        calls.append(QStringLiteral("verify %1 %2 %3").arg(site, methodId, QString::number(code)));
        co_await gate();
        // Checked after the gate, so a failure set while the call is held still takes effect.
        rethrow();
        co_return NotifyMethod(methodAnswer);
    }
    QCoro::Task<NotifyResendReceipt> resend(QString site, QString methodId) override
    {
        calls.append(QStringLiteral("resend %1 %2").arg(site, methodId));
        co_await gate();
        rethrow();
        co_return NotifyResendReceipt(resendAnswer);
    }
    QCoro::Task<NotifyMethod> setRules(QString site, QString methodId, QList<int> afterMinutes,
                                       bool acknowledgeSilent) override
    {
        QStringList minutes;
        for (const int m : afterMinutes)
            minutes.append(QString::number(m));
        // Minutes {0, 5} with acknowledgement are logged as "[0,5] silent" after the ids; an empty
        // list gives "[]".
        calls.append(QStringLiteral("rules %1 %2 [%3] %4")
                         .arg(site, methodId, minutes.join(u','), acknowledgeSilent ? QStringLiteral("silent")
                                                                                    : QStringLiteral("-")));
        co_await gate();
        rethrow();
        co_return NotifyMethod(methodAnswer);
    }

    QCoro::Task<NotifyAddReceipt> addMethod(QString site, QString channel, QString label, QString value) override
    {
        calls.append(QStringLiteral("add %1 %2 %3 %4").arg(site, channel, label, value));
        co_await gate();
        rethrow();
        NotifyMethod added;
        // The id comes from the prepared receipt, so the method in the list and the receipt name
        // the same one.
        added.id = addAnswer.id;
        added.channel = channel;
        added.label = label;
        added.display = value;
        added.state = NotifyMethodState::unverified;
        // Reached only when no failure was thrown, so a refused add leaves the state as it was.
        self.methods.append(added);
        co_return NotifyAddReceipt(addAnswer);
    }
    // Answers at once, without the gate or the failure check; a pending failure stays for a later
    // write. An id that matches nothing removes nothing.
    QCoro::Task<NotifyDeleteReceipt> deleteMethod(QString site, QString methodId) override
    {
        calls.append(QStringLiteral("delete %1 %2").arg(site, methodId));
        self.methods.removeIf([&](const NotifyMethod &m) { return m.id == methodId; });
        co_return NotifyDeleteReceipt{};
    }

    // The next write waits until release().
    void hold() { m_gate = std::make_shared<Promise<void>>(); }
    void release()
    {
        // The member is emptied before the promise is fulfilled, so code resumed by it can start a
        // new write or a new hold. Without a hold this does nothing.
        if (auto gate = std::exchange(m_gate, nullptr))
            gate->setValue();
    }

    NotifySelf self = NotifySelf::unknownForm();
    // Shared by verify and setRules.
    NotifyMethod methodAnswer;
    NotifyResendReceipt resendAnswer;
    NotifyAddReceipt addAnswer;
    // Thrown by the next write, then cleared.
    std::exception_ptr failure;
    QStringList calls;
    int reads = 0;

private:
    Future<void> gate() const { return m_gate ? m_gate->future() : Future<void>::ready(); }
    void rethrow()
    {
        // Cleared before throwing, so one failure hits one write and a retry can succeed.
        if (auto f = std::exchange(failure, nullptr))
            std::rethrow_exception(f);
    }
    std::shared_ptr<Promise<void>> m_gate;
};

// The backend's refusal as the client throws it.
inline std::exception_ptr notifyRefusal(std::optional<QString> code, QString message,
                                        std::optional<int> attemptsRemaining = std::nullopt,
                                        std::optional<QDateTime> cooldownEndsAt = std::nullopt)
{
    // The result is meant for the client's failure field. The status is fixed at 400; tests vary
    // the code, the message, the attempts left and the end of the cooldown.
    return std::make_exception_ptr(NotifyException(std::make_shared<ApiException>(QStringLiteral("API error: 400")),
                                                   400, std::move(code), std::move(message), attemptsRemaining,
                                                   std::nullopt, std::move(cooldownEndsAt)));
}

inline NotifyMethod notifyMethod(QString id, QString channel, NotifyMethodState state, QString display)
{
    NotifyMethod m;
    m.id = std::move(id);
    m.channel = std::move(channel);
    m.label = QStringLiteral("Cell");
    m.display = std::move(display);
    m.state = state;
    // Alerts straight away, so a live method counts as routed.
    m.firesAfterMinutes = {0};
    return m;
}

// What a sheet's opener completed with, once it did.
template<typename T>
struct SheetOutcome {
    // Needed beside the value: done with no value means the sheet finished without a result, while
    // not done means it is still open.
    bool done = false;
    std::optional<T> value;
};

// The outcome is shared, so it stays alive until the sheet completes even if the test has let go
// of its own pointer.
template<typename T>
QCoro::Task<> captureSheet(QCoro::Task<std::optional<T>> task, std::shared_ptr<SheetOutcome<T>> out)
{
    const std::optional<T> value = co_await std::move(task);
    out->value = value;
    // Set last, so whoever sees done also sees the value.
    out->done = true;
}

} // namespace korvo::testing

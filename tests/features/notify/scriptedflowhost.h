#pragma once
// A view for the flows' tests: the sheets answer what the test scripted
// (at once, or when the test lets a held sheet go), every sheet and message
// is recorded, and the view can close.

#include "core/kernel/future.h"
#include "features/notify/state/notifyflowhost.h"

#include <QStringList>

#include <deque>
#include <memory>

namespace korvo::testing {

class ScriptedFlowHost final : public NotifyFlowHost {
public:
    bool shown = true;
    // What the sheets answer, in turn; an empty queue answers none.
    std::deque<std::optional<NotifyMethodDraft>> addAnswers;
    std::deque<std::optional<MethodSheetAction>> methodAnswers;
    std::deque<std::optional<QString>> renameAnswers;
    std::deque<std::optional<QList<int>>> firesAnswers;
    std::deque<bool> confirmAnswers;
    // Set: the verify sheet stays open until the test settles it.
    std::shared_ptr<Promise<void>> verifyHeld;

    QList<NotifyVerifyRequest> verifySheets;
    QList<NotifyConfirmRequest> confirms;
    QStringList sheets;   // "add", "verify", "method", "rename", "fires", "confirm"
    QStringList messages; // transient messages shown

    bool viewShown() const override { return shown; }
    std::function<void(const QString &)> messageHost() const override
    {
        auto *self = const_cast<ScriptedFlowHost *>(this);
        return [self](const QString &text) { self->messages.append(text); };
    }
    QCoro::Task<std::optional<NotifyMethodDraft>> addMethodSheet(NotifyChannel, NotifySelf, QString) override
    {
        sheets.append(QStringLiteral("add"));
        co_return take(addAnswers);
    }
    QCoro::Task<std::optional<bool>> verifyCodeSheet(NotifyVerifyRequest request) override
    {
        sheets.append(QStringLiteral("verify"));
        verifySheets.append(request);
        if (auto held = verifyHeld) {
            verifyHeld.reset();
            co_await held->future();
        }
        co_return true;
    }
    QCoro::Task<std::optional<MethodSheetAction>> methodSheet(NotifyMethod, NotifySelf, QString) override
    {
        sheets.append(QStringLiteral("method"));
        co_return take(methodAnswers);
    }
    QCoro::Task<std::optional<QString>> renameSheet(QString, QString) override
    {
        sheets.append(QStringLiteral("rename"));
        co_return take(renameAnswers);
    }
    QCoro::Task<std::optional<QList<int>>> firesSheet(QList<int>, QString) override
    {
        sheets.append(QStringLiteral("fires"));
        co_return take(firesAnswers);
    }
    QCoro::Task<bool> confirm(NotifyConfirmRequest request) override
    {
        sheets.append(QStringLiteral("confirm"));
        confirms.append(request);
        if (confirmAnswers.empty())
            co_return false;
        const bool answer = confirmAnswers.front();
        confirmAnswers.pop_front();
        co_return answer;
    }

private:
    template<typename T>
    static std::optional<T> take(std::deque<std::optional<T>> &queue)
    {
        if (queue.empty())
            return std::nullopt;
        std::optional<T> answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

} // namespace korvo::testing

/*
 * Runs the callbacks waiting on a settled future on the next turn, in the order they were added;
 * each is guarded, so one that throws does not stop the rest.
 */
#include "core/kernel/future.h"

#include "core/errors/reporterror.h"
#include "core/kernel/nextturn.h"

namespace korvo::detail {
using namespace Qt::StringLiterals;

void runContinuation(const std::function<void()> &fn) noexcept
{
    try {
        fn();
    } catch (...) {
        // An exception leaving here would end the program, as the function is noexcept.
        try {
            reportError(std::current_exception(), u"zone"_s, captureStackTrace());
        } catch (...) {
        }
    }
}

void runContinuationsLater(std::vector<std::function<void()>> continuations, std::shared_ptr<const void> keep)
{
    nextTurn(nullptr, [list = std::move(continuations), keep = std::move(keep)] {
        for (const auto &fn : list)
            runContinuation(fn);
    });
}

void deferBrokenPromise(std::function<void()> fail) { nextTurn(nullptr, std::move(fail)); }

} // namespace korvo::detail

#pragma once
// Shared bits of the kernel tests: a reporter that records what reaches
// reportError, and a way to run "the next turn" without a real event loop.

#include "core/errors/reporterror.h"
#include "core/kernel/nextturn.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace korvo::test {

struct Report {
    QString context;
    QString message;
    bool hasStack = false;
};

// Installed for the lifetime of the object.
class RecordingReporter final : public ErrorReporter {
public:
    RecordingReporter() { installErrorReporter(this); }
    ~RecordingReporter() override { installErrorReporter(nullptr); }
    void report(std::exception_ptr error, const QString &context, const std::optional<StackTrace> &stack) override
    {
        reports.push_back({context, describeError(error), stack.has_value() && !stack->isEmpty()});
    }
    std::vector<Report> reports;
};

inline void nextTurns() { runPendingTurns(); }

} // namespace korvo::test

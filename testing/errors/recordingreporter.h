#pragma once
// An error reporter that records every report while it lives: it installs
// itself when made and takes itself out when it goes.

#include "core/errors/reporterror.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace korvo::testing {

class RecordingReporter final : public ErrorReporter {
public:
    struct Report {
        QString context;
        QString message;
        bool hasStack = false;
    };

    RecordingReporter() { installErrorReporter(this); }
    ~RecordingReporter() override { installErrorReporter(nullptr); }
    RecordingReporter(const RecordingReporter &) = delete;
    RecordingReporter &operator=(const RecordingReporter &) = delete;

    void report(std::exception_ptr error, const QString &context, const std::optional<StackTrace> &stack) override
    {
        reports.push_back({context, describeError(error), stack.has_value() && !stack->isEmpty()});
    }

    // Each report's context word, in order.
    [[nodiscard]] QStringList contexts() const
    {
        QStringList out;
        for (const Report &r : reports)
            out.append(r.context);
        return out;
    }
    // Each report's error, described.
    [[nodiscard]] QStringList messages() const
    {
        QStringList out;
        for (const Report &r : reports)
            out.append(r.message);
        return out;
    }

    std::vector<Report> reports;
};

} // namespace korvo::testing

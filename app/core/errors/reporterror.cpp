/*
 * Sends caught errors to one process-wide reporter and turns exception pointers into readable
 * text. reportError first looks for a repeat key, drops the error if that key was already seen,
 * and otherwise passes it on to the reporter in force. Key, message and type name are all found
 * the same way: the pointer is rethrown and caught by type.
 */
#include "core/errors/reporterror.h"

#include "core/errors/repeatingfailure.h"

#include <QDebug>
#include <QSet>

#include <cxxabi.h>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {
DebugErrorReporter g_debugReporter;
ErrorReporter *g_reporter = &g_debugReporter;
// The keys of the repeating failures the installed reporter has had.
QSet<QString> g_repeatsReported;

// The key of a repeating failure, or none.
std::optional<QString> repeatKeyOf(const std::exception_ptr &error)
{
    // Rethrowing a null pointer is undefined, so it is ruled out before the try block, here and in
    // the two text functions below.
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const RepeatingFailure &failure) {
        return failure.repeatKey();
    } catch (...) {
    }
    return std::nullopt;
}
} // namespace

void DebugErrorReporter::report(std::exception_ptr error, const QString &context, const std::optional<StackTrace> &)
{
    qWarning().noquote() << u"[%1] %2: %3"_s.arg(context, errorTypeName(error), describeError(error));
}

ErrorReporter &errorReporter() { return *g_reporter; }

void installErrorReporter(ErrorReporter *reporter)
{
    g_reporter = reporter ? reporter : &g_debugReporter;
    // The seen keys belong to the old reporter; clearing them lets the new one receive each
    // repeating failure once.
    g_repeatsReported.clear();
}

void reportError(std::exception_ptr error, const QString &context, const std::optional<StackTrace> &stack)
{
    try {
        if (const std::optional<QString> key = repeatKeyOf(error)) {
            if (g_repeatsReported.contains(*key))
                return;
            // Recorded before the reporter runs, so the same failure reported again from inside it
            // is dropped.
            g_repeatsReported.insert(*key);
        }
        g_reporter->report(std::move(error), context, stack);
    } catch (...) {
        // A sink never fails its caller.
    }
}

QString describeError(const std::exception_ptr &error)
{
    if (!error)
        return QStringLiteral("no error");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (const QString &s) {
        return s;
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QString errorTypeName(const std::exception_ptr &error)
{
    if (!error)
        return QStringLiteral("null");
    try {
        std::rethrow_exception(error);
    } catch (...) {
        // Works for thrown values outside std::exception too, but only while a handler is active.
        const std::type_info *type = abi::__cxa_current_exception_type();
        if (!type)
            return QStringLiteral("unknown");
        int status = 0;
        // Turns "N5korvo10StateErrorE" into "korvo::StateError". The buffer comes from malloc,
        // hence std::free.
        char *name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        QString result = status == 0 && name ? QString::fromUtf8(name) : QString::fromUtf8(type->name());
        std::free(name);
        return result;
    }
}

} // namespace korvo

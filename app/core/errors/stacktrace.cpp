/*
 * Captures the calling thread's stack and turns each frame into text. The raw addresses become
 * symbol lines, and each line kept passes through demangleFrame, which returns it unchanged when
 * it holds no name that can be demangled.
 */
#include "core/errors/stacktrace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace korvo {

namespace {
// "lib(mangled+0x1f) [0x...]" -> "lib(demangled+0x1f) [0x...]"
QString demangleFrame(const char *symbol)
{
    const QString line = QString::fromLocal8Bit(symbol);
    const auto open = line.indexOf(u'(');
    const auto plus = line.indexOf(u'+', open);
    // In "lib(+0x1f)" the plus follows the bracket directly, so there is no name to demangle.
    if (open < 0 || plus < 0 || plus == open + 1)
        return line;
    const QByteArray mangled = line.mid(open + 1, plus - open - 1).toLocal8Bit();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status),
                                                     &std::free);
    if (status != 0 || !name)
        return line;
    return line.left(open + 1) + QString::fromLocal8Bit(name.get()) + line.mid(plus);
}
} // namespace

StackTrace captureStackTrace(int skip)
{
    constexpr int maxFrames = 48;
    void *addresses[maxFrames];
    const int n = ::backtrace(addresses, maxFrames);
    // One malloc block holds the array and its strings; only the array is freed.
    std::unique_ptr<char *, decltype(&std::free)> symbols(::backtrace_symbols(addresses, n), &std::free);
    StackTrace trace;
    if (!symbols)
        return trace;
    // Frame 0 is this function, so a skip of 2 starts at frame 3.
    for (int i = 1 + skip; i < n; ++i)
        trace.frames.append(demangleFrame(symbols.get()[i]));
    return trace;
}

} // namespace korvo

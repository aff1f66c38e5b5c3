#include "pushlog.h"

#include "eventchannel.h"
#include "uidispatcher.h"

#include <cstdio>

namespace korvo::host {

const char *PushLogLevelName(int level)
{
    switch (level) {
    case Warn: return "warn";
    case Error: return "error";
    default: return "info";
    }
}

std::string FormatPushLogLine(int level, std::string_view text)
{
    std::string line = "[push] ";
    line += PushLogLevelName(level);
    line += ": ";
    line += text;
    line += '\n';
    return line;
}

void PushLog(int level, std::string_view text)
{
    // One write per line, so lines from several threads do not interleave.
    const std::string line = FormatPushLogLine(level, text);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    PostToUi([level, message = std::string(text)] { EmitEvent(LogEvent(level, message)); });
}

} // namespace korvo::host

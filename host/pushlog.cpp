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

std::string FormatHostLogLine(std::string_view topic, int level, std::string_view text)
{
    std::string line = "[";
    line += topic;
    line += "] ";
    line += PushLogLevelName(level);
    line += ": ";
    line += text;
    line += '\n';
    return line;
}

std::string FormatPushLogLine(int level, std::string_view text) { return FormatHostLogLine("push", level, text); }

void HostLog(std::string_view topic, int level, std::string_view text)
{
    // One write per line, so lines from several threads do not interleave.
    const std::string line = FormatHostLogLine(topic, level, text);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    PostToUi([level, message = std::string(text)] { EmitEvent(LogEvent(level, message)); });
}

void PushLog(int level, std::string_view text) { HostLog("push", level, text); }

} // namespace korvo::host

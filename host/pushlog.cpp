/*
 * Builds each log line as one string, writes it to stderr on the calling thread and then queues
 * the bare text for the application on the UI thread. HostLog is the single path for output;
 * PushLog only fixes its topic. The queued event carries the level and the text, not the topic.
 */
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

std::string LoggedPayload(std::string_view payload)
{
    if (payload.size() <= kLoggedPayloadBytes)
        return std::string(payload);
    std::size_t cut = kLoggedPayloadBytes;
    // payload[cut] is the first byte left out; a continuation byte there means the cut splits a
    // character. With a three-byte character at 511 to 513, cut moves from 512 to 511.
    while (cut > 0 && (static_cast<unsigned char>(payload[cut]) & 0xC0) == 0x80)
        --cut; // back to the start of the sequence that would be split
    return std::string(payload.substr(0, cut)) + " ... (" + std::to_string(payload.size()) + " bytes)";
}

void HostLog(std::string_view topic, int level, std::string_view text)
{
    // One write per line, so lines from several threads do not interleave.
    const std::string line = FormatHostLogLine(topic, level, text);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    // The task runs later, when the caller's view may be gone, so it owns a copy of the text.
    PostToUi([level, message = std::string(text)] { EmitEvent(LogEvent(level, message)); });
}

void PushLog(int level, std::string_view text) { HostLog("push", level, text); }

} // namespace korvo::host

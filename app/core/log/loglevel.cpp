/*
 * Gives a level its lower-case name, or empty text when there is none.
 */
#include "core/log/loglevel.h"

namespace korvo {
using namespace Qt::StringLiterals;

QString logLevelName(std::optional<LogLevel> level)
{
    if (!level)
        return {};
    switch (*level) {
    case LogLevel::Critical: return u"critical"_s;
    case LogLevel::Error: return u"error"_s;
    case LogLevel::Warning: return u"warning"_s;
    case LogLevel::Info: return u"info"_s;
    case LogLevel::Debug: return u"debug"_s;
    case LogLevel::Verbose: return u"verbose"_s;
    }
    // Only a value outside the enum gets here, and it reads like no level.
    return {};
}

} // namespace korvo

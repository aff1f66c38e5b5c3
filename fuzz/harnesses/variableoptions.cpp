// Template variable options: a query variable's from its query's answer (read
// into frames as the data source reads it), a custom variable's from its
// comma-separated query text.
#include "harness.h"

#include "core/network/appexception.h"
#include "data/sitedata/frames/frameparser.h"
#include "data/sitedata/variables/variableoptions.h"

namespace korvo::fuzz {

int variableOptions(const uint8_t *data, size_t size)
{
    const QByteArray input = bytes(data, size);
    for (const QString &option : customVariableOptions(QString::fromUtf8(input))) {
        require(!option.isEmpty() && option == option.trimmed(), "a custom option is empty or untrimmed");
        require(!option.contains(u','), "a custom option holds the separator");
    }

    QueryResult result;
    try {
        result.frames = parseGrafanaFrames(input);
    } catch (const ApiException &) {
        return 0;
    } catch (const FrameTypeError &) {
        return 0;
    }
    const QStringList options = queryVariableOptionsOf(result);
    const qsizetype rows = result.frames.isEmpty() || result.frames.first().fields().isEmpty()
                               ? 0
                               : result.frames.first().fields().first().values().size();
    require(options.size() <= rows, "more options than rows");
    for (const QString &option : options)
        require(!option.isEmpty(), "an empty option");
    require(queryVariableOptionsOf(result) == options, "the same answer reads other options");
    return 0;
}

} // namespace korvo::fuzz

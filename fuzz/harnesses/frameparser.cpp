// Query answers of the dashboard service, read into frames.
#include "harness.h"

#include "core/network/appexception.h"
#include "data/sitedata/frames/frameparser.h"

namespace korvo::fuzz {

int frameParser(const uint8_t *data, size_t size)
{
    const QByteArray input = bytes(data, size);
    QList<DataFrame> frames;
    try {
        frames = parseGrafanaFrames(input);
    } catch (const ApiException &e) {
        require(e.path() == QStringLiteral("/api/ds/query"), "a query error names the query path");
        return 0;
    } catch (const FrameTypeError &) {
        return 0;
    }
    for (const DataFrame &frame : frames) {
        require(frame.refId().has_value() && !frame.name().has_value(), "a frame has a refId and no name");
        for (const Field &field : frame.fields()) {
            const FieldValues &values = field.values();
            const auto rows = static_cast<size_t>(values.size());
            require(values.kinds().size() == rows, "one kind per row");
            require(values.isTimeColumn() == (field.type() == FieldType::time), "time columns by type only");
            require(values.isTimeColumn() ? values.times().size() == rows : values.numbers().size() == rows,
                    "the column's numeric array has one entry per row");
            require(values.strings().empty() || values.strings().size() == rows, "strings: none or one per row");
            require(values.booleans().empty() || values.booleans().size() == rows, "booleans: none or one per row");
            for (qsizetype row = 0; row < values.size(); ++row)
                (void)values.at(row);
        }
    }
    require(parseGrafanaFrames(input) == frames, "the same answer reads the same frames");
    return 0;
}

} // namespace korvo::fuzz

// Query answers of the dashboard service, read into frames.
#include "harness.h"

#include "core/network/appexception.h"
#include "data/sitedata/frames/frameparser.h"
#include "data/sitedata/frames/ondemandframes.h"

#include <cmath>

namespace korvo::fuzz {

namespace {

// Whether two frame lists hold the same cells bit for bit: equality of frames
// takes -0 for 0.
bool sameBits(const QList<DataFrame> &a, const QList<DataFrame> &b)
{
    // Equal lists have the same shape, so the loops below can index b with a's positions.
    if (a != b)
        return false;
    for (qsizetype f = 0; f < a.size(); ++f) {
        for (qsizetype i = 0; i < a[f].fields().size(); ++i) {
            const FieldValues &x = a[f].fields()[i].values();
            const FieldValues &y = b[f].fields()[i].values();
            // Compares the sizes of the storage arrays as well, so columns with equal cells but
            // different backing do not pass.
            if (x.isTimeColumn() != y.isTimeColumn() || x.numbers().size() != y.numbers().size()
                || x.times().size() != y.times().size() || x.strings().size() != y.strings().size()
                || x.booleans().size() != y.booleans().size())
                return false;
            for (qsizetype row = 0; row < x.size(); ++row) {
                // -0.0 == 0.0 is true, yet signbit gives true for the first and false for the
                // second.
                if (std::signbit(x.number(row)) != std::signbit(y.number(row)))
                    return false;
            }
        }
    }
    return true;
}

// The one-pass reader takes an answer only where the validating reader reads
// the same frames; an answer it declines goes to the validating reader.
void compareReaders(const QByteArray &input)
{
    // The reader lives on between inputs of a thread, so anything it keeps from one answer would
    // show up in the next comparison.
    thread_local OnDemandFrameReader onePass;
    QList<DataFrame> fast;
    if (!onePass.read(input, fast)) {
        // Frames read before the reader gave up must not be left in the output list.
        require(fast.isEmpty(), "a declined answer leaves no frames");
        return;
    }
    QList<DataFrame> validated;
    try {
        validated = parseFramesValidating(input);
    } catch (...) {
        // Catches any exception, since whatever the validating reader throws means the one-pass
        // reader accepted too much.
        require(false, "the one-pass reader takes only answers the validating reader reads");
    }
    require(sameBits(fast, validated), "both readers read the same frames");
}

} // namespace

// The two readers are compared first, so this also happens for answers that the parse below
// refuses.
int frameParser(const uint8_t *data, size_t size)
{
    const QByteArray input = bytes(data, size);
    compareReaders(input);
    QList<DataFrame> frames;
    try {
        frames = parseGrafanaFrames(input);
    } catch (const ApiException &e) {
        // An error inside the answer is a normal result, but must carry the query path.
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
            // The kinds array has an entry for each row, so a row's kind can be looked up by its
            // index.
            require(values.kinds().size() == rows, "one kind per row");
            require(values.isTimeColumn() == (field.type() == FieldType::time), "time columns by type only");
            // Time columns fill times and the others fill numbers, even where the cells are texts
            // or booleans. A text column of three rows thus still has three numbers.
            require(values.isTimeColumn() ? values.times().size() == rows : values.numbers().size() == rows,
                    "the column's numeric array has one entry per row");
            // These arrays may be missing altogether; a partly filled one would put row indexes
            // out of range.
            require(values.strings().empty() || values.strings().size() == rows, "strings: none or one per row");
            require(values.booleans().empty() || values.booleans().size() == rows, "booleans: none or one per row");
            // Reads each cell through the general accessor, which has to cope with all kinds the
            // parser stored.
            for (qsizetype row = 0; row < values.size(); ++row)
                (void)values.at(row);
        }
    }
    // The repeat is outside the try block, so an answer accepted once may not be refused now.
    require(parseGrafanaFrames(input) == frames, "the same answer reads the same frames");
    return 0;
}

} // namespace korvo::fuzz

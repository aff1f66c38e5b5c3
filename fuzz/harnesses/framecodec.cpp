// Cached query results read back from the offline cache.
#include "harness.h"

#include "data/sitedata/cache/framecodec.h"

namespace korvo::fuzz {

// Decoding may refuse the input and encoding may refuse the decoded frames; either ends the run
// without a failure.
int frameCodec(const uint8_t *data, size_t size)
{
    QList<DataFrame> frames;
    try {
        frames = DataFrameCodec::decode(bytes(data, size));
    } catch (const FrameCodecFormatError &) {
        return 0;
    } catch (const FrameCodecTypeError &) {
        return 0;
    }
    for (const DataFrame &frame : frames)
        for (const Field &field : frame.fields())
            require(field.values().isTimeColumn() == (field.type() == FieldType::time), "time columns by type only");
    QByteArray text;
    try {
        text = DataFrameCodec::encode(frames);
    } catch (const FrameCodecEncodeError &) {
        return 0;
    }
    // Decoding is outside a try block here: text the codec wrote itself must be readable.
    require(DataFrameCodec::decode(text) == frames, "decoded frames encode and decode to equal frames");
    // Compared with the first encoding, not with the input, which may spell the same frames
    // differently.
    require(DataFrameCodec::encode(DataFrameCodec::decode(text)) == text, "the encoding is stable");
    return 0;
}

} // namespace korvo::fuzz

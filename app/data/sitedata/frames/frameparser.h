#pragma once
// Reads a data-query answer of the dashboard service straight from its bytes
// into columnar frames.

#include "data/sitedata/frames/dataframe.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <stdexcept>

namespace korvo {

// The answer is not JSON, or a member has the wrong JSON type.
class FrameTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Keeps its buffers between answers; one per thread. Fails with
// ApiException (path "/api/ds/query") when the answer reports a query error,
// and with FrameTypeError on malformed input; never returns a partial list.
class FrameParser {
public:
    FrameParser();
    ~FrameParser();
    FrameParser(const FrameParser &) = delete;
    FrameParser &operator=(const FrameParser &) = delete;

    [[nodiscard]] QList<DataFrame> parse(const QByteArray &answer);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Parses with this thread's FrameParser.
[[nodiscard]] QList<DataFrame> parseGrafanaFrames(const QByteArray &answer);

// The validating reader alone, which FrameParser falls back on for every
// answer its one-pass reader declines: a DOM parse of the whole answer, then
// a walk over its elements. Fails as FrameParser::parse does.
[[nodiscard]] QList<DataFrame> parseFramesValidating(const QByteArray &answer);

} // namespace korvo

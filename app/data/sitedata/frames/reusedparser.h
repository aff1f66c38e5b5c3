#pragma once
// A simdjson parser reused for every text its thread reads keeps the buffers
// of the largest text so far, several times that text's size. ReusedParser
// lends it for one read and, when the read needed more than a small text
// does, starts it afresh as the read ends: one large answer then does not
// hold megabytes for the rest of the run, and the small texts that come
// often (socket messages) keep reusing the same buffers.

#include <simdjson.h>

#include <cstddef>

namespace korvo {

class ReusedParser
{
public:
    // What a parser keeps between reads, in bytes of text.
    static constexpr std::size_t keptCapacity = 64 * 1024;

    explicit ReusedParser(simdjson::dom::parser &parser)
        : m_parser(parser)
    {
    }
    ~ReusedParser()
    {
        if (m_parser.capacity() > keptCapacity)
            m_parser = simdjson::dom::parser();
    }
    ReusedParser(const ReusedParser &) = delete;
    ReusedParser &operator=(const ReusedParser &) = delete;

    [[nodiscard]] simdjson::dom::parser &parser() { return m_parser; }

private:
    simdjson::dom::parser &m_parser;
};

} // namespace korvo

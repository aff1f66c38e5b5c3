#include "data/sitedata/frames/ondemandframes.h"

#include "data/sitedata/frames/ondemandkernel.h"

#include <simdjson.h>

#include <cstring>
#include <new>
#include <optional>
#include <string_view>

namespace korvo {

struct NestedCellReader::Parser {
    // Its depth leaves room for the members around a cell, so a cell it
    // reads never makes the whole answer too deep for the validating reader.
    simdjson::dom::parser parser;
};

NestedCellReader::NestedCellReader()
    : m_parser(std::make_unique<Parser>())
{
    if (m_parser->parser.allocate(simdjson::dom::MINIMAL_DOCUMENT_CAPACITY, simdjson::DEFAULT_MAX_DEPTH - 16) != simdjson::SUCCESS)
        throw std::bad_alloc();
}

NestedCellReader::~NestedCellReader() = default;

bool NestedCellReader::append(std::string_view json, FieldValues &values)
{
    simdjson::dom::element element;
    if (m_parser->parser.parse(json.data(), json.size()).get(element) != simdjson::SUCCESS)
        return false;
    const std::string text = simdjson::minify(element);
    values.appendOther(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return true;
}

namespace onDemandBaseline {

namespace od = simdjson::ondemand;
constexpr const char *odKernelName = SIMDJSON_STRINGIFY(SIMDJSON_BUILTIN_IMPLEMENTATION);

#include "data/sitedata/frames/ondemandreader.inc"

} // namespace onDemandBaseline

std::unique_ptr<OnDemandKernel> makeBaselineOnDemandKernel()
{
    return std::make_unique<onDemandBaseline::Kernel>();
}

struct OnDemandFrameReader::State {
    std::unique_ptr<OnDemandKernel> kernel;
    // The answer copied with the padding simdjson reads past its end.
    std::unique_ptr<char[]> buffer;
    std::size_t bufferCapacity = 0;
};

OnDemandFrameReader::OnDemandFrameReader()
    : m_state(std::make_unique<State>())
{
    // simdjson's own check of the CPU, as its DOM parser does.
    const simdjson::implementation *haswell = simdjson::get_available_implementations()["haswell"];
    if (haswell && haswell->supported_by_runtime_system())
        m_state->kernel = makeHaswellOnDemandKernel();
    if (!m_state->kernel)
        m_state->kernel = makeBaselineOnDemandKernel();
}

OnDemandFrameReader::~OnDemandFrameReader() = default;

bool OnDemandFrameReader::read(const QByteArray &answer, QList<DataFrame> &frames)
{
    frames.clear();
    const auto length = static_cast<std::size_t>(answer.size());
    State &s = *m_state;
    // simdjson reads up to its padding past the end: an answer with that
    // much room allocated after it is read in place (as simdjson does with a
    // std::string), any other is copied first.
    const char *json = answer.constData();
    // (data_ptr() only hands out the array's pointer: nothing is detached.)
    if (const_cast<QByteArray &>(answer).data_ptr().freeSpaceAtEnd() < static_cast<qsizetype>(simdjson::SIMDJSON_PADDING)) {
        if (s.bufferCapacity < length + simdjson::SIMDJSON_PADDING) {
            s.bufferCapacity = length + length / 4 + simdjson::SIMDJSON_PADDING;
            s.buffer = std::make_unique_for_overwrite<char[]>(s.bufferCapacity);
        }
        std::memcpy(s.buffer.get(), answer.constData(), length);
        std::memset(s.buffer.get() + length, ' ', simdjson::SIMDJSON_PADDING);
        json = s.buffer.get();
    }
    return s.kernel->read(json, length, frames);
}

const char *OnDemandFrameReader::kernelName() const
{
    return m_state->kernel->name();
}

} // namespace korvo

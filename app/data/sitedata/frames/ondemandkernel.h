#pragma once
// The one-pass frame reader over one simdjson On-Demand kernel: the build's
// baseline one, and where the CPU has AVX2, one compiled for it. Only for
// the frame readers.

#include "data/sitedata/frames/dataframe.h"

#include <QList>

#include <cstddef>
#include <memory>
#include <string_view>

namespace korvo {

class OnDemandKernel {
public:
    virtual ~OnDemandKernel() = default;
    // Reads an answer whose bytes are followed by simdjson's padding; false
    // (frames left empty) when the answer needs the validating reader.
    [[nodiscard]] virtual bool read(const char *json, std::size_t length, QList<DataFrame> &frames) = 0;
    [[nodiscard]] virtual const char *name() const = 0;
};

// A list or object cell kept as the validating reader prints it. Built for
// the baseline CPU: the AVX2 kernel's source builds none of simdjson's DOM.
class NestedCellReader {
public:
    NestedCellReader();
    ~NestedCellReader();
    NestedCellReader(const NestedCellReader &) = delete;
    NestedCellReader &operator=(const NestedCellReader &) = delete;

    // Appends the cell's compact JSON text; false when the text is not JSON
    // or too deep for the validating reader within a whole answer.
    [[nodiscard]] bool append(std::string_view json, FieldValues &values);

private:
    struct Parser;
    std::unique_ptr<Parser> m_parser;
};

[[nodiscard]] std::unique_ptr<OnDemandKernel> makeBaselineOnDemandKernel();
// Only where the CPU has AVX2 (hasHaswellOnDemandKernel); null in a build
// without that kernel.
[[nodiscard]] std::unique_ptr<OnDemandKernel> makeHaswellOnDemandKernel();

} // namespace korvo

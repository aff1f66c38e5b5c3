#pragma once
// The fast reader of data-query answers: one On-Demand pass over the bytes,
// straight into the column arrays. It takes only answers that are valid JSON
// of the expected shape without a query error; for anything else it declines,
// and the validating reader (FrameParser's DOM pass) gives the verdict, so
// every failure reads exactly as that reader reports it. Only for sources
// inside the site data library.

#include "data/sitedata/frames/dataframe.h"

#include <QByteArray>
#include <QList>

#include <memory>

namespace korvo {

class OnDemandFrameReader {
public:
    OnDemandFrameReader();
    ~OnDemandFrameReader();
    OnDemandFrameReader(const OnDemandFrameReader &) = delete;
    OnDemandFrameReader &operator=(const OnDemandFrameReader &) = delete;

    // The answer's frames, as the validating reader reads them; false (and
    // frames left empty) when the answer needs the validating reader.
    [[nodiscard]] bool read(const QByteArray &answer, QList<DataFrame> &frames);

    // The simdjson kernel the pass runs on ("haswell", "fallback", ...).
    [[nodiscard]] const char *kernelName() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace korvo

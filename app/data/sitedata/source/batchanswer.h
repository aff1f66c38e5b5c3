#pragma once
// Reads the answer of the batch endpoint: element j of its "results" answers
// request j. Each element settles its own request only, so one malformed or
// failing element never takes the others down.

#include "data/sitedata/source/datasourceprovider.h"

#include <QByteArray>
#include <QList>

#include <exception>
#include <optional>
#include <variant>

namespace korvo {

// One request's share of the answer: its result or its own failure.
using BatchOutcome = std::variant<QueryResult, std::exception_ptr>;

// The outcomes of the requests whose `wanted` flag is set; the others stay
// empty. A missing or null element gives ApiException "batch result
// missing"; an element's own failure comes from batchItemFailure; a
// malformed element gives FrameTypeError. Throws FrameTypeError only when the
// answer as a whole cannot be read (not JSON, not an object, "results" not a
// list); an empty body has no results.
[[nodiscard]] QList<std::optional<BatchOutcome>> readBatchAnswer(const QByteArray &body, const QList<bool> &wanted);

} // namespace korvo

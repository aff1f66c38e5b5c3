#pragma once
// The frame reader for an answer that is part of a larger document already
// parsed with simdjson (one element of a batch answer), so the document is
// parsed once. Only for sources inside the site data library.

#include "data/sitedata/frames/dataframe.h"

#include <QList>

#include <simdjson.h>

namespace korvo {

// As FrameParser::parse, from the answer's element.
[[nodiscard]] QList<DataFrame> framesFromDom(const simdjson::dom::element &answer);

// Appends one cell as read from JSON: a number, string, boolean or null as
// itself, a list or object as its compact JSON text (members in the order
// sent).
void appendCellFromDom(const simdjson::dom::element &cell, FieldValues &values);

} // namespace korvo

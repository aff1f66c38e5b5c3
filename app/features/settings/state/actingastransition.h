#pragma once
// What the shell does when a view-as session starts, switches or ends: the
// decision is made here, the view performs it. The decision's type is the
// shell's (data/shellfeeds/shellfeeds.h).

#include "data/shellfeeds/shellfeeds.h"
#include "domain/session/actingas.h"

#include <QString>

#include <optional>

namespace korvo {

// Nothing when both values are the same session or name the same user, or
// when the session ended because the user signed out; otherwise home, with a
// snack bar first when the session ran out. `endCause` counts only when
// `next` is none.
[[nodiscard]] ActingAsTransition handleActingAsTransition(const std::optional<ActingAs> &previous,
                                                          const std::optional<ActingAs> &next,
                                                          std::optional<ActingStopCause> endCause);

} // namespace korvo

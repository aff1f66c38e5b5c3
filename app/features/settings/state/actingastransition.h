#pragma once
// What the shell does when a view-as session starts, switches or ends: the
// decision is made here, the view performs it.

#include "domain/session/actingas.h"

#include <QString>

#include <optional>

namespace korvo {

struct ActingAsTransition {
    enum class Action {
        none,
        goHome,               // go to "/"
        snackBarThenGoHome,   // show `snackBar`, then go to "/"
    };
    Action action = Action::none;
    QString snackBar;
    bool operator==(const ActingAsTransition &other) const = default;
};

// Nothing when both values are the same session or name the same user, or
// when the session ended because the user signed out; otherwise home, with a
// snack bar first when the session ran out. `endCause` counts only when
// `next` is none.
[[nodiscard]] ActingAsTransition handleActingAsTransition(const std::optional<ActingAs> &previous,
                                                          const std::optional<ActingAs> &next,
                                                          ActingAsEndCause endCause);

} // namespace korvo

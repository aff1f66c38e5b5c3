/*
 * Clears the acting state if one is set, otherwise does nothing.
 */
#include "features/admin/state/actingas.h"

namespace korvo {

void ActingAsNotifier::expire()
{
    if (state())
        setState(std::nullopt);
}

} // namespace korvo

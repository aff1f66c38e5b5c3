#include "domain/session/actingas.h"

namespace korvo {

void ActingAsNotifier::expire()
{
    if (!state())
        return;
    m_lastEndCause = ActingAsEndCause::expired;
    setState(std::nullopt);
}

void ActingAsNotifier::stop()
{
    if (!state())
        return;
    m_lastEndCause = ActingAsEndCause::stopped;
    setState(std::nullopt);
}

} // namespace korvo

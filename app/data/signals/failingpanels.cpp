/*
 * Changes the failing set by copying it, editing the copy and setting that as the new state, once
 * the key proves to need it.
 */
#include "data/signals/failingpanels.h"

namespace korvo {

void FailingPanels::mark(const PanelKey &key)
{
    if (!mounted() || state().contains(key))
        return;
    QSet<PanelKey> next = state();
    next.insert(key);
    setState(std::move(next));
}

void FailingPanels::clear(const PanelKey &key)
{
    if (!mounted() || !state().contains(key))
        return;
    QSet<PanelKey> next = state();
    next.remove(key);
    setState(std::move(next));
}

} // namespace korvo

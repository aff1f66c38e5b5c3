#include "ui/viewmodel/viewmodel.h"

#include "core/kernel/kernelerrors.h"
#include "core/kernel/nextturn.h"
#include "ui/viewmodel/containerscope.h"

namespace korvo {

ViewModel::ViewModel(QObject *parent)
    : QObject(parent)
{
}

ViewModel::~ViewModel()
{
    // Close subscriptions before the members they call back into are gone.
    m_subscriptions.clear();
}

void ViewModel::attachTo(ProviderContainer &container)
{
    if (m_container)
        return;
    m_container = &container;
    attached();
}

ProviderContainer &ViewModel::container() const
{
    if (!m_container)
        throw ProviderDisposedError(QStringLiteral("a view model was used before it found its container"));
    return *m_container;
}

void ViewModel::scheduleRebuild()
{
    if (!isAttached() || m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    // The kernel's next turn, where the container's own rebuilds run: the
    // view model reads providers that have settled, and waits on turns see it.
    nextTurn(this, [this] {
        m_rebuildQueued = false;
        rebuild();
    });
}

void ViewModel::componentComplete()
{
    if (ProviderContainer *container = containerOf(this))
        attachTo(*container);
}

} // namespace korvo

#include "moc_viewmodel.cpp"

#include "ui/viewmodel/viewmodel.h"

#include "core/kernel/kernelerrors.h"
#include "core/kernel/nextturn.h"
#include "ui/viewmodel/containerscope.h"
#include "ui/viewmodel/pagescope.h"

#include <utility>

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
    m_page = new PageShownWatch(this, [this] { pageShownChanged(); });
    attached();
}

bool ViewModel::pageHidden() const { return m_page && !m_page->shown(); }

void ViewModel::pageShownChanged()
{
    if (pageHidden() || m_releaseQueued)
        return;
    // Not inside Qt's visibility update: on the next turn, before the page's
    // first frame.
    m_releaseQueued = true;
    nextTurn(this, [this] {
        m_releaseQueued = false;
        releaseHeld();
    });
}

void ViewModel::releaseHeld()
{
    if (pageHidden())
        return;
    // A listener called here may make new ones (and so add to m_held).
    std::erase_if(m_held, [](const auto &held) { return held.expired(); });
    const std::vector<std::weak_ptr<std::function<void()>>> held = m_held;
    for (const auto &weak : held) {
        const std::shared_ptr<std::function<void()>> slot = weak.lock();
        if (!slot || !*slot)
            continue;
        const std::function<void()> call = std::exchange(*slot, nullptr);
        call();
    }
    pageShown();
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

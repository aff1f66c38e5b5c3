/*
 * Ties a view model's attachment and view to the flows it runs: the host asks for the container
 * through a callback, and the flows are made on attaching.
 */
#include "features/notify/ui/notifyviewmodel.h"

#include "core/kernel/async.h"

namespace korvo {

NotifyViewModel::NotifyViewModel(QObject *parent)
    : ViewModel(parent)
    , m_host([this]() { return isAttached() ? &container() : nullptr; })
{
}

// Leaving the deletion to the QObject parent would be too late, as m_host is destroyed before the
// base class deletes its children.
NotifyViewModel::~NotifyViewModel()
{
    // The flows hold the host, which goes with this object.
    delete m_flows;
}

void NotifyViewModel::setView(QQuickItem *view)
{
    if (m_host.setView(view))
        Q_EMIT viewChanged();
}

void NotifyViewModel::attached()
{
    m_flows = new SiteNotifyFlows(container(), m_host, this);
    connect(m_flows, &SiteNotifyFlows::changed, this, &NotifyViewModel::flowsChanged);
}

void NotifyViewModel::start(QCoro::Task<> task, const QString &context)
{
    fireAndForget(std::move(task), context);
}

} // namespace korvo

/*
 * Keeps the acting-as strip in step with its sources. Session changes, site changes and the minute
 * timer all lead to update(), which rereads the providers, rebuilds the content and signals only
 * when something differs. The two actions set no fields here: a changed session comes back through
 * the listener.
 */
#include "actingasstripmodel.h"

#include "core/errors/reporterror.h"
#include "core/freshness/freshnessclock.h"
#include "core/kernel/async.h"
#include "data/sites/activesiteprovider.h"
#include "ui/viewas/allowactions.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace korvo {

ActingAsStripModel::ActingAsStripModel(QObject *parent) : ViewModel(parent) {}

ActingAsStripModel::~ActingAsStripModel() = default;

void ActingAsStripModel::attached()
{
    m_time = container().read(clockProvider);
    listen(actingAsProvider, [this](const std::optional<ActingAs> &) { update(); });
    listen(activeSiteProvider, [this](const std::optional<Site> &) { update(); });
    // The listeners above ask for no immediate report, so the first fill happens here. It may
    // start the timer, which is why m_time is read first.
    update();
}

void ActingAsStripModel::update()
{
    const std::optional<ActingAs> session = container().read(actingAsProvider);
    const bool shown = session.has_value();
    ActingAsStripContent content;
    if (session) {
        const QDateTime now = container().read(freshnessClockProvider)();
        content = actingAsStripContent(*session, container().read(activeSiteProvider), now);
    }
    // The minutes left move on while the strip is shown; nothing ticks
    // without a session.
    if (shown && !m_tick.isActive())
        m_tick = m_time.timers->repeating(60'000, [this] { update(); });
    else if (!shown)
        m_tick.stop();
    // Without a session the content is the default one, so ending a session also clears the old
    // name and texts.
    if (shown == m_shown && content == m_content)
        return;
    m_shown = shown;
    m_content = std::move(content);
    Q_EMIT changed();
}

void ActingAsStripModel::toggleActions(QQuickItem *context)
{
    const std::optional<ActingAs> session = container().read(actingAsProvider);
    if (!session)
        return;
    fireAndForget(changeAllowActions(QPointer<QQuickItem>(context), &container(), !session->allowActions),
                  u"acting-as actions"_s);
}

void ActingAsStripModel::stop()
{
    fireAndForget(container().read(actingAsProvider.notifier()).stop(), u"acting-as stop"_s);
}

} // namespace korvo

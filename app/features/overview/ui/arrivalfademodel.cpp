/*
 * Turns the state of one panel's data provider into a shown flag. The three setters and attached()
 * all end in resubscribe(), which swaps the single subscription; its callback passes each state
 * through arrivalFadeShows() to setShown(), where the flag changes and is signalled. Setters
 * called before attachment only store their value and signal it, and attached() then opens the
 * first watch.
 */
#include "features/overview/ui/arrivalfademodel.h"

using namespace Qt::StringLiterals;

namespace korvo {

bool arrivalFadeShows(const AsyncValue<PanelData> &state) { return state.hasValue() || state.hasError(); }

ArrivalFadeModel::ArrivalFadeModel(QObject *parent)
    : ViewModel(parent)
{
}

// The listener captures this, so the watch is closed before the members go.
ArrivalFadeModel::~ArrivalFadeModel() { m_subscription.close(); }

void ArrivalFadeModel::setSlug(const QString &slug)
{
    if (slug == m_slug)
        return;
    m_slug = slug;
    Q_EMIT inputsChanged();
    resubscribe();
}

void ArrivalFadeModel::setDashboardUid(const QString &uid)
{
    if (uid == m_dashboardUid)
        return;
    m_dashboardUid = uid;
    Q_EMIT inputsChanged();
    resubscribe();
}

void ArrivalFadeModel::setPanelId(int id)
{
    if (id == m_panelId)
        return;
    m_panelId = id;
    Q_EMIT inputsChanged();
    resubscribe();
}

QString ArrivalFadeModel::key() const { return u"arrival-"_s + QString::number(m_panelId); }

void ArrivalFadeModel::attached() { resubscribe(); }

void ArrivalFadeModel::resubscribe()
{
    if (!isAttached())
        return;
    // The new watch opens before the old one closes, so a provider both use
    // is not disposed in between.
    Subscription previous = std::move(m_subscription);
    if (m_slug.isEmpty() || m_dashboardUid.isEmpty() || m_panelId < 0) {
        setShown(false);
    } else {
        // Hidden before listen(), so the old panel's flag never carries over to the new one.
        setShown(false);
        m_subscription = container().listen(
            panelDataProvider(PanelKey{m_dashboardUid, m_panelId, m_slug}),
            [this](const AsyncValue<PanelData> &state) { setShown(arrivalFadeShows(state)); }, true);
    }
    previous.close();
}

void ArrivalFadeModel::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}

} // namespace korvo

#include "moc_arrivalfademodel.cpp"

/*
 * Keeps one subscription to the summary of the dashboard named by slug and uid, and passes its
 * values on to QML. Both setters and attached end in rewatch, which drops the old watch and then
 * either clears the summary or listens for the new key; values come back through setSummary.
 */
#include "features/dashboard_viewer/ui/dashboardsummarymodel.h"

#include "dashboard_state/dashboardsummaryproviders.h"

namespace korvo {

DashboardSummaryModel::DashboardSummaryModel(QObject *parent)
    : ViewModel(parent)
{
}

DashboardSummaryModel::~DashboardSummaryModel() = default;

void DashboardSummaryModel::setSlug(const QString &slug)
{
    if (slug == m_slug)
        return;
    m_slug = slug;
    Q_EMIT keyChanged();
    rewatch();
}

void DashboardSummaryModel::setDashboardUid(const QString &uid)
{
    if (uid == m_uid)
        return;
    m_uid = uid;
    Q_EMIT keyChanged();
    rewatch();
}

void DashboardSummaryModel::attached()
{
    rewatch();
}

void DashboardSummaryModel::rewatch()
{
    // A key set before attaching is only stored; attached calls this again.
    if (!isAttached())
        return;
    m_watch = {};
    // Half a key names no dashboard, so the strip is emptied rather than left with the former
    // one's summary.
    if (m_slug.isEmpty() || m_uid.isEmpty()) {
        setSummary({});
        return;
    }
    m_watch = container().listen(
        dashboardSummaryProvider(SiteDashboardKey{m_slug, m_uid}),
        heldWhileHidden<DashboardPageSummary>([this](const DashboardPageSummary &summary) { setSummary(summary); }),
        // A failed build keeps what the strip shows.
        [](std::exception_ptr) {}, true);
}

void DashboardSummaryModel::setSummary(const DashboardPageSummary &summary)
{
    if (summary == m_summary.value)
        return;
    m_summary.value = summary;
    Q_EMIT summaryChanged();
}

} // namespace korvo

#include "moc_dashboardsummarymodel.cpp"

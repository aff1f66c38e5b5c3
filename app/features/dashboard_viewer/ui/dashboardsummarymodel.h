#pragma once
// The summary strip's state: the page summary of one dashboard of one site,
// kept live while the strip shows it. A change of key moves the watch.

#include "features/dashboard_viewer/ui/summarystripbody.h"
#include "ui/viewmodel/viewmodel.h"

#include <QtQml/qqmlregistration.h>

namespace korvo {

class DashboardSummaryModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString slug READ slug WRITE setSlug NOTIFY keyChanged)
    Q_PROPERTY(QString dashboardUid READ dashboardUid WRITE setDashboardUid NOTIFY keyChanged)
    Q_PROPERTY(korvo::DashboardSummaryValue summary READ summary NOTIFY summaryChanged)

public:
    explicit DashboardSummaryModel(QObject *parent = nullptr);
    ~DashboardSummaryModel() override;

    [[nodiscard]] QString slug() const { return m_slug; }
    void setSlug(const QString &slug);
    [[nodiscard]] QString dashboardUid() const { return m_uid; }
    void setDashboardUid(const QString &uid);
    [[nodiscard]] DashboardSummaryValue summary() const { return m_summary; }

Q_SIGNALS:
    void keyChanged();
    // Only on a real change of the summary.
    void summaryChanged();

protected:
    void attached() override;

private:
    void rewatch();
    void setSummary(const DashboardPageSummary &summary);

    QString m_slug;
    QString m_uid;
    DashboardSummaryValue m_summary;
    Subscription m_watch;
};

} // namespace korvo

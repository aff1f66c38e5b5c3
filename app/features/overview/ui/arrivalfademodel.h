#pragma once
// Whether an overview slot tile is shown yet: ArrivalFade.qml keeps the tile
// transparent while its panel's first load runs and fades it in once that
// load has ended.

#include "core/kernel/asyncvalue.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "ui/viewmodel/viewmodel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// True once the panel's data has a value, or its first load has failed: a
// reload that keeps the earlier value keeps the tile visible, and a failed
// tile shows its failure (and its way to try again) rather than a hole.
[[nodiscard]] bool arrivalFadeShows(const AsyncValue<PanelData> &state);

class ArrivalFadeModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString slug READ slug WRITE setSlug NOTIFY inputsChanged)
    Q_PROPERTY(QString dashboardUid READ dashboardUid WRITE setDashboardUid NOTIFY inputsChanged)
    Q_PROPERTY(int panelId READ panelId WRITE setPanelId NOTIFY inputsChanged)
    // "arrival-<panel id>": the fade's identity among its siblings.
    Q_PROPERTY(QString key READ key NOTIFY inputsChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    explicit ArrivalFadeModel(QObject *parent = nullptr);
    ~ArrivalFadeModel() override;

    [[nodiscard]] QString slug() const { return m_slug; }
    void setSlug(const QString &slug);
    [[nodiscard]] QString dashboardUid() const { return m_dashboardUid; }
    void setDashboardUid(const QString &uid);
    [[nodiscard]] int panelId() const { return m_panelId; }
    void setPanelId(int id);
    [[nodiscard]] QString key() const;
    [[nodiscard]] bool shown() const { return m_shown; }

Q_SIGNALS:
    void inputsChanged();
    void shownChanged();

protected:
    void attached() override;

private:
    void resubscribe();
    void setShown(bool shown);

    QString m_slug;
    QString m_dashboardUid;
    int m_panelId = -1;
    bool m_shown = false;
    Subscription m_subscription;
};

} // namespace korvo

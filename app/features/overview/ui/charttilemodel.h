#pragma once
// The trend chart of an overview chart slot: the panel frame's form (loading
// with an empty body, the error state, or the recorder over the panel's
// frames) with the interpolated title and the data's stale flag and time.
// The recorder gets neither history nor panning here.

#include "dashboard_state/paneltilecontent.h"
#include "features/overview/ui/overviewslot.h"
#include "rendering/panels/panelinput.h"
#include "ui/viewmodel/viewmodel.h"

#include <QDateTime>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class ChartTileModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::OverviewSlot slot READ slot WRITE setSlot NOTIFY inputsChanged)
    Q_PROPERTY(QString slug READ slug WRITE setSlug NOTIFY inputsChanged)
    Q_PROPERTY(QString dashboardUid READ dashboardUid WRITE setDashboardUid NOTIFY inputsChanged)
    Q_PROPERTY(Form form READ form NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool isStale READ isStale NOTIFY changed)
    // Null when not stale or unknown.
    Q_PROPERTY(QVariant staleTimestamp READ staleTimestamp NOTIFY changed)
    // Null for the chrome's default message.
    Q_PROPERTY(QVariant errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(korvo::PanelInput *input READ input CONSTANT)

public:
    enum Form { Loading, Error, Rendered };
    Q_ENUM(Form)

    explicit ChartTileModel(QObject *parent = nullptr);
    ~ChartTileModel() override;

    [[nodiscard]] OverviewSlot slot() const { return m_slot; }
    void setSlot(const OverviewSlot &slot);
    [[nodiscard]] QString slug() const { return m_slug; }
    void setSlug(const QString &slug);
    [[nodiscard]] QString dashboardUid() const { return m_dashboardUid; }
    void setDashboardUid(const QString &uid);

    [[nodiscard]] Form form() const { return m_form; }
    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] bool isStale() const { return m_stale; }
    [[nodiscard]] QVariant staleTimestamp() const;
    [[nodiscard]] QVariant errorMessage() const;
    [[nodiscard]] PanelInput *input() const { return m_input; }

Q_SIGNALS:
    void inputsChanged();
    void changed();

protected:
    void attached() override;

private:
    void resubscribe();
    void apply(const PanelTileContent &content);

    OverviewSlot m_slot;
    QString m_slug;
    QString m_dashboardUid;
    std::optional<PanelTileKey> m_key;
    Subscription m_subscription;
    Form m_form = Loading;
    QString m_title;
    bool m_stale = false;
    QDateTime m_staleTimestamp;
    std::optional<QString> m_errorMessage;
    PanelInput *m_input;
};

} // namespace korvo

#pragma once
// The dashboard list screen's state: which body it shows (the loading
// placeholder, a message or the card grid), chosen from the active site, the
// user's site list and the site's dashboard list, and the cards themselves.

#include "core/kernel/asyncvalue.h"
#include "data/signals/sitedashboards.h"
#include "data/sites/site.h"
#include "ui/viewmodel/viewmodel.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

enum class DashboardListBodyKind { skeleton, message, grid };

struct DashboardListBody {
    DashboardListBodyKind kind = DashboardListBodyKind::skeleton;
    QString title; // of a message
    QString body;
    friend bool operator==(const DashboardListBody &, const DashboardListBody &) = default;
};

// Without an active site the site list decides (a loading or non-empty list
// shows the placeholder: the active site follows from it at once); with one,
// the site's dashboard list. A refresh keeps what was shown; a reload after
// a site switch shows the placeholder.
[[nodiscard]] DashboardListBody chooseDashboardListBody(const std::optional<Site> &activeSite,
                                                        const AsyncValue<QList<Site>> &sites,
                                                        const AsyncValue<SiteDashboards> &dashboards);

// The location that opens a dashboard: "/dashboards/d/" and the uid encoded
// as one path segment.
[[nodiscard]] QString dashboardViewerLocation(const QString &uid);

// One card per dashboard, in list order.
class DashboardCardsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by DashboardListModel")
public:
    enum Role { UidRole = Qt::UserRole + 1, TitleRole, SubtitleRole, MarkedRole, EquipmentRole, LocationRole };

    explicit DashboardCardsModel(QObject *parent = nullptr);

    // Replaces the cards; the one whose uid is the overview's is marked.
    void setDashboards(const SiteDashboards &dashboards);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    SiteDashboards m_dashboards;
};

class DashboardListModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Body body READ body NOTIFY changed)
    Q_PROPERTY(QString messageTitle READ messageTitle NOTIFY changed)
    Q_PROPERTY(QString messageBody READ messageBody NOTIFY changed)
    // The grid shows the dashboards kept on this device (the backend could
    // not be asked).
    Q_PROPERTY(bool cached READ cached NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(korvo::DashboardCardsModel *cards READ cards CONSTANT)

public:
    enum Body { Skeleton, Message, Grid };
    Q_ENUM(Body)

    explicit DashboardListModel(QObject *parent = nullptr);

    [[nodiscard]] Body body() const;
    [[nodiscard]] QString messageTitle() const { return m_body.title; }
    [[nodiscard]] QString messageBody() const { return m_body.body; }
    [[nodiscard]] bool cached() const { return m_cached; }
    [[nodiscard]] static QString title();
    [[nodiscard]] DashboardCardsModel *cards() const { return m_cards; }

Q_SIGNALS:
    void changed();

protected:
    void attached() override;

private:
    void update();

    DashboardCardsModel *m_cards;
    DashboardListBody m_body;
    bool m_cached = false;
};

} // namespace korvo

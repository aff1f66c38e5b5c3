#pragma once
// The dashboard list screen for QML ("/dashboards"): the list's state
// (dashboardListStateProvider) as the shared status, one typed view with the
// title, the message's words and whether the cards are kept ones, and the
// cards themselves.

#include "data/signals/sitedashboards.h"
#include "features/dashboards/state/dashboardliststate.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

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

// What the list screen shows beside its status.
class DashboardListView {
    Q_GADGET
    QML_VALUE_TYPE(dashboardListView)
    Q_PROPERTY(QString title MEMBER title)
    // The message of an empty or failed list.
    Q_PROPERTY(QString messageTitle MEMBER messageTitle)
    Q_PROPERTY(QString messageBody MEMBER messageBody)
    // The cards are the dashboards kept on this device (the backend could
    // not be asked).
    Q_PROPERTY(bool cached MEMBER cached)

public:
    QString title;
    QString messageTitle;
    QString messageBody;
    bool cached = false;

    [[nodiscard]] static DashboardListView of(const DashboardListState &state);
    friend bool operator==(const DashboardListView &, const DashboardListView &) = default;
};

class DashboardListModel : public korvo::ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::DashboardListView state READ state NOTIFY changed)
    Q_PROPERTY(korvo::DashboardCardsModel *cards READ cards CONSTANT)

public:
    explicit DashboardListModel(QObject *parent = nullptr);

    [[nodiscard]] DashboardListView state() const { return m_view; }
    [[nodiscard]] DashboardCardsModel *cards() const { return m_cards; }

private:
    DashboardCardsModel *m_cards;
    DashboardListView m_view;
};

} // namespace korvo

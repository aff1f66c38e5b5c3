#pragma once
// The site switcher's state: the user's sites as tiles (filtered by the
// search query, the active one marked, each with its fleet status line),
// whether the search field shows, and the request-access mail. It watches
// the site list, the active site and the fleet status while it lives, and
// loads the fleet status again when it opens.

#include "features/dashboards/ui/siteswitcherentries.h"
#include "ui/viewmodel/viewmodel.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// One row per listed site.
class SiteSwitcherTiles : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by SiteSwitcherModel")

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        SlugRole,
        SelectedRole,
        HasStatusRole,
        StatusTextRole,
        AlarmedRole,
        SpokenLabelRole,
    };
    Q_ENUM(Role)

    explicit SiteSwitcherTiles(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<SiteSwitcherEntry> &entries() const { return m_entries; }
    void setEntries(QList<SiteSwitcherEntry> entries);

private:
    QList<SiteSwitcherEntry> m_entries;
};

class SiteSwitcherModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(bool searchVisible READ searchVisible NOTIFY changed)
    Q_PROPERTY(korvo::SiteSwitcherTiles *tiles READ tiles CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString closeLabel READ closeLabel CONSTANT)
    Q_PROPERTY(QString searchHint READ searchHint CONSTANT)
    Q_PROPERTY(QString requestAccessLabel READ requestAccessLabel CONSTANT)

public:
    explicit SiteSwitcherModel(QObject *parent = nullptr);

    [[nodiscard]] QString query() const { return m_query; }
    void setQuery(const QString &query);
    [[nodiscard]] bool searchVisible() const { return siteSwitcherShowsSearch(m_sites.size()); }
    [[nodiscard]] SiteSwitcherTiles *tiles() const { return m_tiles; }
    [[nodiscard]] static QString title();
    [[nodiscard]] static QString subtitle();
    [[nodiscard]] static QString closeLabel();
    [[nodiscard]] static QString searchHint();
    [[nodiscard]] static QString requestAccessLabel();

    // Opens the request-access mail with the platform's mail program; does
    // nothing when the build has no support address or nothing can open it.
    Q_INVOKABLE void requestAccess() const;

Q_SIGNALS:
    void changed();

protected:
    void attached() override;

private:
    void rebuild();

    SiteSwitcherTiles *m_tiles;
    QString m_query;
    QList<Site> m_sites;
    std::optional<QString> m_activeSlug;
    FleetStatus m_fleet;
};

} // namespace korvo

/*
 * Turns three watched sources (the site list, the active site and the fleet status) plus the
 * search query into rows for a QML list. Each listener stores its own part and calls rebuild(),
 * which derives the complete entry list again from all four inputs and hands it to the tiles
 * model. The tiles compare the new list with the old one and reset only on a difference, while
 * changed() goes out after every rebuild.
 */
#include "features/dashboards/ui/siteswitchermodel.h"

#include "core/config/appconfig.h"
#include "core/config/configproviders.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"
#include "data/sites/fleetstatusprovider.h"
#include "features/dashboards/ui/siteswitchertexts.h"

#include <QDesktopServices>

namespace korvo {

SiteSwitcherTiles::SiteSwitcherTiles(QObject *parent)
    : QAbstractListModel(parent)
{
}

int SiteSwitcherTiles::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is one of its rows, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant SiteSwitcherTiles::data(const QModelIndex &index, int role) const
{
    // Also rejects a row past the end, so the at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SiteSwitcherEntry &entry = m_entries.at(index.row());
    switch (role) {
    case NameRole:
        return entry.site.name;
    case SlugRole:
        return entry.site.slug;
    case SelectedRole:
        return entry.selected;
    case HasStatusRole:
        return siteStatusText(entry.health).has_value();
    case StatusTextRole:
        return siteStatusText(entry.health).value_or(QString());
    case AlarmedRole:
        return siteStatusAlarmed(entry.health);
    case SpokenLabelRole:
        return siteTileSpokenLabel(entry);
    default:
        return {};
    }
}

QHash<int, QByteArray> SiteSwitcherTiles::roleNames() const
{
    return {{NameRole, "name"},
            {SlugRole, "slug"},
            {SelectedRole, "selected"},
            {HasStatusRole, "hasStatus"},
            {StatusTextRole, "statusText"},
            {AlarmedRole, "alarmed"},
            {SpokenLabelRole, "spokenLabel"}};
}

void SiteSwitcherTiles::setEntries(QList<SiteSwitcherEntry> entries)
{
    // A reset makes an attached view rebuild its delegates, so an equal list, such as after a
    // query that filters nothing more, is dropped here.
    if (entries == m_entries)
        return;
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

SiteSwitcherModel::SiteSwitcherModel(QObject *parent)
    : ViewModel(parent)
    , m_tiles(new SiteSwitcherTiles(this))
{
}

QString SiteSwitcherModel::title() { return siteswitchertexts::title; }
QString SiteSwitcherModel::subtitle() { return siteswitchertexts::subtitle; }
QString SiteSwitcherModel::closeLabel() { return siteswitchertexts::close; }
QString SiteSwitcherModel::searchHint() { return siteswitchertexts::searchHint; }
QString SiteSwitcherModel::requestAccessLabel() { return siteswitchertexts::requestAccess; }

void SiteSwitcherModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    rebuild();
}

void SiteSwitcherModel::attached()
{
    // Counts change while the app runs: each opening asks again and shows
    // the last counts until the answer lands.
    refreshFleetStatus(container());
    // Without a value the list becomes empty, so tiles from an earlier value do not stay.
    listen(clientsProvider, [this](const AsyncValue<QList<Site>> &sites) {
        const QList<Site> *value = sites.valueOrNull();
        m_sites = value ? *value : QList<Site>();
        rebuild();
    }, true);
    listen(activeSiteProvider, [this](const std::optional<Site> &site) {
        m_activeSlug = site ? std::optional<QString>(site->slug) : std::nullopt;
        rebuild();
    }, true);
    listen(fleetStatusProvider, [this](const AsyncValue<FleetStatus> &fleet) {
        const FleetStatus *value = fleet.valueOrNull();
        m_fleet = value ? *value : FleetStatus();
        rebuild();
    }, true);
}

void SiteSwitcherModel::rebuild()
{
    // The signal is sent even when the tiles are unchanged, because searchVisible depends on the
    // unfiltered m_sites. A query that leaves one tile therefore does not hide the search field.
    m_tiles->setEntries(siteSwitcherEntries(m_sites, m_activeSlug, m_fleet, m_query));
    Q_EMIT changed();
}

void SiteSwitcherModel::requestAccess() const
{
    // The container is read below, so a call before attachment ends here.
    if (!isAttached())
        return;
    const QUrl link = siteAccessMailto(container().read(appConfigProvider)->supportEmail());
    if (link.isValid() && !link.isEmpty())
        (void)QDesktopServices::openUrl(link);
}

} // namespace korvo

/*
 * Turns provider readings into what the notification rows show. Both models follow one pattern: a
 * provider callback or a changed input leads to recompute(), which reads the providers afresh,
 * rebuilds the stored state and signals QML. The per-site readings are keyed by slug, so their
 * subscriptions are remade when the slug or the site list changes. recompute() does nothing until
 * the model is attached; attached() sets up the listening and does the first pass.
 */
#include "features/notify/ui/notifyreachmodels.h"

#include "data/devices/receivingpushdevices.h"
#include "data/notify/selfnotify.h"
#include "data/sites/alertingsites.h"
#include "domain/session/demosession.h"
#include "features/notify/state/notifycopy.h"
#include "features/notify/state/sitenotifytexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

void ContactMethodsVerdictRowModel::setSiteSlug(const QString &slug)
{
    // An equal slug stops here, so a repeated write doesn't drop and remake the subscription.
    if (m_site.slug == slug)
        return;
    m_site.slug = slug;
    Q_EMIT inputsChanged();
    resubscribe();
}

void ContactMethodsVerdictRowModel::setSiteName(const QString &name)
{
    if (m_site.name == name)
        return;
    m_site.name = name;
    Q_EMIT inputsChanged();
    // The name is no part of the provider key, so the subscription can stay.
    recompute();
}

void ContactMethodsVerdictRowModel::attached()
{
    listen(demoSessionProvider, [this](const bool &) { recompute(); });
    listen(receivingPushDeviceCountProvider, [this](const std::optional<int> &) { recompute(); });
    resubscribe();
}

void ContactMethodsVerdictRowModel::resubscribe()
{
    // The slug may be set before the model is attached; attached() calls this again and picks up
    // the stored slug.
    if (!isAttached())
        return;
    // Released first, so that an emptied slug leaves no subscription to the former site.
    m_selfSubscription = {};
    if (!m_site.slug.isEmpty()) {
        m_selfSubscription = container().listen(selfNotifyProvider(m_site.slug),
                                                [this](const AsyncValue<NotifySelf> &) { recompute(); });
    }
    recompute();
}

void ContactMethodsVerdictRowModel::recompute()
{
    if (!isAttached())
        return;
    // Without a slug there is no site to ask for, so the row reads as loading.
    const AsyncValue<NotifySelf> state = m_site.slug.isEmpty() ? AsyncValue<NotifySelf>::loading()
                                                               : container().read(selfNotifyProvider(m_site.slug));
    const VerdictRowFace face = verdictRowFace(m_site, container().read(demoSessionProvider), state,
                                               container().read(receivingPushDeviceCountProvider));
    if (face == m_face)
        return;
    m_face = face;
    Q_EMIT faceChanged();
}

QList<NotifySiteRowItem> NotifyReachModel::sites() const
{
    QList<NotifySiteRowItem> list;
    for (const SiteHubRowFace &face : m_rows) {
        NotifySiteRowItem item;
        item.name = face.site.name;
        item.loading = face.loading;
        item.subtitle = face.subtitle;
        item.value = face.value;
        item.attention = face.attention;
        item.semanticLabel = face.semanticLabel;
        item.path = face.path;
        list.append(item);
    }
    return list;
}

QString NotifyReachModel::siteCountText() const { return notifytexts::siteCount(int(m_sites.size())); }
QString NotifyReachModel::header() const { return notifytexts::reachCardHeader(); }
QString NotifyReachModel::multiCaption() const { return notifytexts::multiSiteCaption(); }
QString NotifyReachModel::waysTitle() const { return notifytexts::viewTitle(); }
QString NotifyReachModel::waysPath() const { return contactMethodsPath(); }

void NotifyReachModel::attached()
{
    listen(alertingSitesProvider, [this](const std::optional<QList<Site>> &sites) {
        follow(sites.value_or(QList<Site>()));
    });
    listen(receivingPushDeviceCountProvider, [this](const std::optional<int> &) { recompute(); });
    listen(contactMethodsSummaryProvider, [this](const SettingsSummary &) { recompute(); });
    // Takes the list that is there already; while it is unknown an empty one stands in, and
    // neither single() nor multi() holds.
    follow(container().read(alertingSitesProvider).value_or(QList<Site>()));
}

void NotifyReachModel::follow(const QList<Site> &sites)
{
    // An equal list keeps its subscriptions. A changed one remakes them all: going from one site
    // to two drops one subscription and makes two.
    if (sites != m_sites || m_siteSubscriptions.empty()) {
        m_sites = sites;
        m_siteSubscriptions.clear();
        for (const Site &site : sites) {
            m_siteSubscriptions.push_back(container().listen(
                selfNotifyProvider(site.slug), [this](const AsyncValue<NotifySelf> &) { recompute(); }));
        }
    }
    recompute();
}

void NotifyReachModel::recompute()
{
    if (!isAttached())
        return;
    const std::optional<int> devices = container().read(receivingPushDeviceCountProvider);
    m_rows.clear();
    // Reset first, so that going from one site to two doesn't leave the single site's flags set.
    m_setupKnown = false;
    m_textRowShown = false;
    for (const Site &site : m_sites) {
        const AsyncValue<NotifySelf> state = container().read(selfNotifyProvider(site.slug));
        m_rows.append(siteHubRowFace(site, state, devices));
        if (m_sites.size() == 1) {
            // An unreadable setup counts as the unknown form; none while loading.
            const bool known = state.hasError() || state.hasValue();
            // An error wins over a value that is still held, so a failed reading isn't judged by
            // older data.
            const NotifySelf self = state.valueOrNull() && !state.hasError() ? *state.valueOrNull()
                                                                             : NotifySelf::unknownForm();
            m_setupKnown = known;
            m_textRowShown = known && siteTextReading(self).shown;
        }
    }
    m_summary = container().read(contactMethodsSummaryProvider);
    Q_EMIT changed();
}

} // namespace korvo

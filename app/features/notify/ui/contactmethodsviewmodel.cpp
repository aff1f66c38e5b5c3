#include "features/notify/ui/contactmethodsviewmodel.h"

#include "data/notify/selfnotify.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/alertingsites.h"
#include "domain/session/demosession.h"
#include "features/notify/state/notifyviewflows.h"
#include "features/notify/state/sitenotifytexts.h"
#include "routing/location.h"

using namespace Qt::StringLiterals;

namespace korvo {

void ContactMethodsViewModel::setLocation(const QString &location)
{
    if (m_location == location)
        return;
    m_location = location;
    Q_EMIT locationChanged();
    recompute();
}

ContactMethodsViewModel::Stage ContactMethodsViewModel::stage() const
{
    switch (m_face.stage) {
    case ContactMethodsFace::Stage::noSite:
        return NoSite;
    case ContactMethodsFace::Stage::loading:
        return Loading;
    case ContactMethodsFace::Stage::failed:
        return Failed;
    case ContactMethodsFace::Stage::ready:
        return Ready;
    }
    return NoSite;
}

QVariantList ContactMethodsViewModel::methods() const
{
    QVariantList list;
    for (const MethodBlockFace &face : m_face.methods) {
        ContactMethodBlockItem item;
        item.methodId = face.method.id;
        item.title = face.title;
        item.subtitle = face.subtitle;
        item.value = face.value;
        item.attention = face.attention;
        item.semanticLabel = face.semanticLabel;
        item.openable = face.openable;
        item.busy = face.busy;
        item.error = face.error.value_or(QString());
        item.quickLabel = face.quick == MethodBlockFace::Quick::none ? QString() : face.quickLabel;
        item.quickSemanticLabel = face.quickSemanticLabel;
        list.append(QVariant::fromValue(item));
    }
    return list;
}

QVariantList ContactMethodsViewModel::addRows() const
{
    QVariantList list;
    for (const AddRowFace &face : m_face.addRows) {
        ContactAddRowItem item;
        item.title = face.title;
        item.subtitle = face.subtitle;
        item.value = face.value;
        item.addable = face.channel.has_value();
        item.enabled = face.enabled;
        list.append(QVariant::fromValue(item));
    }
    return list;
}

QString ContactMethodsViewModel::siteCardCaption() const { return notifytexts::siteCardCaption(); }
QString ContactMethodsViewModel::addCardHeader() const { return notifytexts::addCardHeader(); }
QString ContactMethodsViewModel::checkingText() const { return notifytexts::checking(); }

void ContactMethodsViewModel::attached()
{
    NotifyViewModel::attached();
    listen(alertingSitesProvider, [this](const std::optional<QList<Site>> &) { recompute(); });
    listen(activeSiteProvider, [this](const std::optional<Site> &) { recompute(); });
    listen(demoSessionProvider, [this](const bool &) { recompute(); });
    connect(this, &NotifyViewModel::flowsChanged, this, &ContactMethodsViewModel::recompute);
    recompute();
}

void ContactMethodsViewModel::followSite(const std::optional<Site> &site)
{
    if (site == m_followed)
        return;
    m_followed = site;
    m_selfSubscription = {};
    if (site) {
        m_selfSubscription = container().listen(selfNotifyProvider(site->slug),
                                                [this](const AsyncValue<NotifySelf> &) { recompute(); });
    }
}

void ContactMethodsViewModel::recompute()
{
    if (!isAttached())
        return;
    const std::optional<QString> query = m_location.isEmpty()
        ? std::nullopt
        : routing::parseLocation(m_location).value(u"site");
    const std::optional<Site> site = resolveContactMethodsSite(container().read(alertingSitesProvider), query,
                                                               container().read(activeSiteProvider));
    followSite(site);
    const AsyncValue<NotifySelf> state = site ? container().read(selfNotifyProvider(site->slug))
                                              : AsyncValue<NotifySelf>::loading();
    const bool demo = container().read(demoSessionProvider);
    m_face = contactMethodsFace(site, state, demo, flows()->busy(), flows()->errors());
    Q_EMIT faceChanged();
}

void ContactMethodsViewModel::retry()
{
    if (!isAttached() || !m_face.site)
        return;
    ProviderContainer *container = &this->container();
    const QString slug = m_face.site->slug;
    start([](ProviderContainer *container, QString slug) -> QCoro::Task<> {
        co_await container->read(selfNotifyProvider(slug).notifier()).reload();
    }(container, slug), u"notify-reload"_s);
}

void ContactMethodsViewModel::openMethod(int index)
{
    if (!isAttached() || m_face.stage != ContactMethodsFace::Stage::ready || index < 0
        || index >= m_face.methods.size() || !m_face.methods[index].openable)
        return;
    start(openMethodFlow(QPointer<SiteNotifyFlows>(flows()), m_face.self, m_face.methods[index].method, *m_face.site),
          u"notify-method"_s);
}

void ContactMethodsViewModel::quickAction(int index)
{
    if (!isAttached() || m_face.stage != ContactMethodsFace::Stage::ready || index < 0
        || index >= m_face.methods.size())
        return;
    const MethodBlockFace &block = m_face.methods[index];
    if (block.busy)
        return;
    switch (block.quick) {
    case MethodBlockFace::Quick::none:
        return;
    case MethodBlockFace::Quick::routeNow:
        start(flows()->routeNow(m_face.site->slug, block.method), u"notify-route-now"_s);
        return;
    case MethodBlockFace::Quick::verify:
        start(flows()->verifyExistingFlow(block.method, *m_face.site), u"notify-verify"_s);
        return;
    }
}

void ContactMethodsViewModel::addRow(int index)
{
    if (!isAttached() || m_face.stage != ContactMethodsFace::Stage::ready || index < 0
        || index >= m_face.addRows.size())
        return;
    const AddRowFace &row = m_face.addRows[index];
    if (!row.channel || !row.enabled)
        return;
    start(flows()->addMethodFlow(m_face.self, *row.channel, *m_face.site, notifykeys::add), u"notify-add"_s);
}

} // namespace korvo

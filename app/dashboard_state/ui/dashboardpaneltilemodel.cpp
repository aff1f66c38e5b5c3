#include "dashboard_state/ui/dashboardpaneltilemodel.h"
#include "dashboard_state/ui/paneltiletexts.h"

#include "dashboard_state/panelkinds.h"
#include "data/sitedata/live/liveproviders.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/pipeline/querypins.h"
#include "design_system/motion/windowtickermode.h"
#include "core/kernel/slicescheduler.h"
#include "rendering/panels/panelrouter.h"

#include <QQuickItem>

#include <utility>

using namespace Qt::StringLiterals;

namespace korvo {

DashboardPanelTileModel::DashboardPanelTileModel(QObject *parent)
    : ViewModel(parent)
    , m_input(new PanelInput(this))
{
}

DashboardPanelTileModel::~DashboardPanelTileModel()
{
    m_subscription.close();
}

void DashboardPanelTileModel::setSlug(const QString &slug)
{
    if (slug == m_slug)
        return;
    m_slug = slug;
    Q_EMIT inputsChanged();
    resubscribe();
}

void DashboardPanelTileModel::setDashboardUid(const QString &uid)
{
    if (uid == m_dashboardUid)
        return;
    m_dashboardUid = uid;
    Q_EMIT inputsChanged();
    resubscribe();
}

void DashboardPanelTileModel::setPanels(const DashboardPanelList &panels)
{
    if (panels == m_panels)
        return;
    m_panels = panels;
    Q_EMIT inputsChanged();
    resubscribe();
}

void DashboardPanelTileModel::setPanelIndex(int index)
{
    if (index == m_panelIndex)
        return;
    m_panelIndex = index;
    Q_EMIT inputsChanged();
    resubscribe();
}

QString DashboardPanelTileModel::drawnWithout() const
{
    if (m_form != Rendered || !m_content || !m_content->panel.fieldConfig
        || !m_content->panel.fieldConfig->defaults.unreadMappings)
        return {};
    return paneltile::drawnWithoutMappings;
}

QVariant DashboardPanelTileModel::errorMessage() const
{
    return m_errorMessage ? QVariant(*m_errorMessage) : QVariant();
}

QVariantMap DashboardPanelTileModel::rendererProperties() const
{
    if (!hasRenderer())
        return {};
    if (m_unsupported)
        return {{u"panelTitle"_s, m_input->title()}, {u"panelType"_s, m_input->type()}};
    return {{u"input"_s, QVariant::fromValue(m_input)}};
}

void DashboardPanelTileModel::retry()
{
    if (!m_key || !isAttached())
        return;
    ProviderContainer &c = container();
    const std::shared_ptr<QueryPins> pins = c.read(queryPinsProvider);
    retryPanelData([&c](const detail::ProviderBase &provider) { c.invalidate(provider); }, *pins,
                   *c.read(panelKeyRegistryProvider), m_key->slug,
                   m_key->dashboardUid, m_key->panel.id);
    if (!m_content)
        c.invalidate(panelTileContentProvider(*m_key));
}

void DashboardPanelTileModel::attached()
{
    // What arrives while the tile's window or its page cannot be seen (a
    // kept page of a shell branch not shown) waits until it can.
    if (auto *item = qobject_cast<QQuickItem *>(parent()); item && !m_shown) {
        m_shown = new ds::WindowTickerWatch(item, [this] { shownChanged(); });
        m_shown->setParent(this);
    }
    resubscribe();
}

int DashboardPanelTileModel::panelId() const
{
    if (!m_panels.list || m_panelIndex < 0 || m_panelIndex >= m_panels.list->size())
        return -1;
    return m_panels.list->at(m_panelIndex).id;
}

bool DashboardPanelTileModel::reportsOnLongPress() const
{
    if (!m_panels.list || m_panelIndex < 0 || m_panelIndex >= m_panels.list->size())
        return false;
    const QString &type = m_panels.list->at(m_panelIndex).type;
    return type != u"row"_s && type != u"text"_s;
}

std::optional<PanelTileKey> DashboardPanelTileModel::key() const
{
    if (m_slug.isEmpty() || m_dashboardUid.isEmpty() || !m_panels.list || m_panelIndex < 0
        || m_panelIndex >= m_panels.list->size())
        return std::nullopt;
    return PanelTileKey{m_slug, m_dashboardUid, m_panels.list->at(m_panelIndex)};
}

void DashboardPanelTileModel::resubscribe()
{
    if (!isAttached())
        return;
    std::optional<PanelTileKey> next = key();
    if (next == m_key && (m_subscription.isActive() || !next))
        return;
    if (next != m_key)
        dropRecorderFeeds();
    m_key = std::move(next);
    // The new watch opens before the old one closes, so a provider both use
    // is not disposed in between.
    Subscription previous = std::move(m_subscription);
    m_pending.reset();
    if (m_key) {
        // What is known when the tile is made draws at once; first data
        // arriving later waits its turn for a renderer.
        m_subscribing = true;
        m_subscription = container().listen(
            panelTileContentProvider(*m_key), [this](const PanelTileContent &content) { receive(content); },
            [this](const std::exception_ptr &) {
                m_pending.reset();
                showFailure();
            },
            true);
        m_subscribing = false;
    }
    previous.close();
    if (!m_key && m_form != Empty) {
        m_content.reset();
        m_form = Empty;
        m_title.clear();
        m_errorMessage.reset();
        Q_EMIT changed();
        Q_EMIT rendererChanged();
    }
}

PanelBuild DashboardPanelTileModel::buildOf(const PanelTileContent &content) const
{
    const KorvoGrafanaTheme theme = *content.theme;
    switch (content.form) {
    case PanelTileForm::row: {
        PanelBuild build = buildPanel({}, content.panel, theme, content.timeRange);
        build.sectionCounts = content.rowCounts;
        return build;
    }
    case PanelTileForm::text:
        return buildPanel({}, content.panel, theme, content.timeRange);
    default: {
        PanelBuildOptions options;
        QList<DataFrame> frames;
        if (const auto &value = content.data.value) {
            frames = value->data;
            options.isStale = value->isStale;
            if (value->fetchedAt.isValid())
                options.staleTimestamp = value->fetchedAt;
        }
        options.historyLoader = m_historyLoader;
        options.panFeed = m_panFeed;
        return buildPanel(frames, content.panel, theme, content.timeRange, options);
    }
    }
}

void DashboardPanelTileModel::showFailure()
{
    // The tile's own inputs failed to build: an error card whose retry loads again.
    const bool hadRenderer = hasRenderer();
    m_content.reset();
    m_form = Error;
    m_title = m_key ? m_key->panel.title : QString();
    m_errorMessage.reset();
    if (hadRenderer) {
        m_rendererSource.clear();
        ++m_rendererGeneration;
    }
    Q_EMIT changed();
    if (hadRenderer)
        Q_EMIT rendererChanged();
}

void DashboardPanelTileModel::receive(const PanelTileContent &content)
{
    const bool wantsRenderer = content.form == PanelTileForm::row || content.form == PanelTileForm::text
                               || content.form == PanelTileForm::rendered;
    const bool unseen = this->unseen();
    if (m_subscribing || (!unseen && (hasRenderer() || !wantsRenderer))) {
        m_pending.reset();
        apply(content);
        return;
    }
    // Held while the window cannot be seen (the latest wins), or until the
    // renderer's turn.
    m_pending = content;
    if (!unseen)
        queue();
}

void DashboardPanelTileModel::queue()
{
    if (m_queued)
        return;
    // Tiles whose first data arrives after they were made (a page's first
    // answers come in batches) make their renderers a slice at a time, a
    // frame apart, so that one batch does not block the thread for all of
    // its tiles. The scheduler is kept: a turn due after the container went
    // still lets the tile drop what it held.
    if (!m_slices)
        m_slices = container().read(sliceSchedulerProvider);
    m_queued = true;
    m_slices->post(
        this,
        [this] {
            admitRenderer();
            return false;
        },
        sliceBudgetMs);
}

bool DashboardPanelTileModel::unseen() const
{
    return (m_shown && !m_shown->enabled()) || pageHidden();
}

void DashboardPanelTileModel::shownChanged()
{
    if (m_pending && !unseen())
        queue();
}

bool DashboardPanelTileModel::admitRenderer()
{
    m_queued = false;
    // The watch may have ended meanwhile, with the container it read.
    if (!m_pending || !m_subscription.isActive()) {
        m_pending.reset();
        return false;
    }
    PanelTileContent content = std::move(*m_pending);
    m_pending.reset();
    apply(content);
    return true;
}

void DashboardPanelTileModel::apply(const PanelTileContent &content)
{
    m_content = content;
    Form form = Rendered;
    switch (content.form) {
    case PanelTileForm::row: form = Row; break;
    case PanelTileForm::text: form = Text; break;
    case PanelTileForm::loading: form = Loading; break;
    case PanelTileForm::error: form = Error; break;
    case PanelTileForm::rendered: form = Rendered; break;
    }
    const bool hadRenderer = hasRenderer();
    const QString oldTitle = m_input->title();
    const QString oldWithout = drawnWithout();
    bool changedFace = form != m_form || content.panel.title != m_title || content.errorMessage() != m_errorMessage;
    m_form = form;
    m_title = content.panel.title;
    m_errorMessage = content.errorMessage();
    changedFace = changedFace || drawnWithout() != oldWithout;

    bool newRenderer = false;
    // Other forms keep the feeds a view may still hold.
    if (content.form == PanelTileForm::rendered)
        updateRecorderFeeds(content.recorderFeeds);
    if (hasRenderer()) {
        PanelBuild build = buildOf(content);
        const QUrl source = container().read(panelRendererComponentsProvider).componentFor(build.renderer);
        const bool unsupported = source == PanelRendererComponents::unsupportedComponent();
        // The unsupported notice takes its title and type at creation.
        newRenderer = !hadRenderer || source != m_rendererSource || unsupported != m_unsupported
                      || (unsupported && (build.panel.title != oldTitle || build.panel.type != m_input->type()));
        m_rendererSource = source;
        m_unsupported = unsupported;
        m_input->setBuild(std::move(build));
    } else if (hadRenderer) {
        m_rendererSource.clear();
        newRenderer = true;
    }
    if (newRenderer)
        ++m_rendererGeneration;
    if (changedFace)
        Q_EMIT changed();
    if (newRenderer)
        Q_EMIT rendererChanged();
}

void DashboardPanelTileModel::updateRecorderFeeds(const std::optional<TileRecorderFeedSpec> &spec)
{
    if (!spec || !m_key) {
        dropRecorderFeeds();
        return;
    }
    const SiteDashboardKey key{m_key->slug, m_key->dashboardUid};
    if (m_historyLoader)
        m_historyLoader->setSpec(*spec);
    else
        m_historyLoader = new TileHistoryLoader(container(), key, *spec, this);
    if (!spec->pannable) {
        delete std::exchange(m_panFeed, nullptr);
    } else if (m_panFeed) {
        m_panFeed->setSpec(*spec);
    } else {
        m_panFeed = new TilePanFeed(container(), key, *spec, this);
    }
}

void DashboardPanelTileModel::dropRecorderFeeds()
{
    // A fetch still running ends on its own; holders see the feed gone.
    delete std::exchange(m_historyLoader, nullptr);
    delete std::exchange(m_panFeed, nullptr);
}

} // namespace korvo

#include "moc_dashboardpaneltilemodel.cpp"

/*
 * Turns a slot, slug and dashboard uid into a PanelTileKey, listens for that panel's content and
 * translates it into a form, a title, stale data and a build for the PanelInput. The setters and
 * attached() all end in resubscribe(), which picks the key and swaps the subscription. Content
 * then arrives in apply(), which sets the fields first and emits changed() last.
 */
#include "features/overview/ui/charttilemodel.h"

#include "rendering/panels/panelrouter.h"

namespace korvo {

ChartTileModel::ChartTileModel(QObject *parent)
    : ViewModel(parent)
    , m_input(new PanelInput(this))
{
}

ChartTileModel::~ChartTileModel()
{
    // The listeners capture this, so they are cut off before the members they write to are
    // destroyed.
    m_subscription.close();
}

void ChartTileModel::setSlot(const OverviewSlot &slot)
{
    if (slot == m_slot)
        return;
    m_slot = slot;
    Q_EMIT inputsChanged();
    resubscribe();
}

void ChartTileModel::setSlug(const QString &slug)
{
    if (slug == m_slug)
        return;
    m_slug = slug;
    Q_EMIT inputsChanged();
    resubscribe();
}

void ChartTileModel::setDashboardUid(const QString &uid)
{
    if (uid == m_dashboardUid)
        return;
    m_dashboardUid = uid;
    Q_EMIT inputsChanged();
    resubscribe();
}

QVariant ChartTileModel::staleTimestamp() const
{
    return m_stale && m_staleTimestamp.isValid() ? QVariant(m_staleTimestamp) : QVariant();
}

QVariant ChartTileModel::errorMessage() const
{
    return m_errorMessage ? QVariant(*m_errorMessage) : QVariant();
}

void ChartTileModel::attached()
{
    resubscribe();
}

void ChartTileModel::resubscribe()
{
    // Inputs set before attachment are only stored; attached() calls this again to subscribe with
    // them.
    if (!isAttached())
        return;
    std::optional<PanelTileKey> next;
    if (m_slot.value && !m_slug.isEmpty() && !m_dashboardUid.isEmpty())
        next = PanelTileKey{m_slug, m_dashboardUid, slotPanel(*m_slot.value)};
    // An equal key still listens again when its subscription is no longer active; with no key
    // before or now there is nothing to reopen.
    if (next == m_key && (m_subscription.isActive() || !next))
        return;
    m_key = std::move(next);
    // The old subscription is closed only after the new listen() call, so a change of key leaves
    // no gap between the two.
    Subscription previous = std::move(m_subscription);
    if (m_key) {
        m_subscription = container().listen(
            panelTileContentProvider(*m_key),
            heldWhileHidden<PanelTileContent>([this](const PanelTileContent &content) { apply(content); }),
            [this](const std::exception_ptr &) {
                // Its inputs failed to build: the frame's error state.
                m_form = Error;
                m_errorMessage.reset();
                Q_EMIT changed();
            },
            true);
    }
    previous.close();
    if (!m_key) {
        m_form = Loading;
        m_title.clear();
        Q_EMIT changed();
    }
}

void ChartTileModel::apply(const PanelTileContent &content)
{
    m_title = content.panel.title;
    m_errorMessage = content.errorMessage();
    m_stale = false;
    m_staleTimestamp = {};
    if (content.form == PanelTileForm::error) {
        m_form = Error;
    } else if (content.form == PanelTileForm::loading || !content.theme) {
        // A missing theme counts as loading because the build below dereferences it.
        m_form = Loading;
    } else {
        m_form = Rendered;
        PanelBuildOptions options;
        QList<DataFrame> frames;
        if (const auto &value = content.data.value) {
            frames = value->data;
            options.isStale = value->isStale;
            if (value->fetchedAt.isValid())
                options.staleTimestamp = value->fetchedAt;
            m_stale = value->isStale;
            m_staleTimestamp = value->fetchedAt;
        }
        // Without a data value the panel is built from empty frames and not marked stale. The
        // other forms leave the previous build in the input.
        m_input->setBuild(buildPanel(frames, content.panel, *content.theme, content.timeRange, options));
    }
    Q_EMIT changed();
}

} // namespace korvo

#include "moc_charttilemodel.cpp"

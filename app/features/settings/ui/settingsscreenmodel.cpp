/*
 * Turns the route's ids and a window width into what the settings page shows. The id setters store
 * their input and call rebuild(), which resolves the shown section and child, computes three entry
 * lists through callbacks that note the providers they read, and then listens to those providers.
 * A provider change only schedules a rebuild, so several changes can share one pass. Row taps
 * arrive as block and item indexes and are looked up in the section the last rebuild resolved.
 */
#include "settingsscreenmodel.h"

#include "core/kernel/async.h"
#include "core/kernel/nextturn.h"
#include "routing/settingsregistry.h"
#include "settingstexts.h"
#include "ui/links/linklauncher.h"
#include "ui/modal/modalhost.h"

#include <QLoggingCategory>

#include <set>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcSettings, "korvo.settings")

} // namespace

SettingsScreenModel::SettingsScreenModel(QObject *parent)
    : ViewModel(parent)
{
}

SettingsScreenModel::~SettingsScreenModel() { m_watched.clear(); }

void SettingsScreenModel::setSectionId(const QString &id)
{
    if (id == m_sectionId)
        return;
    m_sectionId = id;
    Q_EMIT inputsChanged();
    // At this point layout() already looks up the new id but still sees the old m_child. Once
    // attached, rebuild() emits the signal again with the child resolved.
    Q_EMIT layoutChanged();
    rebuild();
}

void SettingsScreenModel::setChildId(const QString &id)
{
    if (id == m_childId)
        return;
    m_childId = id;
    Q_EMIT inputsChanged();
    Q_EMIT layoutChanged();
    rebuild();
}

void SettingsScreenModel::setBackToTitle(const QString &title)
{
    if (title == m_backToTitle)
        return;
    m_backToTitle = title;
    Q_EMIT inputsChanged();
    // The title only feeds backTitle(), so no entry has to be rebuilt.
    Q_EMIT shownChanged();
}

void SettingsScreenModel::setWidth(double width)
{
    if (width == m_width)
        return;
    // Taken before m_width changes, so that crossing the two-pane limit can be noticed. A resize
    // on one side of the limit changes measures only and keeps the entries.
    const bool panesBefore = SettingsScreen::panesFit(m_width);
    m_width = width;
    Q_EMIT inputsChanged();
    Q_EMIT layoutChanged();
    // The two panes show a section even on "/settings".
    if (panesBefore != SettingsScreen::panesFit(width))
        rebuild();
}

QList<SettingsSection> SettingsScreenModel::registeredSections() const
{
    return isAttached() ? container().read(settingsRegistryProvider)->sections() : QList<SettingsSection>{};
}

SettingsScreenModel::Layout SettingsScreenModel::layout() const
{
    // Asks the route's id rather than m_shown, because m_shown may hold a fallback section on a
    // wide window. An id that is not registered counts as no section, and a child counts only
    // together with a section.
    const bool hasSection = !m_sectionId.isEmpty() && sectionById(registeredSections(), m_sectionId).has_value();
    switch (SettingsScreen::layoutFor(m_width, hasSection, hasSection && m_child.has_value())) {
    case SettingsLayout::hub: return Hub;
    case SettingsLayout::section: return Section;
    case SettingsLayout::child: return Child;
    case SettingsLayout::twoPane: return TwoPane;
    }
    return Hub;
}

QString SettingsScreenModel::title() const
{
    if (m_child)
        return m_child->title;
    return m_shown ? m_shown->title : QString();
}

int SettingsScreenModel::icon() const
{
    if (m_child)
        return static_cast<int>(m_child->icon);
    return m_shown ? static_cast<int>(m_shown->icon) : 0;
}

QString SettingsScreenModel::description() const
{
    if (m_child)
        return m_child->description;
    return m_shown ? m_shown->description : QString();
}

// An open child names its section, whatever the width. Without a child, two panes give no title,
// and a single pane uses the one it was given or else the settings title.
QString SettingsScreenModel::backTitle() const
{
    if (!m_shown)
        return {};
    if (m_child)
        return m_shown->title;
    if (SettingsScreen::panesFit(m_width))
        return {};
    return m_backToTitle.isEmpty() ? settingsScreenTitle() : m_backToTitle;
}

QList<QObject *> SettingsScreenModel::startBlocks() const
{
    QList<QObject *> list;
    // Together with endBlocks() this splits m_body without losing or repeating an entry, and each
    // column keeps the order of m_body.
    for (SettingsEntry *entry : m_body) {
        if (!entry->endColumn())
            list.append(entry);
    }
    return list;
}

QList<QObject *> SettingsScreenModel::endBlocks() const
{
    QList<QObject *> list;
    for (SettingsEntry *entry : m_body) {
        if (entry->endColumn())
            list.append(entry);
    }
    return list;
}

QString SettingsScreenModel::sectionPath(const QString &id) const { return u"/settings/"_s + id; }

// A row may carry indexes from before a rebuild, so both are checked against the section shown
// now: with two blocks, block 2 gives null. The pointer aims into m_shown and is valid only until
// resolveShown() runs again.
const SettingsItem *SettingsScreenModel::itemOf(const SettingsItemRow &row) const
{
    if (!m_shown || row.block < 0 || row.block >= m_shown->blocks.size())
        return nullptr;
    const SettingsCardBlock *card = m_shown->blocks.at(row.block).card();
    if (!card || row.item < 0 || row.item >= card->items.size())
        return nullptr;
    return &card->items.at(row.item);
}

// A stale row or one of another kind does nothing. Watched providers that the callback changes
// only schedule a rebuild, which leaves m_shown in place during the call.
void SettingsScreenModel::toggleItem(const SettingsItemRow &row, bool value)
{
    const SettingsItem *item = itemOf(row);
    const auto *toggle = item ? std::get_if<SettingsToggle>(item) : nullptr;
    if (toggle && toggle->onChanged && isAttached())
        toggle->onChanged(container(), value);
}

// Only a navigate row returns a path, so the target "sound" gives "/settings/sound" and the caller
// does the navigating. Actions and links start a coroutine that nobody awaits, and the answer is
// empty.
QString SettingsScreenModel::activateItem(const SettingsItemRow &row, QQuickItem *view)
{
    const SettingsItem *item = itemOf(row);
    if (!item || !isAttached())
        return {};
    if (const auto *navigate = std::get_if<SettingsNavigate>(item))
        return u"/settings/"_s + navigate->target;
    if (const auto *action = std::get_if<SettingsAction>(item); action && action->onTap)
        fireAndForget(runActionNow(*action, view), u"settings"_s);
    if (const auto *link = std::get_if<SettingsLink>(item))
        fireAndForget(openLinkNow(*link, view), u"settings"_s);
    return {};
}

// The action is taken by value so that it lives in the coroutine's frame. The caller's reference
// points into m_shown, which a rebuild can replace while the action is suspended.
QCoro::Task<> SettingsScreenModel::runActionNow(SettingsAction action, QPointer<QObject> view)
{
    // Only for a row still on screen; the action outlives the model.
    if (!view)
        co_return;
    co_await action.onTap(view.data(), container());
}

// A throwing provider, a throwing launcher and an answer of false all end in the same snack bar.
// Code after the co_await must not touch the model, which may be gone by then; it uses only the
// parameters and locals.
QCoro::Task<> SettingsScreenModel::openLinkNow(SettingsLink link, QPointer<QQuickItem> view)
{
    // The snack-bar host first: the row may be gone by the answer.
    QPointer<modal::ModalHost> host = view ? modal::ModalHost::of(view.data()) : nullptr;
    bool opened = false;
    try {
        const QUrl uri = link.uri ? container().read(*link.uri) : QUrl();
        const LinkLauncher launch = container().read(settingsLinkLauncherProvider);
        opened = co_await launch(uri);
    } catch (const std::exception &failure) {
        qCWarning(lcSettings) << "a settings link failed:" << failure.what();
        opened = false;
    } catch (...) {
        opened = false;
    }
    if (!opened && host)
        host->showSnackBar(settingsCouldntOpen(link.label));
}

void SettingsScreenModel::attached()
{
    // Inputs set before this point changed nothing but the stored values, because rebuild()
    // returns early while detached. The direct call below does that work now.
    listen(visibleSettingsSectionsProvider, [this](const QList<SettingsSection> &) { scheduleRebuild(); });
    rebuild();
}

// A QList of a derived pointer type does not convert to a QList of QObject pointers, so the
// pointers are copied over.
QList<QObject *> SettingsScreenModel::asObjects(const QList<SettingsEntry *> &entries)
{
    QList<QObject *> list;
    for (SettingsEntry *entry : entries)
        list.append(entry);
    return list;
}

// If three watched providers change before the next turn, the first queues the rebuild and the
// other two return at the flag. The delay also keeps rebuild() from replacing m_watched while one
// of its own listeners is running.
void SettingsScreenModel::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    nextTurn(this, [this] { rebuild(); });
}

// Tries the route's section, then the quick section, then the first visible one; the last two only
// when two panes fit. The route's id is looked up among the registered sections, so visibility
// plays no part there. An unknown id on a wide window falls through to the same fallbacks.
void SettingsScreenModel::resolveShown(const QList<SettingsSection> &visible)
{
    m_shown.reset();
    m_child.reset();
    if (!m_sectionId.isEmpty())
        m_shown = sectionById(registeredSections(), m_sectionId);
    if (m_shown && !m_childId.isEmpty())
        m_child = childById(*m_shown, m_childId);
    if (m_shown || !SettingsScreen::panesFit(m_width))
        return;
    // "/settings" on a wide window: the quick section, else the first offered one.
    try {
        m_shown = quickSettingsSection(registeredSections());
    } catch (const std::exception &defect) {
        qCWarning(lcSettings) << defect.what();
    }
    if (!m_shown && !visible.isEmpty())
        m_shown = visible.first();
}

void SettingsScreenModel::rebuild()
{
    // Cleared before any provider is read, so a change arriving during this pass can queue another
    // one.
    m_rebuildPending = false;
    if (!isAttached())
        return;
    // Sets of addresses give a provider that several entries read a single subscription. The
    // pointers are dereferenced again below, so the providers must outlive this pass.
    std::set<const Provider<bool> *> visibilities;
    std::set<const Provider<SettingsSummary> *> summaries;
    std::set<const Provider<std::optional<QString>> *> texts;
    SettingsEntrySource source;
    // Each callback records the provider before reading it, so one that throws is still watched
    // and its recovery triggers a rebuild. This callback lets the exception through to the outer
    // catch, while a failing summary or text costs only its own value.
    source.visible = [&](const Provider<bool> &provider) {
        visibilities.insert(&provider);
        return container().read(provider);
    };
    source.summary = [&](const Provider<SettingsSummary> &provider) {
        summaries.insert(&provider);
        try {
            return container().read(provider);
        } catch (const std::exception &failure) {
            qCWarning(lcSettings) << "a settings summary failed:" << failure.what();
            return SettingsSummary{};
        }
    };
    source.text = [&](const Provider<std::optional<QString>> &provider) -> std::optional<QString> {
        texts.insert(&provider);
        try {
            return container().read(provider);
        } catch (const std::exception &failure) {
            qCWarning(lcSettings) << "a settings value failed:" << failure.what();
            return std::nullopt;
        }
    };

    QList<SettingsEntryData> hub;
    QList<SettingsEntryData> index;
    QList<SettingsEntryData> body;
    QList<SettingsSection> visible;
    try {
        visible = container().read(visibleSettingsSectionsProvider);
        // Must come before the index and the body, which both depend on m_shown.
        resolveShown(visible);
        hub = settingsHubEntries(visible, source);
        index = settingsIndexEntries(visible, m_shown ? m_shown->id : QString(), source);
        if (m_shown)
            body = settingsBodyEntries(*m_shown, source);
    } catch (const std::exception &failure) {
        // A failing visibility leaves the lists empty rather than half drawn.
        qCWarning(lcSettings) << "the settings sections failed:" << failure.what();
        // With no visible sections the first-visible fallback drops out, but the route's own
        // section or the quick section can still be shown.
        resolveShown({});
        hub.clear();
        index.clear();
        body.clear();
    }

    std::vector<Subscription> watched;
    for (const Provider<bool> *provider : visibilities)
        watched.push_back(container().listen(*provider, [this](const bool &) { scheduleRebuild(); }));
    for (const Provider<SettingsSummary> *provider : summaries)
        watched.push_back(container().listen(*provider, [this](const SettingsSummary &) { scheduleRebuild(); }));
    for (const Provider<std::optional<QString>> *provider : texts)
        watched.push_back(
            container().listen(*provider, [this](const std::optional<QString> &) { scheduleRebuild(); }));
    // The old subscriptions are replaced only after the new ones exist, so a provider read in both
    // passes is never without a listener.
    m_watched = std::move(watched);

    // These two go out on each completed pass, whereas a list is announced only when its sync
    // returns true.
    Q_EMIT shownChanged();
    Q_EMIT layoutChanged();
    if (syncSettingsEntries(m_hub, hub, this))
        Q_EMIT hubEntriesChanged();
    if (syncSettingsEntries(m_index, index, this))
        Q_EMIT indexEntriesChanged();
    if (syncSettingsEntries(m_body, body, this))
        Q_EMIT bodyChanged();
}

} // namespace korvo

#include "moc_settingsscreenmodel.cpp"

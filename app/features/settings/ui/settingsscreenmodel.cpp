#include "settingsscreenmodel.h"

#include "core/kernel/nextturn.h"
#include "routing/settingsregistry.h"
#include "settingstexts.h"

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
    Q_EMIT shownChanged();
}

void SettingsScreenModel::setWidth(double width)
{
    if (width == m_width)
        return;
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

void SettingsScreenModel::attached()
{
    listen(visibleSettingsSectionsProvider, [this](const QList<SettingsSection> &) { scheduleRebuild(); });
    rebuild();
}

QList<QObject *> SettingsScreenModel::asObjects(const QList<SettingsEntry *> &entries)
{
    QList<QObject *> list;
    for (SettingsEntry *entry : entries)
        list.append(entry);
    return list;
}

void SettingsScreenModel::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    nextTurn(this, [this] { rebuild(); });
}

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
    m_rebuildPending = false;
    if (!isAttached())
        return;
    std::set<const Provider<bool> *> visibilities;
    std::set<const Provider<SettingsSummary> *> summaries;
    SettingsEntrySource source;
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

    QList<SettingsEntryData> hub;
    QList<SettingsEntryData> index;
    QList<SettingsEntryData> body;
    QList<SettingsSection> visible;
    try {
        visible = container().read(visibleSettingsSectionsProvider);
        resolveShown(visible);
        hub = settingsHubEntries(visible, source);
        index = settingsIndexEntries(visible, m_shown ? m_shown->id : QString(), source);
        if (m_shown)
            body = settingsBodyEntries(*m_shown, source);
    } catch (const std::exception &failure) {
        // A failing visibility leaves the lists empty rather than half drawn.
        qCWarning(lcSettings) << "the settings sections failed:" << failure.what();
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
    m_watched = std::move(watched);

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

/*
 * Keeps the settings sections in registration order and answers which of them are offered, how
 * their groups are labelled and what a settings path names. Features fill a registry through add,
 * and settingsRegistryProvider hands it out as const. visibleSettingsSectionsProvider then filters
 * and sorts a copy for display, so the registry's own order stays untouched. The lookups and the
 * path resolver work on whatever list the caller passes and return copies, with an empty optional
 * for no match.
 */
#include "routing/settingsregistry.h"

#include "routing/settingsroutes.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<bool> alwaysVisible(u"alwaysVisible"_s, [](Ref &) { return true; }, KeepAlive);

const Provider<std::shared_ptr<const SettingsRegistry>> settingsRegistryProvider(
    u"settingsRegistryProvider"_s, [](Ref &) { return std::make_shared<const SettingsRegistry>(); }, KeepAlive);

void SettingsRegistry::add(int order, SettingsSection section)
{
    // An index rather than an iterator, because the same position has to be removed from both
    // parallel lists; it equals the size when the id is new.
    const qsizetype earlier = std::find_if(m_sections.cbegin(), m_sections.cend(),
                                           [&section](const SettingsSection &s) { return s.id == section.id; })
        - m_sections.cbegin();
    if (earlier < m_sections.size()) {
        m_orders.removeAt(earlier);
        m_sections.removeAt(earlier);
    }
    // upper_bound lands behind equal places, which keeps sections of one place in arrival order:
    // with places 10, 20, 20, 30 a new 20 goes in at index 3.
    const qsizetype at = std::upper_bound(m_orders.cbegin(), m_orders.cend(), order) - m_orders.cbegin();
    m_orders.insert(at, order);
    m_sections.insert(at, std::move(section));
}

const Provider<QList<SettingsSection>> visibleSettingsSectionsProvider(
    u"visibleSettingsSectionsProvider"_s,
    [](Ref &ref) {
        // The filter asks about every section, hidden ones included, so each visibility is watched
        // and a hidden section can come back when its provider changes.
        return visibleSettingsSections(ref.watch(settingsRegistryProvider)->sections(),
                                       [&ref](const Provider<bool> &visible) { return ref.watch(visible); });
    },
    KeepAlive);

QList<SettingsSection> visibleSettingsSections(const QList<SettingsSection> &sections,
                                               const std::function<bool(const Provider<bool> &)> &visible)
{
    QList<SettingsSection> kept;
    for (const SettingsSection &section : sections) {
        if (visible(section.visible ? *section.visible : alwaysVisible))
            kept.append(section);
    }
    // The group outranks the position, by the declared order of SettingsGroup: display at position
    // 5 precedes alerts at position -1. Being stable, the sort leaves ties in registry order.
    std::stable_sort(kept.begin(), kept.end(), [](const SettingsSection &a, const SettingsSection &b) {
        if (a.group != b.group)
            return static_cast<int>(a.group) < static_cast<int>(b.group);
        return a.position < b.position;
    });
    return kept;
}

std::optional<SettingsSection> quickSettingsSection(const QList<SettingsSection> &sections)
{
    std::optional<SettingsSection> quick;
    for (const SettingsSection &section : sections) {
        if (!section.quick)
            continue;
        // The loop runs on after the first match just to catch a second one.
        if (quick)
            throw std::logic_error("the settings registry has more than one quick section");
        quick = section;
    }
    return quick;
}

std::optional<QString> settingsGroupLabel(SettingsGroup group)
{
    switch (group) {
    case SettingsGroup::identity: return std::nullopt;
    case SettingsGroup::display: return u"Appearance"_s;
    case SettingsGroup::alerts: return u"Alerts"_s;
    case SettingsGroup::device: return u"This device"_s;
    case SettingsGroup::support: return u"Support"_s;
    case SettingsGroup::adminTools: return u"Admin tools"_s;
    }
    return std::nullopt;
}

std::optional<QString> settingsGroupCaption(SettingsGroup group)
{
    if (group == SettingsGroup::adminTools)
        return u"Only administrators see this"_s;
    return std::nullopt;
}

QString toString(const SettingsSummary &summary)
{
    return u"SettingsSummary("_s + summary.text.value_or(u"null"_s) + (summary.attention ? u", attention"_s : QString())
        + u")"_s;
}

std::optional<SettingsSection> sectionById(const QList<SettingsSection> &sections, const QString &id)
{
    for (const SettingsSection &section : sections) {
        if (section.id == id)
            return section;
    }
    return std::nullopt;
}

std::optional<SettingsChild> childById(const SettingsSection &section, const QString &id)
{
    for (const SettingsChild &child : section.children) {
        if (child.id == id)
            return child;
    }
    return std::nullopt;
}

std::optional<SettingsRoute> settingsRouteFor(const QString &path, const QList<SettingsSection> &sections)
{
    // For "/settings/developer/logs" the ids are "developer" and "logs", and both must be found in
    // `sections`. An unknown child gives nothing instead of falling back to its section, and
    // visibility is not asked here.
    const std::optional<routing::SettingsPathIds> ids = routing::settingsPathIds(path);
    if (!ids)
        return std::nullopt;
    std::optional<SettingsSection> section = sectionById(sections, ids->section);
    if (!section)
        return std::nullopt;
    if (!ids->child)
        return SettingsRoute{*section, std::nullopt};
    std::optional<SettingsChild> child = childById(*section, *ids->child);
    if (!child)
        return std::nullopt;
    return SettingsRoute{*section, child};
}

} // namespace korvo

/*
 * Turns a dashboard's panels into titled groups of display slots. composeOverview sorts the
 * top-level panels and feeds them to a Composer, which classifies each through slotFor, asks
 * equipmentOf what it measures, and appends a slot or grows a composite. The Composer's title,
 * slots and equipment index describe the group being built, so a row flushes them before adding
 * its children and a last flush follows the loop. composeOverviewCached keeps recent results in a
 * plain static list with no lock, so its calls must not overlap.
 */
#include "dashboard_state/overview/overviewcomposition.h"

#include "dashboard_state/panelkinds.h"

#include <QJsonObject>

#include <algorithm>
#include <deque>

namespace korvo {

using namespace Qt::StringLiterals;

namespace {

// An empty string or a value of another type counts as absent, so an equipment id written as the
// number 7 names no equipment.
std::optional<QString> nonEmptyText(const QJsonObject &map, QLatin1StringView key)
{
    const QJsonValue v = map.value(key);
    if (!v.isString() || v.toString().isEmpty())
        return std::nullopt;
    return v.toString();
}

// Builds the groups one panel at a time.
class Composer {
public:
    void addRow(const Panel &row)
    {
        // Closes the previous group under its own title; with m_title set first, those slots would
        // carry this row's title.
        flush();
        m_title = row.title;
        // A row without nested panels still opens a group, which the top-level panels after it
        // fill until the next row.
        if (row.panels) {
            for (const Panel &child : *row.panels)
                add(child);
        }
    }

    void add(const Panel &panel)
    {
        const CcMemberSlot slot = slotFor(panel);
        // A trend never folds into an equipment card.
        const std::optional<EquipmentRef> equipment =
            std::holds_alternative<CcChartSlot>(slot) ? std::nullopt : equipmentOf(panel);
        if (!equipment) {
            m_slots.append(std::visit([](const auto &s) { return CcSlot(s); }, slot));
            return;
        }
        const auto at = m_equipment.constFind(equipment->id);
        if (at == m_equipment.cend()) {
            // The size before the append is the index the composite is about to take, so the
            // insert has to come first.
            m_equipment.insert(equipment->id, m_slots.size());
            m_slots.append(CcCompositeSlot{panel, *equipment, {slot}, m_title});
            return;
        }
        CcSlot &composite = m_slots[*at];
        // The composite is replaced in place and keeps its first member's position: pump, fan,
        // pump becomes a pump composite of two, then the fan. The get cannot fail, since the index
        // holds only places of composites and slots are only appended.
        composite = std::get<CcCompositeSlot>(composite).withMember(slot);
    }

    void flush()
    {
        if (!m_slots.isEmpty())
            m_groups.append(CcGroup{m_title, m_slots});
        // Slots and index are cleared together because the index holds positions in m_slots. It
        // also means equipment named in two groups gets a composite in each.
        m_slots.clear();
        m_equipment.clear();
    }

    [[nodiscard]] QList<CcGroup> groups() const { return m_groups; }

private:
    QList<CcGroup> m_groups;
    QString m_title;
    QList<CcSlot> m_slots;
    QHash<QString, qsizetype> m_equipment; // equipment id to its composite's place
};

} // namespace

QString CcCompositeSlot::displayName() const
{
    if (equipment.name && !equipment.name->isEmpty())
        return *equipment.name;
    if (!sectionTitle.isEmpty())
        return sectionTitle;
    return panel.title;
}

CcCompositeSlot CcCompositeSlot::withMember(const CcMemberSlot &slot) const
{
    // Equipment and section title stay those of the first member; only the panel follows the
    // representative.
    CcCompositeSlot grown = *this;
    grown.members.append(slot);
    if (const CcMemberSlot *representative = representativeOf(grown.members))
        grown.panel = slotPanel(*representative);
    return grown;
}

// The result points into the given list, so it is valid only while that list lives unchanged.
const CcMemberSlot *CcCompositeSlot::representativeOf(const QList<CcMemberSlot> &members)
{
    for (const CcMemberSlot &member : members) {
        const std::optional<EquipmentRef> equipment = equipmentOf(slotPanel(member));
        if (equipment && equipment->role == u"primary"_s)
            return &member;
    }
    return members.isEmpty() ? nullptr : &members.first();
}

CcSlotKind slotKindOf(const CcSlot &slot)
{
    // Relies on CcSlotKind listing its values in the same order as the variant's alternatives; a
    // new kind must go at the same place in both.
    return static_cast<CcSlotKind>(slot.index());
}

CcSlotKind slotKindOf(const CcMemberSlot &slot)
{
    return static_cast<CcSlotKind>(slot.index());
}

const Panel &slotPanel(const CcSlot &slot)
{
    return std::visit([](const auto &s) -> const Panel & { return s.panel; }, slot);
}

const Panel &slotPanel(const CcMemberSlot &slot)
{
    return std::visit([](const auto &s) -> const Panel & { return s.panel; }, slot);
}

QList<CcSlot> CcGroup::tileSlots() const
{
    QList<CcSlot> tiles;
    for (const CcSlot &slot : slotList) {
        if (!std::holds_alternative<CcChartSlot>(slot))
            tiles.append(slot);
    }
    return tiles;
}

QList<CcGroup> composeOverview(const Dashboard &dashboard)
{
    QList<Panel> sorted = dashboard.panels;
    // Stable, so panels at the same position keep their listed order. A panel at y 0, x 12 comes
    // before one at y 4, x 0.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Panel &a, const Panel &b) {
        return std::tie(a.gridPos.y, a.gridPos.x) < std::tie(b.gridPos.y, b.gridPos.x);
    });
    Composer composer;
    for (const Panel &panel : std::as_const(sorted)) {
        if (isSectionRow(panel))
            composer.addRow(panel);
        else
            composer.add(panel);
    }
    composer.flush();
    return composer.groups();
}

CcGroups composeOverviewCached(const Dashboard &dashboard)
{
    // Dashboards are values here, not objects with an identity: the last few
    // composed are kept and an equal one shares their list. A reloaded
    // dashboard that changed composes afresh; old entries fall out.
    struct Entry {
        Dashboard dashboard;
        CcGroups groups;
    };
    static constexpr std::size_t kept = 8;
    static std::deque<Entry> recent;
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        if (it->dashboard == dashboard) {
            // The entry is moved out before the erase destroys it, then put in front. The list
            // thus runs from latest to oldest use, and the ninth distinct dashboard pushes out the
            // one unused longest.
            Entry hit = std::move(*it);
            recent.erase(it);
            recent.push_front(std::move(hit));
            return recent.front().groups;
        }
    }
    recent.push_front(Entry{dashboard, std::make_shared<const QList<CcGroup>>(composeOverview(dashboard))});
    if (recent.size() > kept)
        recent.pop_back();
    return recent.front().groups;
}

QList<Panel> panelsOf(const CcSlot &slot)
{
    if (const auto *composite = std::get_if<CcCompositeSlot>(&slot)) {
        QList<Panel> panels;
        panels.reserve(composite->members.size());
        for (const CcMemberSlot &member : composite->members)
            panels.append(slotPanel(member));
        return panels;
    }
    return {slotPanel(slot)};
}

std::optional<EquipmentRef> parseEquipmentRef(const QJsonValue &raw)
{
    if (!raw.isObject())
        return std::nullopt;
    const QJsonObject map = raw.toObject();
    const std::optional<QString> id = nonEmptyText(map, "id"_L1);
    if (!id)
        return std::nullopt;
    return EquipmentRef{*id, nonEmptyText(map, "type"_L1), nonEmptyText(map, "name"_L1), nonEmptyText(map, "role"_L1)};
}

std::optional<EquipmentRef> equipmentOf(const Panel &panel)
{
    // An "equipment" option without a usable id does not end the search; the custom settings are
    // tried next.
    if (std::optional<EquipmentRef> fromOptions = parseEquipmentRef(panel.options.value("equipment"_L1)))
        return fromOptions;
    if (panel.fieldConfig && panel.fieldConfig->defaults.custom)
        return parseEquipmentRef(panel.fieldConfig->defaults.custom->value("equipment"_L1));
    return std::nullopt;
}

bool hasMappings(const Panel &panel)
{
    return panel.fieldConfig && panel.fieldConfig->defaults.mappings && !panel.fieldConfig->defaults.mappings->isEmpty();
}

CcMemberSlot slotFor(const Panel &panel)
{
    switch (panelKindOf(panel).overviewSlot) {
    case OverviewSlot::gauge:
        return CcGaugeSlot{panel};
    case OverviewSlot::reading:
        return hasMappings(panel) ? CcMemberSlot(CcStatusSlot{panel}) : CcMemberSlot(CcValueSlot{panel});
    case OverviewSlot::chart:
        return CcChartSlot{panel};
    case OverviewSlot::passthrough:
        break;
    }
    return CcPassthroughSlot{panel};
}

} // namespace korvo

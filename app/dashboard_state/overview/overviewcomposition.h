#pragma once
// The overview dashboard composed for the overview: one group per dashboard
// row, each a list of slots telling how to show one panel (a gauge, a status
// word, a value, a trend, or the panel's own renderer); panels that name the
// same equipment within a group fold into one composite slot.

#include "data/sitedata/model/dashboard.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace korvo {

// The equipment a panel measures, from its "equipment" option (or the
// "equipment" entry of its field defaults' custom settings).
struct EquipmentRef {
    QString id; // never empty: the key panels fold by
    std::optional<QString> type;
    std::optional<QString> name;
    std::optional<QString> role; // "primary" marks the panel that represents the equipment

    friend bool operator==(const EquipmentRef &, const EquipmentRef &) = default;
};

struct CcGaugeSlot { // "gauge", "bargauge"
    Panel panel;
    friend bool operator==(const CcGaugeSlot &, const CcGaugeSlot &) = default;
};
struct CcStatusSlot { // "stat" with value mappings
    Panel panel;
    friend bool operator==(const CcStatusSlot &, const CcStatusSlot &) = default;
};
struct CcValueSlot { // "stat" without value mappings
    Panel panel;
    friend bool operator==(const CcValueSlot &, const CcValueSlot &) = default;
};
struct CcChartSlot { // "timeseries"
    Panel panel;
    friend bool operator==(const CcChartSlot &, const CcChartSlot &) = default;
};
struct CcPassthroughSlot { // any other type: the panel's own renderer
    Panel panel;
    friend bool operator==(const CcPassthroughSlot &, const CcPassthroughSlot &) = default;
};

// A slot of one panel; a composite's members are always of these kinds.
using CcMemberSlot = std::variant<CcGaugeSlot, CcStatusSlot, CcValueSlot, CcChartSlot, CcPassthroughSlot>;

// Panels naming the same equipment within one group, shown as one card.
struct CcCompositeSlot {
    Panel panel; // the representative member's panel
    EquipmentRef equipment; // of the member that made the composite
    QList<CcMemberSlot> members; // in the order the panels were met
    QString sectionTitle; // the group title when the composite was made

    // The equipment's name, else the section title, else the representative
    // panel's title (the first non-empty).
    [[nodiscard]] QString displayName() const;
    // A new composite with `slot` appended and the representative chosen again.
    [[nodiscard]] CcCompositeSlot withMember(const CcMemberSlot &slot) const;
    // The first member whose equipment role is exactly "primary", else the
    // first; none for no members.
    [[nodiscard]] static const CcMemberSlot *representativeOf(const QList<CcMemberSlot> &members);

    friend bool operator==(const CcCompositeSlot &, const CcCompositeSlot &) = default;
};

using CcSlot = std::variant<CcGaugeSlot, CcStatusSlot, CcValueSlot, CcChartSlot, CcPassthroughSlot, CcCompositeSlot>;

// The slot kinds as one enumeration, for views that switch on them.
enum class CcSlotKind { gauge, status, value, chart, passthrough, composite };

[[nodiscard]] CcSlotKind slotKindOf(const CcSlot &slot);
[[nodiscard]] CcSlotKind slotKindOf(const CcMemberSlot &slot);
[[nodiscard]] const Panel &slotPanel(const CcSlot &slot);
[[nodiscard]] const Panel &slotPanel(const CcMemberSlot &slot);

// One dashboard row's slots; an empty title for the panels before the first row.
struct CcGroup {
    QString title;
    QList<CcSlot> slotList; // in composition order ("slots" is a Qt keyword)

    // The slots other than charts (which the trend band shows), in order.
    [[nodiscard]] QList<CcSlot> tileSlots() const;

    friend bool operator==(const CcGroup &, const CcGroup &) = default;
};

using CcGroups = std::shared_ptr<const QList<CcGroup>>;

// Top-level panels in (y, x) order; a row flushes the group before it and
// starts its own with its nested panels (as listed); a row without slots
// makes no group.
[[nodiscard]] QList<CcGroup> composeOverview(const Dashboard &dashboard);
// The same list, shared, for an equal dashboard seen lately: every overview
// view composes the same dashboard into the one list.
[[nodiscard]] CcGroups composeOverviewCached(const Dashboard &dashboard);

// A composite's member panels in order; any other slot's own panel.
[[nodiscard]] QList<Panel> panelsOf(const CcSlot &slot);
[[nodiscard]] std::optional<EquipmentRef> equipmentOf(const Panel &panel);
// From one raw "equipment" value: a map whose "id" is a non-empty text.
[[nodiscard]] std::optional<EquipmentRef> parseEquipmentRef(const QJsonValue &raw);
// The slot its kind's overview column names (a reading is a status with value
// mappings, else a value).
[[nodiscard]] CcMemberSlot slotFor(const Panel &panel);
// The field defaults carry a non-empty list of value mappings.
[[nodiscard]] bool hasMappings(const Panel &panel);

} // namespace korvo

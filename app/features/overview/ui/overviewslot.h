#pragma once
// A composed overview slot handed through QML, and a list of them passed by
// identity (the trend band's chart slots).

#include "dashboard_state/overview/overviewcomposition.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace korvo {

class OverviewSlot {
    Q_GADGET
    QML_VALUE_TYPE(overviewSlot)
    Q_PROPERTY(bool present READ present CONSTANT)
    Q_PROPERTY(int panelId READ panelId CONSTANT)
public:
    OverviewSlot() = default;
    explicit OverviewSlot(CcSlot slot)
        : value(std::move(slot))
    {
    }
    [[nodiscard]] bool present() const { return value.has_value(); }
    [[nodiscard]] int panelId() const { return value ? slotPanel(*value).id : 0; }

    std::optional<CcSlot> value;
    friend bool operator==(const OverviewSlot &, const OverviewSlot &) = default;
};

class OverviewSlotList {
    Q_GADGET
    QML_VALUE_TYPE(overviewSlotList)
    Q_PROPERTY(int count READ count CONSTANT)
public:
    OverviewSlotList() = default;
    explicit OverviewSlotList(QList<CcSlot> slotList)
        : list(std::make_shared<const QList<CcSlot>>(std::move(slotList)))
    {
    }
    [[nodiscard]] int count() const { return list ? static_cast<int>(list->size()) : 0; }
    // The slot at `index`; an absent one out of range.
    Q_INVOKABLE [[nodiscard]] korvo::OverviewSlot at(int index) const
    {
        return index >= 0 && index < count() ? OverviewSlot(list->at(index)) : OverviewSlot();
    }

    std::shared_ptr<const QList<CcSlot>> list;
    // Equal when it is the same list object.
    friend bool operator==(const OverviewSlotList &, const OverviewSlotList &) = default;
};

} // namespace korvo

#pragma once
// What the overview judges about one system group: how many of its panels
// read alarm and warning, the order that puts groups needing attention
// first, and the attention texts of the groups' header and of one card.

#include "dashboard_state/overview/alarmconditions.h"
#include "dashboard_state/overview/overviewcomposition.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// The group level everywhere: alarm with a fault, else warning with a
// warning, else healthy.
enum class GroupLevel { healthy, warning, alarm };

struct GroupHealth {
    int faults = 0;   // panels reading alarm
    int warnings = 0; // panels reading warning

    [[nodiscard]] GroupLevel level() const;
    // "2 FAULTS · 1 WARNING"; empty when both are 0.
    [[nodiscard]] QString chipText() const;

    friend bool operator==(const GroupHealth &, const GroupHealth &) = default;
};

// The group's panels: every slot's panels in order (a composite's members').
[[nodiscard]] QList<Panel> groupPanels(const CcGroup &group);

// 0 and 0 without a snapshot.
[[nodiscard]] GroupHealth groupHealthOf(const CcGroup &group, const OverviewSnapshot *snapshot);
// Groups in alarm first, then in warning, then the rest, each run in the
// given order; the list unchanged without a snapshot.
[[nodiscard]] QList<CcGroup> promoteGroups(const QList<CcGroup> &groups, const OverviewSnapshot *snapshot);
// Some panel of the group reads healthy and none of its panels' data failed
// or is still to arrive: a group whose readings could not all be loaded is
// not called normal.
[[nodiscard]] bool groupHasHealthyReading(const CcGroup &group, const OverviewSnapshot &snapshot);
// "1 needs attention · promoted first", "all 4 normal", "3 normal · 1 no
// data"…; none without a snapshot.
[[nodiscard]] std::optional<QString> groupsHeaderNote(const QList<CcGroup> &groups, const OverviewSnapshot *snapshot);
// Why a flagged group is flagged: "<title> above 80 °C" for its one breach,
// else its breaches counted by acknowledgement; none for an unflagged group
// or without a snapshot.
[[nodiscard]] std::optional<QString> groupWhyFlagged(const CcGroup &group, const OverviewSnapshot *snapshot,
                                                     const AlarmConditions &conditions);

// The status pill of a group card.
enum class GroupPillColor { criticalFill, warningFill, neutralGrey, success };
struct GroupStatusPill {
    QString label;  // "CRITICAL", "WARNING", "NO DATA", "OK"
    QString spoken; // "critical", "warning", "no data", "OK"
    GroupPillColor color = GroupPillColor::success;

    // "Group status: <spoken>".
    [[nodiscard]] QString semanticLabel() const;

    friend bool operator==(const GroupStatusPill &, const GroupStatusPill &) = default;
};
[[nodiscard]] GroupStatusPill groupStatusPill(GroupLevel level, bool noData);

// How a group card's header stands in the width it is given, from the
// one-line widths of its title, status element (a pill: its label in the
// 14 px bold style plus 12; a chip: its text) and note.
struct GroupHeaderLayout {
    bool shown = true;        // false: no title, no status element, no note
    bool statusInRow = false; // beside the title
    bool statusBelow = false; // under the title row
    bool noteInRow = false;   // after the status element, taking what is left
    bool noteBelow = false;   // under everything else

    friend bool operator==(const GroupHeaderLayout &, const GroupHeaderLayout &) = default;
};
struct GroupHeaderWidths {
    double width = 0;
    double title = 0;
    bool titleEmpty = false;
    std::optional<double> status;
    std::optional<double> note; // only a note that is not empty
    bool collapsible = false;
};
[[nodiscard]] GroupHeaderLayout groupHeaderLayout(const GroupHeaderWidths &w);

} // namespace korvo

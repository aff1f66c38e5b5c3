/*
 * Answers the overview's layout questions by pure calculation from the widths it is given. The
 * hero columns come from heroStatColumns, which tries natural widths at two paddings before
 * falling back to equal columns, and stripFits hands its question to heroStripFits. groupGrid
 * turns plain integers into cell kinds, has planGroupGrid place them and copies the plan into
 * value types that QML can read. Nothing is kept between calls, so a result depends on the
 * arguments alone.
 */
#include "features/overview/ui/overviewviewrules.h"

#include "features/overview/state/groupgrid.h"
#include "features/overview/state/systemgroups.h"
#include "features/overview/ui/commandcenterlayout.h"

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
constexpr double kBase = 4;
}

HeroStatColumns heroStatColumns(const QList<HeroStatMeasure> &stats, bool wide, double area)
{
    HeroStatColumns out;
    if (stats.isEmpty())
        return out;
    const double n = double(stats.size());
    // The sum of natural widths is the same for both paddings tried below.
    const double sum = std::accumulate(stats.begin(), stats.end(), 0.0,
                                       [](double total, const HeroStatMeasure &s) { return total + s.natural; });
    const double defaultPadding = wide ? 5 * kBase : 4 * kBase;
    for (const double padding : {defaultPadding, 3 * kBase}) {
        // A column costs its natural width, padding on both sides and 1 more. Three statistics of
        // 100 with padding 20 need 300 + 3 * 41 = 423.
        const double needed = sum + n * (2 * padding + 1);
        if (needed <= area) {
            out.padding = padding;
            // The surplus is split evenly, so the widths add up to the area. With 423 needed and
            // 500 offered, the share is 77 / 3, about 25.7, and a column is about 166.7 wide.
            const double share = (area - needed) / n;
            for (const HeroStatMeasure &s : stats)
                out.widths.append(s.natural + 2 * padding + 1 + share);
            return out;
        }
    }
    // Equal columns; the label room decides where the glyphs go and whether
    // the padding shrinks so that no single word is cut.
    const double column = area / n;
    // The label room is measured with the default padding, even if the smaller one is chosen
    // below. A wide area of 360 over three statistics gives columns of 120 and a room of 79.
    const double room = column - 2 * defaultPadding - 1;
    constexpr double inlineIcon = 14 + 1.5 * kBase;
    // One label that is too long stacks the glyphs for the whole strip. With a room of 79, a label
    // of 65 plus the 20 of its inline glyph is 85, so they stack.
    out.iconsStack = std::any_of(stats.begin(), stats.end(),
                                 [&](const HeroStatMeasure &s) { return s.icon && s.label + inlineIcon > room; });
    // This must follow the stacking decision, because a stacked glyph takes no width from the word
    // beside it.
    const bool wordsFit = std::all_of(stats.begin(), stats.end(), [&](const HeroStatMeasure &s) {
        return s.widestWord + (s.icon && !out.iconsStack ? inlineIcon : 0) <= room;
    });
    out.padding = wordsFit ? defaultPadding : 2 * kBase;
    out.widths = QList<double>(stats.size(), column);
    return out;
}

bool heroStripFits(const QList<double> &needs, double width)
{
    // For a width of 300 the third is 100, so a need of 84 fits and 85 does not. An empty list
    // fits.
    const double third = width / 3;
    return std::all_of(needs.begin(), needs.end(), [&](double need) { return need + 4 * kBase <= third; });
}

OverviewViewRules::OverviewViewRules(QObject *parent)
    : QObject(parent)
{
}

GroupGridPlanItem OverviewViewRules::groupGrid(const QList<int> &cellKinds, double width, bool compact)
{
    QList<GroupCellKind> kinds;
    // Clamping keeps a number from QML within 0 to 2 before the cast, so 7 is taken as 2 and -1 as
    // 0.
    for (int k : cellKinds)
        kinds.append(GroupCellKind(std::clamp(k, 0, 2)));
    const GroupGridPlan plan = planGroupGrid(kinds, width, compact);
    GroupGridPlanItem item;
    item.columns = plan.grid.columns;
    item.cellWidth = plan.grid.cellWidth;
    item.miniHeight = miniCellHeight(GroupGrid::gap);
    item.gap = GroupGrid::gap;
    for (const QList<GroupCell> &row : plan.rows) {
        GroupGridRowItem rowItem;
        for (const GroupCell &cell : row) {
            GroupGridCellItem cellItem;
            cellItem.kind = int(cell.kind);
            cellItem.slotIndexes = cell.slotIndexes;
            cellItem.width = cell.width(plan.grid.cellWidth, GroupGrid::gap);
            cellItem.height = cell.height(GroupGrid::gap).value_or(0);
            rowItem.cells.append(cellItem);
        }
        item.rows.append(rowItem);
    }
    return item;
}

bool OverviewViewRules::stripFits(const QList<double> &needs, double width)
{
    return heroStripFits(needs, width);
}

QString OverviewViewRules::drillLocation(const QString &uid, const QVariant &panelId)
{
    // An undefined or null panel id, or one that is not a number, becomes no panel. Without these
    // checks toInt's fallback of 0 would pass for a real id. The call is qualified because this
    // method hides the free function of the same name.
    bool ok = false;
    const int id = panelId.toInt(&ok);
    return korvo::drillLocation(uid, panelId.isValid() && !panelId.isNull() && ok ? std::optional<int>(id)
                                                                                  : std::nullopt);
}

} // namespace korvo

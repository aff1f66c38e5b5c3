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
    const double sum = std::accumulate(stats.begin(), stats.end(), 0.0,
                                       [](double total, const HeroStatMeasure &s) { return total + s.natural; });
    const double defaultPadding = wide ? 5 * kBase : 4 * kBase;
    for (const double padding : {defaultPadding, 3 * kBase}) {
        const double needed = sum + n * (2 * padding + 1);
        if (needed <= area) {
            out.padding = padding;
            const double share = (area - needed) / n;
            for (const HeroStatMeasure &s : stats)
                out.widths.append(s.natural + 2 * padding + 1 + share);
            return out;
        }
    }
    // Equal columns; the label room decides where the glyphs go and whether
    // the padding shrinks so that no single word is cut.
    const double column = area / n;
    const double room = column - 2 * defaultPadding - 1;
    constexpr double inlineIcon = 14 + 1.5 * kBase;
    out.iconsStack = std::any_of(stats.begin(), stats.end(),
                                 [&](const HeroStatMeasure &s) { return s.icon && s.label + inlineIcon > room; });
    const bool wordsFit = std::all_of(stats.begin(), stats.end(), [&](const HeroStatMeasure &s) {
        return s.widestWord + (s.icon && !out.iconsStack ? inlineIcon : 0) <= room;
    });
    out.padding = wordsFit ? defaultPadding : 2 * kBase;
    out.widths = QList<double>(stats.size(), column);
    return out;
}

bool heroStripFits(const QList<double> &needs, double width)
{
    const double third = width / 3;
    return std::all_of(needs.begin(), needs.end(), [&](double need) { return need + 4 * kBase <= third; });
}

OverviewViewRules::OverviewViewRules(QObject *parent)
    : QObject(parent)
{
}

QVariantMap OverviewViewRules::groupGrid(const QVariant &cellKinds, double width, bool compact)
{
    QList<GroupCellKind> kinds;
    const QVariantList list = cellKinds.value<QVariantList>();
    for (const QVariant &k : list)
        kinds.append(GroupCellKind(std::clamp(k.toInt(), 0, 2)));
    const GroupGridPlan plan = planGroupGrid(kinds, width, compact);
    QVariantList rows;
    for (const QList<GroupCell> &row : plan.rows) {
        QVariantList cells;
        for (const GroupCell &cell : row) {
            QVariantList indexes;
            for (int i : cell.slotIndexes)
                indexes.append(i);
            cells.append(QVariantMap{
                {u"kind"_s, int(cell.kind)},
                {u"slotIndexes"_s, indexes},
                {u"width"_s, cell.width(plan.grid.cellWidth, GroupGrid::gap)},
                {u"height"_s, cell.height(GroupGrid::gap).value_or(0)},
            });
        }
        rows.append(QVariant(cells));
    }
    return {{u"columns"_s, plan.grid.columns},
            {u"cellWidth"_s, plan.grid.cellWidth},
            {u"miniHeight"_s, miniCellHeight(GroupGrid::gap)},
            {u"gap"_s, GroupGrid::gap},
            {u"rows"_s, rows}};
}

QVariantMap OverviewViewRules::heroColumns(const QList<HeroStatMeasure> &stats, bool wide, double area)
{
    const HeroStatColumns c = heroStatColumns(stats, wide, area);
    QVariantList widths;
    for (double w : c.widths)
        widths.append(w);
    return {{u"padding"_s, c.padding}, {u"widths"_s, widths}, {u"iconsStack"_s, c.iconsStack}};
}

bool OverviewViewRules::stripFits(const QList<double> &needs, double width)
{
    return heroStripFits(needs, width);
}

QString OverviewViewRules::drillLocation(const QString &uid, const QVariant &panelId)
{
    bool ok = false;
    const int id = panelId.toInt(&ok);
    return korvo::drillLocation(uid, panelId.isValid() && !panelId.isNull() && ok ? std::optional<int>(id)
                                                                                  : std::nullopt);
}

} // namespace korvo

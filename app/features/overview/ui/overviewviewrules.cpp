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

HeroStatColumns heroStatColumns(const QList<double> &naturals, bool wide, double area)
{
    HeroStatColumns out;
    const double sum = std::accumulate(naturals.begin(), naturals.end(), 0.0);
    const double n = double(naturals.size());
    const double defaultPadding = wide ? 5 * kBase : 4 * kBase;
    for (const double padding : {defaultPadding, 3 * kBase}) {
        const double needed = sum + n * (2 * padding + 1);
        if (needed <= area) {
            out.padding = padding;
            const double share = naturals.isEmpty() ? 0 : (area - needed) / n;
            for (double natural : naturals)
                out.widths.append(natural + 2 * padding + 1 + share);
            return out;
        }
    }
    out.padding = defaultPadding;
    for (qsizetype i = 0; i < naturals.size(); ++i)
        out.widths.append(naturals.isEmpty() ? 0 : area / n);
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

QVariantMap OverviewViewRules::groupHeader(double width, double title, bool titleEmpty, double status, double note,
                                           bool collapsible)
{
    GroupHeaderWidths w;
    w.width = width;
    w.title = title;
    w.titleEmpty = titleEmpty;
    if (status >= 0)
        w.status = status;
    if (note >= 0)
        w.note = note;
    w.collapsible = collapsible;
    const GroupHeaderLayout l = groupHeaderLayout(w);
    return {{u"shown"_s, l.shown},
            {u"statusInRow"_s, l.statusInRow},
            {u"statusBelow"_s, l.statusBelow},
            {u"noteInRow"_s, l.noteInRow},
            {u"noteBelow"_s, l.noteBelow}};
}

QVariantMap OverviewViewRules::heroColumns(const QList<double> &naturals, bool wide, double area)
{
    const HeroStatColumns c = heroStatColumns(naturals, wide, area);
    QVariantList widths;
    for (double w : c.widths)
        widths.append(w);
    return {{u"padding"_s, c.padding}, {u"widths"_s, widths}};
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

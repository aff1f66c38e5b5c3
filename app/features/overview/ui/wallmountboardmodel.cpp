#include "features/overview/ui/wallmountboardmodel.h"

#include "core/freshness/freshnessclock.h"
#include "dashboard_state/overview/alarmconditions.h"
#include "features/overview/ui/commandcentermodel.h"

#include <cmath>

namespace korvo {

namespace {

BoardCellView cellViewOf(const BoardCell &cell)
{
    BoardCellView view;
    view.mini = cell.kind == BoardCellKind::mini;
    view.composite = cell.isComposite();
    view.flex = int(std::lround(cell.width));
    for (const CcSlot &slot : cell.slotList)
        view.slotList.append(OverviewSlot(slot));
    return view;
}

EruptionCardView cardViewOf(const EruptionCard &card, int panelId)
{
    EruptionCardView view;
    view.panelId = panelId;
    view.equipment = card.equipment;
    view.valueText = card.valueText;
    view.limitText = card.limitText;
    view.sinceText = card.sinceText;
    view.direction = card.direction;
    view.trend = card.trend;
    view.limitValue = card.limitValue;
    view.breachIndex = card.breachIndex ? int(*card.breachIndex) : -1;
    for (const ds::SupportingMetric &metric : card.supporting)
        view.supporting.append(QVariant::fromValue(metric));
    view.acknowledged = card.acknowledged;
    view.ackLine = card.ackLine;
    view.badge = card.badge;
    view.stateLabel = card.stateLabel;
    view.erupt = card.erupt;
    view.art = card.art;
    view.ornament = QUrl(ds::EquipmentOrnaments::assetPath(card.art));
    return view;
}

EruptionRowView rowViewOf(const EruptionRow &row)
{
    EruptionRowView view;
    view.breachRow = row.kind == EruptionRow::Kind::breach;
    view.key = row.key;
    view.title = row.title;
    view.valueText = row.valueText;
    view.hasLimitText = row.limitText.has_value();
    view.limitText = row.limitText.value_or(QString());
    view.direction = row.direction;
    view.age = row.age;
    view.acknowledged = row.acknowledged;
    view.ackText = row.ackText;
    view.trend = row.trend;
    view.limitValue = row.limitValue;
    view.breachIndex = row.breachIndex ? int(*row.breachIndex) : -1;
    return view;
}

} // namespace

WallMountBoardModel::WallMountBoardModel(QObject *parent)
    : ViewModel(parent)
{
}

void WallMountBoardModel::setPage(CommandCenterModel *page)
{
    if (page == m_page)
        return;
    QObject::disconnect(m_pageConnection);
    m_page = page;
    if (page)
        m_pageConnection = connect(page, &CommandCenterModel::changed, this, &WallMountBoardModel::update);
    Q_EMIT inputsChanged();
    update();
}

void WallMountBoardModel::setBodyWidth(double width)
{
    if (width == m_bodyWidth)
        return;
    m_bodyWidth = width;
    Q_EMIT inputsChanged();
    update();
}

void WallMountBoardModel::setTitleLineExtra(double extra)
{
    if (extra == m_titleLineExtra)
        return;
    m_titleLineExtra = extra;
    Q_EMIT inputsChanged();
    update();
}

void WallMountBoardModel::setPrimaryText(const QColor &color)
{
    if (color == m_primaryText)
        return;
    m_primaryText = color;
    Q_EMIT inputsChanged();
    update();
}

QVariantList WallMountBoardModel::rows() const
{
    QVariantList list;
    for (const BoardRowView &row : m_rows)
        list.append(QVariant::fromValue(row));
    return list;
}

int WallMountBoardModel::cellCount() const
{
    int n = 0;
    for (const BoardRowView &row : m_rows)
        n += int(row.entries.size());
    return n;
}

QVariantList WallMountBoardModel::cells() const
{
    QVariantList list;
    for (const BoardRowView &row : m_rows) {
        for (const BoardEntry &entry : row.entries)
            list.append(QVariant::fromValue(entry));
    }
    return list;
}

QList<int> WallMountBoardModel::rowLengths() const
{
    QList<int> lengths;
    for (const BoardRowView &row : m_rows)
        lengths.append(int(row.entries.size()));
    return lengths;
}

QList<double> WallMountBoardModel::flex() const
{
    QList<double> factors;
    for (const BoardRowView &row : m_rows) {
        for (const BoardEntry &entry : row.entries)
            factors.append(entry.flex);
    }
    return factors;
}

QVariantList WallMountBoardModel::eruptionRows() const
{
    QVariantList list;
    for (const EruptionRowView &row : m_eruptionRows)
        list.append(QVariant::fromValue(row));
    return list;
}

void WallMountBoardModel::attached()
{
    // The page's own change covers the snapshot, the alerts and the dashboard.
    update();
}

void WallMountBoardModel::update()
{
    if (!isAttached())
        return;
    QList<BoardRowView> rows;
    m_plan = {};
    std::optional<EruptionCellView> eruption;
    std::optional<int> eruptingIndex;
    const std::optional<Dashboard> dashboard = m_page ? m_page->dashboard() : std::nullopt;
    if (dashboard) {
        ProviderContainer &c = container();
        const std::optional<OverviewSnapshot> snapshot = c.read(overviewSnapshotProvider);
        const OverviewSnapshot *snap = snapshot && snapshot->dashboard.uid == dashboard->uid ? &*snapshot : nullptr;
        const AlarmConditions conditions = c.read(alarmConditionsProvider);
        const CcGroups groups = composeOverviewCached(*dashboard);
        m_plan = planBoard(*groups, snap, conditions);
        eruptingIndex = m_plan.eruptingGroup;
        if (eruptingIndex && m_plan.eruptingBreach) {
            // A group that becomes the erupting group gets a fresh cell.
            if (m_eruptingIndex != eruptingIndex)
                m_previousLevels.clear();
            const QDateTime now = c.read(freshnessClockProvider)();
            eruption = eruptionCellOf(*m_plan.eruptingBreach, groups->at(*eruptingIndex), conditions, snap, now,
                                      m_primaryText, m_previousLevels);
        }

        QList<double> widths;
        for (int index : std::as_const(m_plan.boardGroups))
            widths.append(m_cache.widthOf(groups, index));
        for (const QList<int> &packed : packBoardRows(widths, m_bodyWidth)) {
            BoardRowView row;
            for (int at : packed) {
                const int index = m_plan.boardGroups[at];
                BoardEntry entry;
                entry.composedIndex = index;
                entry.erupting = eruptingIndex == index;
                entry.key = boardCellKey(index);
                entry.flex = int(std::lround(widths[at]));
                entry.card = overviewGroupCardOf(groups->at(index), index, snap, conditions);
                for (const QList<BoardCell> &line : boardCellLines(m_cache.cellsOf(groups, index), m_bodyWidth)) {
                    BoardLineView lineView;
                    lineView.height = boardLineHeight(line, m_titleLineExtra);
                    for (const BoardCell &cell : line) {
                        lineView.cells.append(cellViewOf(cell));
                        lineView.hasComposite = lineView.hasComposite || cell.isComposite();
                    }
                    entry.lines.append(lineView);
                }
                row.identities.append(boardRowIdentity(index, entry.erupting));
                row.entries.append(entry);
            }
            rows.append(row);
        }
    }
    m_eruptingIndex = eruptingIndex;
    if (!eruption)
        m_previousLevels.clear();
    const EruptionCardView card =
        eruption ? cardViewOf(eruption->card, m_plan.eruptingBreach->panel.id) : EruptionCardView();
    QList<EruptionRowView> eruptionRows;
    if (eruption) {
        for (const EruptionRow &row : eruption->rows)
            eruptionRows.append(rowViewOf(row));
    }
    if (eruption.has_value() != m_hasEruption || card != m_eruptionCard || eruptionRows != m_eruptionRows) {
        m_hasEruption = eruption.has_value();
        m_eruptionCard = card;
        m_eruptionRows = eruptionRows;
        Q_EMIT eruptionChanged();
    }
    if (rows != m_rows) {
        m_rows = rows;
        ++m_rowRevision;
        Q_EMIT rowsChanged();
    }
    const bool bandsMoved = m_plan.showAlarmBand != m_shownAlarmBand || m_plan.showTrendBand != m_shownTrendBand
                            || !m_chartSlots.list || *m_chartSlots.list != m_plan.chartSlots;
    if (!m_chartSlots.list || *m_chartSlots.list != m_plan.chartSlots)
        m_chartSlots = OverviewSlotList(m_plan.chartSlots);
    m_shownAlarmBand = m_plan.showAlarmBand;
    m_shownTrendBand = m_plan.showTrendBand;
    if (bandsMoved)
        Q_EMIT bandsChanged();
}

} // namespace korvo

/*
 * Plain value types that nest into one snapshot: a WallMountBoardView holds rows, a row holds
 * entries, an entry holds lines, a line holds cells and a cell holds its slots. Each is a gadget
 * whose properties read the public members directly, so QML works on values and gets no change
 * signal from inside them; a new snapshot has to arrive whole through its owner's property.
 * Comparison is memberwise at each level, so a difference deep in one slot makes the whole view
 * unequal. Nothing here computes or checks anything: whoever fills a view must keep its related
 * members in agreement.
 */
#pragma once
// What the wall-mount board shows, as one value for QML: the board groups
// packed into rows (each cell keyed by its group's composed index), the same
// cells in order with each row's length and each cell's flex factor for
// FlipResort, each group card's lines of cells, the eruption cell of the
// first critical breach, and whether the alarm band or the trend band stands
// in the list.

#include "design_system/components/alarms/breachdirection.h"
#include "design_system/components/alarms/equipmentalarmcard.h"
#include "features/overview/ui/overviewcards.h"
#include "features/overview/ui/overviewslot.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class BoardCellView {
    Q_GADGET
    QML_VALUE_TYPE(boardCellView)
    Q_PROPERTY(bool mini MEMBER mini)
    Q_PROPERTY(bool composite MEMBER composite)
    Q_PROPERTY(int flex MEMBER flex)
    Q_PROPERTY(QList<korvo::OverviewSlot> slotList MEMBER slotList)
public:
    bool mini = false;
    bool composite = false;
    // Whole number, so a natural width of 133.6 is kept as 134; the view's own flex list holds
    // doubles instead.
    int flex = 0; // the cell's natural width, rounded
    QList<OverviewSlot> slotList;
    friend bool operator==(const BoardCellView &, const BoardCellView &) = default;
};

class BoardLineView {
    Q_GADGET
    QML_VALUE_TYPE(boardLineView)
    Q_PROPERTY(double height MEMBER height)
    Q_PROPERTY(bool hasComposite MEMBER hasComposite)
    Q_PROPERTY(QList<korvo::BoardCellView> cells MEMBER cells)
public:
    double height = 0;
    // Not derived from the cells' composite flags: whoever fills the line sets both and must keep
    // them in step.
    bool hasComposite = false;
    QList<BoardCellView> cells;
    friend bool operator==(const BoardLineView &, const BoardLineView &) = default;
};

// One board cell: a group card, or the eruption cell in its group's place.
class BoardEntry {
    Q_GADGET
    QML_VALUE_TYPE(boardEntry)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(int composedIndex MEMBER composedIndex)
    Q_PROPERTY(bool erupting MEMBER erupting)
    Q_PROPERTY(int flex MEMBER flex)
    Q_PROPERTY(korvo::OverviewGroupCard card MEMBER card)
    Q_PROPERTY(QList<korvo::BoardLineView> lines MEMBER lines)
public:
    QString key;
    // The group's place in the composed list, not its position in the packed rows. 0 is a real
    // index as well as the default, so it cannot stand for "no group".
    int composedIndex = 0;
    // The entry holds no breach data of its own when this is set; that sits once on the view, in
    // eruptionCard and eruptionRows.
    bool erupting = false;
    int flex = 0;
    OverviewGroupCard card;
    QList<BoardLineView> lines;
    // Compares card and lines in depth, so two states of the same board cell can be unequal. To
    // ask whether it is the same cell, compare key instead.
    friend bool operator==(const BoardEntry &, const BoardEntry &) = default;
};

class BoardRowView {
    Q_GADGET
    QML_VALUE_TYPE(boardRowView)
    Q_PROPERTY(QList<korvo::BoardEntry> entries MEMBER entries)
    Q_PROPERTY(QStringList identities MEMBER identities)
public:
    QList<BoardEntry> entries;
    // Takes part in the comparison, so rows with equal entries but different identities count as
    // different rows.
    QStringList identities;
    friend bool operator==(const BoardRowView &, const BoardRowView &) = default;
};

// Carries the limit twice: limitText is ready to show, while limitValue stays a number beside the
// trend's numbers. Both have to be filled from the same limit.
class EruptionCardView {
    Q_GADGET
    QML_VALUE_TYPE(eruptionCardView)
    Q_PROPERTY(int panelId MEMBER panelId)
    Q_PROPERTY(QString equipment MEMBER equipment)
    Q_PROPERTY(QString valueText MEMBER valueText)
    Q_PROPERTY(QString limitText MEMBER limitText)
    Q_PROPERTY(QString sinceText MEMBER sinceText)
    Q_PROPERTY(korvo::ds::BreachDirectionNs::BreachDirection direction MEMBER direction)
    Q_PROPERTY(QList<double> trend MEMBER trend)
    Q_PROPERTY(double limitValue MEMBER limitValue)
    Q_PROPERTY(int breachIndex MEMBER breachIndex) // -1 for none
    Q_PROPERTY(QList<korvo::ds::SupportingMetric> supporting MEMBER supporting)
    Q_PROPERTY(bool acknowledged MEMBER acknowledged)
    Q_PROPERTY(QString ackLine MEMBER ackLine)
    Q_PROPERTY(QString badge MEMBER badge)
    Q_PROPERTY(QString stateLabel MEMBER stateLabel)
    Q_PROPERTY(bool erupt MEMBER erupt)
    Q_PROPERTY(korvo::ds::EquipmentTypeNs::EquipmentType art MEMBER art)
    Q_PROPERTY(QUrl ornament MEMBER ornament)
public:
    int panelId = 0;
    QString equipment;
    QString valueText;
    QString limitText;
    QString sinceText;
    // The property spells out the enum's full namespace path because moc records type names as
    // text; this is the same type under its shorter name.
    ds::BreachDirection direction = ds::BreachDirection::above;
    QList<double> trend;
    double limitValue = 0;
    // 0 would be a real index, so "none" needs a value outside the range. Test for -1 before
    // indexing with it.
    int breachIndex = -1;
    QList<ds::SupportingMetric> supporting;
    bool acknowledged = false;
    QString ackLine;
    QString badge;
    QString stateLabel;
    bool erupt = false;
    ds::EquipmentType art = ds::EquipmentType::genericIndustrial;
    QUrl ornament;
    friend bool operator==(const EruptionCardView &, const EruptionCardView &) = default;
};

// A QML list property has one element type, so the different kinds of row share this one and
// breachRow tells them apart.
class EruptionRowView {
    Q_GADGET
    QML_VALUE_TYPE(eruptionRowView)
    Q_PROPERTY(bool breachRow MEMBER breachRow)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString valueText MEMBER valueText)
    Q_PROPERTY(bool hasLimitText MEMBER hasLimitText)
    Q_PROPERTY(QString limitText MEMBER limitText)
    Q_PROPERTY(korvo::ds::BreachDirectionNs::BreachDirection direction MEMBER direction)
    Q_PROPERTY(QString age MEMBER age)
    Q_PROPERTY(bool acknowledged MEMBER acknowledged)
    Q_PROPERTY(QString ackText MEMBER ackText)
    Q_PROPERTY(QList<double> trend MEMBER trend)
    Q_PROPERTY(double limitValue MEMBER limitValue)
    Q_PROPERTY(int breachIndex MEMBER breachIndex) // -1 for none
public:
    bool breachRow = false;
    QString key;
    QString title;
    QString valueText;
    // Needed as a separate flag because QML sees a null and an empty QString alike, as "".
    bool hasLimitText = false;
    QString limitText;
    ds::BreachDirection direction = ds::BreachDirection::above;
    QString age;
    bool acknowledged = false;
    QString ackText;
    QList<double> trend;
    double limitValue = 0;
    int breachIndex = -1;
    friend bool operator==(const EruptionRowView &, const EruptionRowView &) = default;
};

// The same entries are held nested in rows and flat in cells. With rows of 3 and 2 entries, cells
// has 5 entries, rowLengths is {3, 2} and flex has 5 factors; cells[3] is then the first entry of
// the second row. A change to the packing must update all of these together.
class WallMountBoardView {
    Q_GADGET
    QML_VALUE_TYPE(wallMountBoardView)
    Q_PROPERTY(QList<korvo::BoardRowView> rows MEMBER rows)
    Q_PROPERTY(int cellCount MEMBER cellCount)
    // The rows' cells in order, how many each row holds, and each one's flex factor.
    Q_PROPERTY(QList<korvo::BoardEntry> cells MEMBER cells)
    Q_PROPERTY(QList<int> rowLengths MEMBER rowLengths)
    Q_PROPERTY(QList<double> flex MEMBER flex)
    Q_PROPERTY(bool showAlarmBand MEMBER showAlarmBand)
    Q_PROPERTY(bool showTrendBand MEMBER showTrendBand)
    Q_PROPERTY(korvo::OverviewSlotList chartSlots MEMBER chartSlots)
    Q_PROPERTY(bool hasEruption MEMBER hasEruption)
    Q_PROPERTY(korvo::EruptionCardView eruptionCard MEMBER eruptionCard)
    Q_PROPERTY(QList<korvo::EruptionRowView> eruptionRows MEMBER eruptionRows)
    Q_PROPERTY(double miniTileHeight MEMBER miniTileHeight)
public:
    QList<BoardRowView> rows;
    int cellCount = 0;
    QList<BoardEntry> cells;
    QList<int> rowLengths;
    QList<double> flex;
    bool showAlarmBand = false;
    bool showTrendBand = false;
    // Kept while its slots are unchanged, so the trend band keeps its tiles.
    OverviewSlotList chartSlots;
    // The card below is a value and cannot be null, so check this flag before reading eruptionCard
    // or eruptionRows; without an eruption they hold only defaults or empty content.
    bool hasEruption = false;
    EruptionCardView eruptionCard;
    QList<EruptionRowView> eruptionRows;
    // One height for the whole board; a BoardCellView only says through mini that it is a mini
    // cell.
    double miniTileHeight = 0;
    // A new member joins this comparison by itself, but reaches QML only with a Q_PROPERTY of its
    // own.
    friend bool operator==(const WallMountBoardView &, const WallMountBoardView &) = default;
};

} // namespace korvo

#pragma once
// The wall-mount board's body for QML: the board groups packed into rows
// (each cell keyed by its group's composed index), each group card's lines
// of cells, the eruption cell of the first critical breach, and whether the
// alarm band or the trend band stands in the list. It reads the dashboard
// the command center page resolved and the overview's providers.

#include "dashboard_state/overview/overviewsnapshot.h"
#include "design_system/components/alarms/breachdirection.h"
#include "design_system/components/alarms/equipmentalarmcard.h"
#include "features/overview/state/boarderuption.h"
#include "features/overview/state/wallboard.h"
#include "features/overview/ui/overviewcards.h"
#include "features/overview/ui/overviewslot.h"
#include "ui/viewmodel/viewmodel.h"

#include <QColor>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class CommandCenterModel;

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
    int composedIndex = 0;
    bool erupting = false;
    int flex = 0;
    OverviewGroupCard card;
    QList<BoardLineView> lines;
    friend bool operator==(const BoardEntry &, const BoardEntry &) = default;
};

class BoardRowView {
    Q_GADGET
    QML_VALUE_TYPE(boardRowView)
    Q_PROPERTY(QList<korvo::BoardEntry> entries MEMBER entries)
    Q_PROPERTY(QStringList identities MEMBER identities)
public:
    QList<BoardEntry> entries;
    QStringList identities;
    friend bool operator==(const BoardRowView &, const BoardRowView &) = default;
};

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
    Q_PROPERTY(QVariantList supporting MEMBER supporting)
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
    ds::BreachDirection direction = ds::BreachDirection::above;
    QList<double> trend;
    double limitValue = 0;
    int breachIndex = -1;
    QVariantList supporting;
    bool acknowledged = false;
    QString ackLine;
    QString badge;
    QString stateLabel;
    bool erupt = false;
    ds::EquipmentType art = ds::EquipmentType::genericIndustrial;
    QUrl ornament;
    friend bool operator==(const EruptionCardView &, const EruptionCardView &) = default;
};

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

class WallMountBoardModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::CommandCenterModel *page READ page WRITE setPage NOTIFY inputsChanged)
    // The width of the board's body.
    Q_PROPERTY(double bodyWidth READ bodyWidth WRITE setBodyWidth NOTIFY inputsChanged)
    // How much taller a two-line panel title bar is than a one-line one.
    Q_PROPERTY(double titleLineExtra READ titleLineExtra WRITE setTitleLineExtra NOTIFY inputsChanged)
    Q_PROPERTY(QColor primaryText READ primaryText WRITE setPrimaryText NOTIFY inputsChanged)

    // Each list is handed over again only when it changed: a push of new
    // readings leaves the board's cells as they are (each tile follows its
    // own panel).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(int cellCount READ cellCount NOTIFY rowsChanged)
    // The same cells for FlipResort: all entries in order, how many each row
    // holds, and each one's flex factor.
    Q_PROPERTY(QVariantList cells READ cells NOTIFY rowsChanged)
    Q_PROPERTY(QList<int> rowLengths READ rowLengths NOTIFY rowsChanged)
    Q_PROPERTY(QList<double> flex READ flex NOTIFY rowsChanged)
    Q_PROPERTY(bool showAlarmBand READ showAlarmBand NOTIFY bandsChanged)
    Q_PROPERTY(bool showTrendBand READ showTrendBand NOTIFY bandsChanged)
    Q_PROPERTY(korvo::OverviewSlotList chartSlots READ chartSlots NOTIFY bandsChanged)
    Q_PROPERTY(bool hasEruption READ hasEruption NOTIFY eruptionChanged)
    Q_PROPERTY(korvo::EruptionCardView eruptionCard READ eruptionCard NOTIFY eruptionChanged)
    Q_PROPERTY(QVariantList eruptionRows READ eruptionRows NOTIFY eruptionChanged)
    Q_PROPERTY(double miniTileHeight READ miniTileHeight NOTIFY inputsChanged)
    // How many times the rows were handed over (for tests).
    Q_PROPERTY(int rowRevision READ rowRevision NOTIFY rowsChanged)

public:
    explicit WallMountBoardModel(QObject *parent = nullptr);

    [[nodiscard]] CommandCenterModel *page() const { return m_page; }
    void setPage(CommandCenterModel *page);
    [[nodiscard]] double bodyWidth() const { return m_bodyWidth; }
    void setBodyWidth(double width);
    [[nodiscard]] double titleLineExtra() const { return m_titleLineExtra; }
    void setTitleLineExtra(double extra);
    [[nodiscard]] QColor primaryText() const { return m_primaryText; }
    void setPrimaryText(const QColor &color);

    [[nodiscard]] QVariantList rows() const;
    [[nodiscard]] const QList<BoardRowView> &rowList() const { return m_rows; }
    [[nodiscard]] int cellCount() const;
    [[nodiscard]] QVariantList cells() const;
    [[nodiscard]] QList<int> rowLengths() const;
    [[nodiscard]] QList<double> flex() const;
    [[nodiscard]] bool showAlarmBand() const { return m_plan.showAlarmBand; }
    [[nodiscard]] bool showTrendBand() const { return m_plan.showTrendBand; }
    [[nodiscard]] OverviewSlotList chartSlots() const { return m_chartSlots; }
    [[nodiscard]] bool hasEruption() const { return m_hasEruption; }
    [[nodiscard]] EruptionCardView eruptionCard() const { return m_eruptionCard; }
    [[nodiscard]] QVariantList eruptionRows() const;
    [[nodiscard]] const QList<EruptionRowView> &eruptionRowList() const { return m_eruptionRows; }
    [[nodiscard]] double miniTileHeight() const { return m_titleLineExtra + board::miniTileHeight; }
    [[nodiscard]] int rowRevision() const { return m_rowRevision; }

Q_SIGNALS:
    void inputsChanged();
    void rowsChanged();
    void bandsChanged();
    void eruptionChanged();

protected:
    void attached() override;

private:
    void update();

    QPointer<CommandCenterModel> m_page;
    QMetaObject::Connection m_pageConnection;
    double m_bodyWidth = 0;
    double m_titleLineExtra = 0;
    QColor m_primaryText = Qt::white;

    BoardGroupCache m_cache;
    BoardPlan m_plan;
    QList<BoardRowView> m_rows;
    OverviewSlotList m_chartSlots;
    bool m_hasEruption = false;
    std::optional<int> m_eruptingIndex;
    QHash<int, HealthLevel> m_previousLevels;
    EruptionCardView m_eruptionCard;
    QList<EruptionRowView> m_eruptionRows;
    int m_rowRevision = 0;
    bool m_shownAlarmBand = false;
    bool m_shownTrendBand = false;
};

} // namespace korvo

#pragma once
// Layout answers the overview's QML asks for by width: the cells of a
// group's grid and the columns of the hero's statistics.

#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// One statistic's one-line widths, as the columns weigh them.
struct HeroStatMeasure {
    double natural = 0;    // the widest of its figure line, label (with its inline icon) and, wide, caption
    double label = 0;      // the label alone
    double widestWord = 0; // the label's widest word
    bool icon = false;
};
// The hero statistics' columns: the padding chosen, each column's width, and
// whether the glyphs stand above their labels instead of in front of them.
class HeroStatColumns {
    Q_GADGET
    QML_VALUE_TYPE(heroStatColumns)
    Q_PROPERTY(double padding MEMBER padding)
    Q_PROPERTY(QList<double> widths MEMBER widths)
    Q_PROPERTY(bool iconsStack MEMBER iconsStack)
public:
    double padding = 0;
    QList<double> widths;
    bool iconsStack = false;

    friend bool operator==(const HeroStatColumns &, const HeroStatColumns &) = default;
};
// `area`: the stat area (3 × column width). Tries the default padding (20
// wide, 16 narrow), then 12, each column its natural width plus padding and
// an equal share of what is left. When neither fits every column is one
// column width; the glyphs then stack when a label with its glyph is wider
// than the label room, and the padding shrinks to 8 when a label's widest
// word (with its inline glyph) is.
[[nodiscard]] HeroStatColumns heroStatColumns(const QList<HeroStatMeasure> &stats, bool wide, double area);
// The strip's statistic fits its third: its widest label word (with the
// icon) or its figure line, plus 16, is at most the third.
[[nodiscard]] bool heroStripFits(const QList<double> &needs, double width);

// One cell of a group's grid: its kind (GroupCellKind), the tiles it holds,
// its width and its height (0: the tile's own).
class GroupGridCellItem {
    Q_GADGET
    QML_VALUE_TYPE(groupGridCellItem)
    Q_PROPERTY(int kind MEMBER kind)
    Q_PROPERTY(QList<int> slotIndexes MEMBER slotIndexes)
    Q_PROPERTY(double width MEMBER width)
    Q_PROPERTY(double height MEMBER height)
public:
    int kind = 0;
    QList<int> slotIndexes;
    double width = 0;
    double height = 0;
    friend bool operator==(const GroupGridCellItem &, const GroupGridCellItem &) = default;
};

class GroupGridRowItem {
    Q_GADGET
    QML_VALUE_TYPE(groupGridRowItem)
    Q_PROPERTY(QList<korvo::GroupGridCellItem> cells MEMBER cells)
public:
    QList<GroupGridCellItem> cells;
    friend bool operator==(const GroupGridRowItem &, const GroupGridRowItem &) = default;
};

// The grid of a group's tiles.
class GroupGridPlanItem {
    Q_GADGET
    QML_VALUE_TYPE(groupGridPlanItem)
    Q_PROPERTY(int columns MEMBER columns)
    Q_PROPERTY(double cellWidth MEMBER cellWidth)
    Q_PROPERTY(double miniHeight MEMBER miniHeight)
    Q_PROPERTY(double gap MEMBER gap)
    Q_PROPERTY(QList<korvo::GroupGridRowItem> rows MEMBER rows)
public:
    int columns = 1;
    double cellWidth = 0;
    double miniHeight = 0;
    double gap = 0;
    QList<GroupGridRowItem> rows;
    friend bool operator==(const GroupGridPlanItem &, const GroupGridPlanItem &) = default;
};

class OverviewViewRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit OverviewViewRules(QObject *parent = nullptr);

    // The grid of a group's tiles (their GroupCellKind values) across `width`.
    Q_INVOKABLE [[nodiscard]] static korvo::GroupGridPlanItem groupGrid(const QList<int> &cellKinds, double width,
                                                                      bool compact);
    Q_INVOKABLE [[nodiscard]] static bool stripFits(const QList<double> &needs, double width);
    Q_INVOKABLE [[nodiscard]] static QString drillLocation(const QString &uid, const QVariant &panelId);
};

} // namespace korvo

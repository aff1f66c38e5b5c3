#pragma once
// Layout answers the overview's QML asks for by width: the cells of a
// group's grid, a group card's header arrangement from measured widths, and
// the columns of the hero's statistics.

#include <QList>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// The hero statistics' columns: the padding chosen and each column's width.
struct HeroStatColumns {
    double padding = 0;
    QList<double> widths;

    friend bool operator==(const HeroStatColumns &, const HeroStatColumns &) = default;
};
// `naturals`: each statistic's natural width; `area`: the stat area (3 ×
// column width). Tries the default padding (20 wide, 16 narrow), then 12;
// when neither fits every column is one column width (`area` / 3).
[[nodiscard]] HeroStatColumns heroStatColumns(const QList<double> &naturals, bool wide, double area);
// The strip's statistic fits its third: its widest label word (with the
// icon) or its figure line, plus 16, is at most the third.
[[nodiscard]] bool heroStripFits(const QList<double> &needs, double width);

class OverviewViewRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit OverviewViewRules(QObject *parent = nullptr);

    // The grid of a group's tiles across `width`: { columns, cellWidth, rows:
    // [[{ kind, slotIndexes, width, height (0: the tile's own) }]] }.
    Q_INVOKABLE [[nodiscard]] static QVariantMap groupGrid(const QVariant &cellKinds, double width, bool compact);
    // A card header's arrangement: { shown, statusInRow, statusBelow,
    // noteInRow, noteBelow }; a width below 0 means none.
    Q_INVOKABLE [[nodiscard]] static QVariantMap groupHeader(double width, double title, bool titleEmpty,
                                                             double status, double note, bool collapsible);
    // { padding, widths } of the hero's statistic columns.
    Q_INVOKABLE [[nodiscard]] static QVariantMap heroColumns(const QList<double> &naturals, bool wide, double area);
    Q_INVOKABLE [[nodiscard]] static bool stripFits(const QList<double> &needs, double width);
    Q_INVOKABLE [[nodiscard]] static QString drillLocation(const QString &uid, const QVariant &panelId);
};

} // namespace korvo

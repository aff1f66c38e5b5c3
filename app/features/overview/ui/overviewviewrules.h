#pragma once
// Layout answers the overview's QML asks for by width: the cells of a
// group's grid and the columns of the hero's statistics.

#include <QList>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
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
struct HeroStatColumns {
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

class OverviewViewRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit OverviewViewRules(QObject *parent = nullptr);

    // The grid of a group's tiles across `width`: { columns, cellWidth, rows:
    // [[{ kind, slotIndexes, width, height (0: the tile's own) }]] }.
    Q_INVOKABLE [[nodiscard]] static QVariantMap groupGrid(const QVariant &cellKinds, double width, bool compact);
    // { padding, widths, iconsStack } of the hero's statistic columns.
    [[nodiscard]] static QVariantMap heroColumns(const QList<HeroStatMeasure> &stats, bool wide, double area);
    Q_INVOKABLE [[nodiscard]] static bool stripFits(const QList<double> &needs, double width);
    Q_INVOKABLE [[nodiscard]] static QString drillLocation(const QString &uid, const QVariant &panelId);
};

} // namespace korvo

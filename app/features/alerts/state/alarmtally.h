#pragma once
// The hero's tally: the three severity filter tiles, the unacknowledged and
// the unwatched tiles, their texts, and the widths that decide whether the
// tally fits in one row beside the verdict or goes into grids below it.
// Widths come from a measure the view hands in (the texts as drawn).

#include "data/alerts/alert.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace korvo {

// The two type styles the tally draws: the 12 px capitals caption and the
// 24 px figure.
enum class TallyTextStyle { caption, figure };
// One line of text laid out in that style: its width in logical pixels.
using TallyMeasure = std::function<double(const QString &text, TallyTextStyle style)>;

enum class TallyTileKind { filter, unacknowledged, unwatched };
// Colour roles the view maps to the theme.
enum class TallyTone { critical, warning, info, primary, secondary, muted, accent };

struct TallyTile {
    TallyTileKind kind = TallyTileKind::filter;
    AlertSeverity severity = AlertSeverity::critical; // filter tiles
    QString key;                                      // "alerts-tally-critical" …
    QString label;                                    // "CRITICAL" …
    int count = 0;
    bool selected = false;
    // A button: a filter while the filters are on, the unwatched tile above 0.
    bool tappable = false;
    TallyTone valueTone = TallyTone::muted;
    TallyTone labelTone = TallyTone::secondary;
    // Inset left and right, in units of u.
    int insetUnits = 0;
    QString spokenName;

    friend bool operator==(const TallyTile &, const TallyTile &) = default;
};

struct TallyCounts {
    int critical = 0;
    int warning = 0;
    int info = 0;
    int unacknowledged = 0;
    int unwatched = 0;
};

// Critical, warning, info; a tap toggles only while `filtersEnabled`.
[[nodiscard]] QList<TallyTile> tallyFilterTiles(const TallyCounts &counts, const QSet<AlertSeverity> &filter,
                                               bool filtersEnabled);
// The unacknowledged tile, then the unwatched one.
[[nodiscard]] QList<TallyTile> tallyStatTiles(const TallyCounts &counts);

// The widest of the texts in the style, rounded up to a whole pixel.
[[nodiscard]] double tallyWidest(const TallyMeasure &measure, const QStringList &texts, TallyTextStyle style);
// The width the tally needs in one row, `unit` being u.
[[nodiscard]] double tallyInlineWidth(const TallyMeasure &measure, int unacknowledged, int unwatched, double unit);
// The least width of one filter tile and of one stat tile in the grids.
[[nodiscard]] double tallyNeedFilter(const TallyMeasure &measure, double unit);
[[nodiscard]] double tallyNeedStat(const TallyMeasure &measure, int unacknowledged, int unwatched, double unit);
// Columns of the grids for a width: 1..3 filter columns, 1..2 stat columns.
[[nodiscard]] int tallyFilterColumns(double width, double needFilter, double unit);
[[nodiscard]] int tallyStatColumns(double width, double needStat, double unit);
// Rows of `columns` cells in tile order; the last row may be short.
template<typename Tile>
[[nodiscard]] QList<QList<Tile>> tallyGrid(const QList<Tile> &tiles, int columns)
{
    const qsizetype n = columns < 1 ? 1 : columns;
    QList<QList<Tile>> rows;
    for (qsizetype i = 0; i < tiles.size(); i += n)
        rows.append(tiles.mid(i, n));
    return rows;
}
// The width of one cell in a row of `columns` cells, u apart.
[[nodiscard]] double tallyCellWidth(double width, int columns, double unit);

// The badge's side: 10u in compact, 48 otherwise.
[[nodiscard]] double heroBadgeSize(bool compact, double unit);
// One row (verdict beside the one-row tally) while what the verdict keeps
// of `innerWidth` is at least 75u; else a column with the tally's grids.
[[nodiscard]] bool heroTallyInline(double innerWidth, double inlineWidth, bool compact, double unit);

} // namespace korvo

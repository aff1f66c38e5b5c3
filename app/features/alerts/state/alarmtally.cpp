/*
 * Prepares the alert tally: the content of its filter and stat tiles, and the arithmetic that
 * decides how they fit a given width. Text is measured through a caller-supplied function, so
 * nothing here depends on a font. The need functions give the narrowest usable tile, the column
 * functions turn that into a tile count per row, and tallyCellWidth() shares out the row.
 * heroTallyInline() takes a width such as tallyInlineWidth() returns and tells whether the tally
 * fits beside the other content.
 */
#include "features/alerts/state/alarmtally.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Used both as tile labels and in the width sums, so the text measured is the text shown.
const QString kUnacknowledged = u"UNACKNOWLEDGED"_s;
const QString kUnwatched = u"READINGS UNWATCHED"_s;

// Rounds up so text is not cut by a fraction, for example 41.2 to 42. A NaN or infinite
// measurement counts as 0 and cannot spoil the sums.
double w(const TallyMeasure &measure, const QString &text, TallyTextStyle style)
{
    const double width = measure(text, style);
    return std::isfinite(width) ? std::ceil(width) : 0;
}

TallyTone severityTone(AlertSeverity s)
{
    switch (s) {
    case AlertSeverity::critical:
        return TallyTone::critical;
    case AlertSeverity::warning:
        return TallyTone::warning;
    case AlertSeverity::info:
        break;
    }
    return TallyTone::info;
}

// A row of n tiles has n - 1 gaps of one unit, hence the extra unit on both sides of the division.
// With width 320, need 100 and unit 4, 324 / 104 gives 3 columns; width 300 gives 2. Results that
// are not finite or fall below 1 become 1.
int clampColumns(double width, double need, double unit, int most)
{
    const double columns = std::floor((width + unit) / (need + unit));
    if (!std::isfinite(columns) || columns < 1)
        return 1;
    return columns > most ? most : int(columns);
}

// The order must match the severities array in tallyFilterTiles(), which picks labels by index.
const QStringList &filterLabels()
{
    static const QStringList labels{u"CRITICAL"_s, u"WARNING"_s, u"INFO"_s};
    return labels;
}

} // namespace

QList<TallyTile> tallyFilterTiles(const TallyCounts &counts, const QSet<AlertSeverity> &filter, bool filtersEnabled)
{
    const AlertSeverity severities[] = {AlertSeverity::critical, AlertSeverity::warning, AlertSeverity::info};
    const int values[] = {counts.critical, counts.warning, counts.info};
    QList<TallyTile> tiles;
    for (int i = 0; i < 3; ++i) {
        TallyTile t;
        t.kind = TallyTileKind::filter;
        t.severity = severities[i];
        t.key = u"alerts-tally-"_s + alertSeverityWord(t.severity);
        t.label = filterLabels().at(i);
        t.count = values[i];
        t.selected = filter.contains(t.severity);
        t.tappable = filtersEnabled;
        // A zero count mutes the figure, but the tile stays tappable as long as filters are
        // enabled.
        t.valueTone = t.count > 0 ? severityTone(t.severity) : TallyTone::muted;
        t.labelTone = TallyTone::secondary;
        t.insetUnits = 3;
        t.spokenName = QString::number(t.count) + u' ' + t.label + u" alerts filter"_s;
        tiles.append(t);
    }
    return tiles;
}

QList<TallyTile> tallyStatTiles(const TallyCounts &counts)
{
    TallyTile unacked;
    unacked.kind = TallyTileKind::unacknowledged;
    unacked.key = u"alerts-tally-unacked"_s;
    unacked.label = kUnacknowledged;
    unacked.count = counts.unacknowledged;
    unacked.valueTone = unacked.count != 0 ? TallyTone::primary : TallyTone::muted;
    unacked.spokenName = QString::number(unacked.count)
                         + (unacked.count == 1 ? u" unacknowledged alert"_s : u" unacknowledged alerts"_s);

    TallyTile unwatched;
    unwatched.kind = TallyTileKind::unwatched;
    unwatched.key = u"alerts-tally-unwatched"_s;
    unwatched.label = kUnwatched;
    unwatched.count = counts.unwatched;
    // Tappable only when there is something to show; the accent label and the longer spoken text
    // follow the same condition.
    unwatched.tappable = unwatched.count > 0;
    unwatched.valueTone = unwatched.count > 0 ? TallyTone::primary : TallyTone::muted;
    unwatched.labelTone = unwatched.count > 0 ? TallyTone::accent : TallyTone::secondary;
    unwatched.spokenName = unwatched.tappable
                               ? QString::number(unwatched.count)
                                     + u" readings outside limits with no alert rule — show threshold breaches"_s
                               : QString::number(unwatched.count) + u' ' + kUnwatched.toLower();
    return {unacked, unwatched};
}

double tallyWidest(const TallyMeasure &measure, const QStringList &texts, TallyTextStyle style)
{
    double widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, w(measure, text, style));
    return widest;
}

// Width of all five tiles in one row. With unit 4 and filter captions 50 wide, each filter takes
// its 104 minimum, 312 in all, and the spacing adds 33. Stat captions of 110 and 140, wider than
// their figures, plus a gap of 4 bring the total to 599.
double tallyInlineWidth(const TallyMeasure &measure, int unacknowledged, int unwatched, double unit)
{
    double total = 0;
    for (const QString &label : filterLabels())
        total += std::max(26 * unit, w(measure, label, TallyTextStyle::caption) + 6 * unit + 4);
    total += 2 * unit + 6 * unit + 1;
    total += std::max(w(measure, kUnacknowledged, TallyTextStyle::caption),
                      w(measure, QString::number(unacknowledged), TallyTextStyle::figure));
    total += unit;
    total += std::max(w(measure, kUnwatched, TallyTextStyle::caption),
                      w(measure, QString::number(unwatched), TallyTextStyle::figure) + 4.5 * unit + 2 * unit);
    return total;
}

// Uses the same padding as the inline row but without its 26-unit minimum: a 50 wide caption at
// unit 4 needs 78.
double tallyNeedFilter(const TallyMeasure &measure, double unit)
{
    return tallyWidest(measure, filterLabels(), TallyTextStyle::caption) + 6 * unit + 4;
}

// Both stat tiles get one common width, so the 6.5 units that go with the unwatched figure are
// added to whichever figure is wider.
double tallyNeedStat(const TallyMeasure &measure, int unacknowledged, int unwatched, double unit)
{
    const double labels = tallyWidest(measure, {kUnacknowledged, kUnwatched}, TallyTextStyle::caption);
    const double figures =
        tallyWidest(measure, {QString::number(unacknowledged), QString::number(unwatched)}, TallyTextStyle::figure)
        + 4.5 * unit + 2 * unit;
    return std::max(labels, figures);
}

int tallyFilterColumns(double width, double needFilter, double unit)
{
    return clampColumns(width, needFilter, unit, 3);
}

int tallyStatColumns(double width, double needStat, double unit) { return clampColumns(width, needStat, unit, 2); }

// With width 320, 3 columns and unit 4, two gaps leave 312, so 104 each. Column counts below 1 act
// as 1, and a width too small for the gaps gives 0.
double tallyCellWidth(double width, int columns, double unit)
{
    const int n = std::max(1, columns);
    return std::max(0.0, (width - (n - 1) * unit) / n);
}

double heroBadgeSize(bool compact, double unit) { return compact ? 10 * unit : 48; }

// At least 75 units must remain beside the tally, badge and spacing. In compact mode with unit 4
// that means 80 for badge and spacing plus 300, so a 599 wide tally needs an inner width of 979.
bool heroTallyInline(double innerWidth, double inlineWidth, bool compact, double unit)
{
    const double rest = innerWidth - inlineWidth - 6 * unit - heroBadgeSize(compact, unit) - 4 * unit;
    return rest >= 75 * unit;
}

} // namespace korvo

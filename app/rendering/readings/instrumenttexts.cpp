/*
 * Writes the texts that accompany an instrument and decides from a panel's JSON whether it shows
 * the primary reading. The legend and the mark labels work alike: they collect the distinct
 * bounds, format them all with the caller's function and only then look for a shared suffix, which
 * cannot be known earlier. The legend writes that suffix once, while the mark labels drop it. The
 * tooltip joins a finished range text with the update time.
 */
#include "rendering/readings/instrumenttexts.h"

#include <QJsonObject>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// A run of neighbouring segments of one family.
struct RangeBand {
    double start;
    double end;
    SafetyFamily family;
};

// Merges only where one band ends exactly at the next one's start, so a gap keeps two bands apart.
// Neutral 0 to 50, neutral 50 to 80 and warning 80 to 90 become neutral 0 to 80 and warning 80 to
// 90, whatever the colours.
QList<RangeBand> rangeMergedBands(const QList<BandSegment> &segments)
{
    QList<RangeBand> bands;
    for (const BandSegment &segment : segments) {
        if (!bands.isEmpty() && bands.last().family == segment.family && bands.last().end == segment.from)
            bands.last().end = segment.to;
        else
            bands.append(RangeBand{segment.from, segment.to, segment.family});
    }
    return bands;
}

QString rangeFamilyWord(SafetyFamily family)
{
    switch (family) {
    case SafetyFamily::alarm:
        return u"Alarm"_s;
    case SafetyFamily::warning:
        return u"Warning"_s;
    case SafetyFamily::neutral:
        break;
    }
    return u"Normal"_s;
}

// The suffix that every formatted value shares (a missing one counting as
// empty), or none when they differ.
std::optional<QString> rangeCommonSuffix(const QList<DisplayValue> &values)
{
    // An empty suffix is a shared one, unlike none, which makes each value carry its own.
    if (values.isEmpty())
        return QString();
    const QString first = values.first().suffix.value_or(QString());
    for (const DisplayValue &value : values) {
        if (value.suffix.value_or(QString()) != first)
            return std::nullopt;
    }
    return first;
}

// Prefix and text, and the suffix unless a common one is written elsewhere.
QString rangeWritten(const DisplayValue &value, bool withSuffix)
{
    QString text = value.prefix.value_or(QString()) + value.text;
    if (withSuffix)
        text += value.suffix.value_or(QString());
    return text;
}

// Position of `bound` in `bounds`, NaN matching NaN.
qsizetype rangeIndexOf(const QList<double> &bounds, double bound)
{
    // NaN does not equal itself, so without the second test a NaN bound would not be found and the
    // lookup in instrumentRangeText would index with -1.
    for (qsizetype i = 0; i < bounds.size(); ++i) {
        if (bounds.at(i) == bound || (std::isnan(bounds.at(i)) && std::isnan(bound)))
            return i;
    }
    return -1;
}

} // namespace

QString instrumentRangeText(const ReadingState &state, const DisplayFunction &format)
{
    if (state.mapped)
        return QString();
    if (!state.domain || state.domain->segments.isEmpty())
        return u"Without limits"_s;
    const BandDomain &domain = *state.domain;
    const QList<RangeBand> bands = rangeMergedBands(domain.segments);

    // Each distinct bound formatted once, in the order first met.
    QList<double> bounds;
    // Neighbouring bands share a bound: 0 to 80 and 80 to 90 yield 0, 80 and 90. The list of
    // formatted values keeps this order, so one index serves both.
    for (const RangeBand &band : bands) {
        for (const double bound : {band.start, band.end}) {
            if (rangeIndexOf(bounds, bound) < 0)
                bounds.append(bound);
        }
    }
    QList<DisplayValue> formatted;
    formatted.reserve(bounds.size());
    for (const double bound : bounds)
        formatted.append(format(bound));
    const std::optional<QString> common = rangeCommonSuffix(formatted);
    // Valid only for bounds collected above; the suffix is added here only when the values do not
    // share one.
    const auto written = [&](double bound) {
        return rangeWritten(formatted.at(rangeIndexOf(bounds, bound)), !common.has_value());
    };

    QStringList parts;
    for (const RangeBand &band : bands) {
        // An inferred end is a margin and not a limit, so the band is written as open there. An
        // inferred 0 is the exception and is written as a number: steps at 80 and 90 give a first
        // band of 0–80, not ≤ 80.
        const bool openBelow =
            band.start == domain.min && domain.minSource == DomainEndSource::inferred && domain.min != 0.0;
        const bool openAbove = band.end == domain.max && domain.maxSource == DomainEndSource::inferred;
        const QString start = written(band.start);
        const QString end = written(band.end);
        QString range;
        if (openBelow && !openAbove) {
            range = u"≤ "_s + end;
        } else if (openAbove && !openBelow) {
            // A band open on both sides, as when every step merges into one, skips both signs and
            // shows its two ends as numbers.
            range = u"≥ "_s + start;
        } else {
            // A dash in front of a minus sign would be hard to read, so -20 and -5 are written
            // "-20 to -5". Both the ASCII hyphen and the Unicode minus count, as the formatter may
            // give either.
            const bool endIsNegative = end.startsWith(u'-') || end.startsWith(u'\u2212');
            range = start + (endIsNegative ? u" to "_s : u"\u2013"_s) + end;
        }
        QString part = rangeFamilyWord(band.family) + u' ' + range;
        if (parts.isEmpty() && common)
            part += *common;
        parts.append(part);
    }
    return parts.join(u" \u00b7 "_s);
}

QList<ds::InstrumentMarkLabel> instrumentMarkLabels(const std::optional<BandDomain> &domain,
                                                    const DisplayFunction &format)
{
    if (!domain)
        return {};
    QList<double> values;
    if (domain->minSource != DomainEndSource::inferred)
        values.append(domain->min);
    for (const BandSegment &segment : domain->segments) {
        // Strict on both sides, so a band that starts at the lower end neither repeats an authored
        // end nor brings back an inferred one. Bands from 0, 80 and 90 on an inferred scale of 0
        // to 112.5 are labelled 80 and 90 only.
        if (segment.from > domain->min && segment.from < domain->max)
            values.append(segment.from);
    }
    if (domain->maxSource != DomainEndSource::inferred)
        values.append(domain->max);
    // std::unique removes only neighbouring duplicates, so the sort has to come first.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    if (values.isEmpty())
        return {};

    QList<DisplayValue> formatted;
    formatted.reserve(values.size());
    for (const double value : values)
        formatted.append(format(value));
    const bool withSuffix = !rangeCommonSuffix(formatted).has_value();
    QList<ds::InstrumentMarkLabel> labels;
    labels.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        labels.append(ds::InstrumentMarkLabel{values.at(i), rangeWritten(formatted.at(i), withSuffix)});
    return labels;
}

QString instrumentTooltipText(const std::optional<QDateTime> &updatedAt, const QString &rangeText)
{
    QStringList lines;
    if (!rangeText.isEmpty())
        lines.append(rangeText);
    if (updatedAt)
        lines.append(instrumentUpdatedText(*updatedAt));
    return lines.join(u'\n');
}

QString instrumentUpdatedText(const QDateTime &time)
{
    const QTime local = time.toLocalTime().time();
    // Hours 0 and 12 both show as 12 and differ only by AM and PM; hour 13 shows as 1. Unlike
    // minutes and seconds, the hour is not padded with a zero.
    const int hour = local.hour() % 12 == 0 ? 12 : local.hour() % 12;
    return u"Updated %1:%2:%3 %4"_s.arg(hour)
        .arg(local.minute(), 2, 10, QChar(u'0'))
        .arg(local.second(), 2, 10, QChar(u'0'))
        .arg(local.hour() < 12 ? u"AM"_s : u"PM"_s);
}

namespace {

// The member "equipment" when it is an object with a non-empty text "id".
std::optional<QJsonObject> primaryEquipmentOf(const QJsonObject &holder)
{
    // A missing key gives an undefined value, which is not an object, so it needs no check of its
    // own.
    const QJsonValue equipment = holder.value(u"equipment"_s);
    if (!equipment.isObject())
        return std::nullopt;
    const QJsonValue id = equipment.toObject().value(u"id"_s);
    if (!id.isString() || id.toString().isEmpty())
        return std::nullopt;
    return equipment.toObject();
}

bool primaryRoleIsPrimary(const QJsonObject &equipment)
{
    // An exact comparison: a missing role, another letter case or a value that is not text is not
    // primary.
    return equipment.value(u"role"_s) == QJsonValue(u"primary"_s);
}

} // namespace

bool isPrimaryPanel(const Panel &panel)
{
    // The options can only settle the answer as yes. Equipment there with another role still lets
    // the custom settings decide.
    if (const std::optional<QJsonObject> fromOptions = primaryEquipmentOf(panel.options);
        fromOptions && primaryRoleIsPrimary(*fromOptions))
        return true;
    if (panel.fieldConfig && panel.fieldConfig->defaults.custom) {
        if (const std::optional<QJsonObject> fromCustom = primaryEquipmentOf(*panel.fieldConfig->defaults.custom))
            return primaryRoleIsPrimary(*fromCustom);
    }
    return false;
}

} // namespace korvo

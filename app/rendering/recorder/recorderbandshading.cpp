/*
 * Derives what a recorder shows of its limits from one pen, the primary among the visible pens
 * that are not setpoints. recorderBandShadingFor() resolves that pen's thresholds into a band
 * domain, and recorderBandShadingOf() turns the domain's neutral segments into normal bands and
 * its inner boundaries into limit rules. recorderEndpointFamilyFor() judges the pen's last value
 * separately, without the domain. Nothing is kept between calls.
 */
#include "rendering/recorder/recorderbandshading.h"

#include "grafana_compat/mappings/valuemappings.h"
#include "grafana_compat/thresholds/thresholds.h"
#include "rendering/readings/resolvereading.h"

#include <QJsonValue>

#include <algorithm>

#include <cmath>
#include <limits>

namespace korvo {

namespace {

constexpr double shadingInf = std::numeric_limits<double>::infinity();

// Filters before the primary pen is chosen, so a hidden pen or a setpoint can never supply the
// limits or the endpoint family.
QList<RecorderSeries> shadingCandidates(const QList<RecorderSeries> &pens)
{
    QList<RecorderSeries> candidates;
    for (const RecorderSeries &pen : pens) {
        if (!pen.isSetpoint && pen.visible)
            candidates.append(pen);
    }
    return candidates;
}

} // namespace

std::optional<RecorderBandShading> recorderBandShadingFor(const QList<RecorderSeries> &pens,
                                                          const ds::FernloColors &colors,
                                                          const KorvoGrafanaTheme &theme)
{
    const QList<RecorderSeries> candidates = shadingCandidates(pens);
    const RecorderSeries *primary = primaryRecorderPen(candidates);
    if (!primary)
        return std::nullopt;
    const FieldConfigDefaults &config = primary->config;
    const QList<ThresholdStep> steps = config.thresholds ? config.thresholds->steps : QList<ThresholdStep>{};
    const ThresholdsMode mode = config.thresholds ? config.thresholds->mode : ThresholdsMode::absolute;
    // The range goes in as max before min. Without thresholds the call still runs, with no steps
    // and absolute mode.
    const std::optional<BandDomain> domain = resolveBandDomain(
        [&](const QString &name) { return familyOfName(colors, theme, name); }, config.max, config.min, mode,
        [&](const QString &name) { return resolveName(colors, theme, name); }, steps, config.unit);
    return recorderBandShadingOf(domain, [primary](double v) {
        // Decimals set on the pen win; otherwise each limit gets just as many as its own value
        // needs.
        return primary->formatValue(v, primary->decimals.value_or(limitLabelDecimals(v)));
    });
}

std::optional<RecorderBandShading> recorderBandShadingOf(const std::optional<BandDomain> &domain,
                                                         const std::function<QString(double)> &label)
{
    if (!domain || domain->segments.isEmpty())
        return std::nullopt;
    const QList<BandSegment> &segments = domain->segments;
    // Segments that all belong to step 0 have no limit between them, so there is nothing to shade.
    if (std::none_of(segments.cbegin(), segments.cend(), [](const BandSegment &s) { return s.stepIndex > 0; }))
        return std::nullopt;

    RecorderBandShading shading;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (segments[i].family != SafetyFamily::neutral)
            continue;
        // The outermost segments are opened to infinity, so the shading does not stop at the
        // domain's ends when a trace runs beyond them.
        const double from = i == 0 ? -shadingInf : segments[i].from;
        const double to = i == segments.size() - 1 ? shadingInf : segments[i].to;
        // Neutral neighbours become one band: neutral 0 to 10 and 10 to 20 below a coloured
        // segment give one band from minus infinity to 20.
        if (!shading.normal.isEmpty() && shading.normal.back().to == from)
            shading.normal.back().to = to;
        else
            shading.normal.append(RecorderNormalBand{from, to});
    }

    for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
        const BandSegment &lower = segments[i];
        const BandSegment &upper = segments[i + 1];
        const bool lowerNeutral = lower.family == SafetyFamily::neutral;
        const bool upperNeutral = upper.family == SafetyFamily::neutral;
        // Both sides are normal here, so crossing this boundary breaches nothing.
        if (lowerNeutral && upperNeutral)
            continue;
        RecorderLimitRule rule;
        rule.value = upper.from;
        rule.label = label ? label(upper.from) : QString();
        if (lowerNeutral) {
            rule.above = true;
        } else if (upperNeutral) {
            rule.above = false;
        } else {
            // A limit beneath the normal band breaches downwards.
            bool neutralAbove = false;
            // Neither side is normal, so the direction depends on where the normal band lies. With
            // coloured segments up to 10 and up to 20 and a neutral one above, the rule at 10
            // finds the neutral one and breaches downwards; with none above, it breaches upwards.
            for (qsizetype j = i + 2; j < segments.size(); ++j)
                neutralAbove = neutralAbove || segments[j].family == SafetyFamily::neutral;
            rule.above = !neutralAbove;
        }
        // The rule takes the more severe of its two sides; on equal rank it keeps the lower one.
        rule.family = severityRank(upper.family) > severityRank(lower.family) ? upper.family : lower.family;
        shading.rules.append(rule);
    }
    return shading;
}

int limitLabelDecimals(double value)
{
    if (!std::isfinite(value))
        return 0;
    double scaled = value;
    // Tries 0, 1 and 2 decimals by shifting the value. 12.25 is tested as 12.25, 122.5 and 1225,
    // so it needs 2. The tolerance absorbs binary rounding, and a value that still has a remainder
    // gets 3.
    for (int d = 0; d <= 2; ++d) {
        if (std::abs(scaled - std::round(scaled)) <= 1e-6)
            return d;
        scaled *= 10.0;
    }
    return 3;
}

SafetyFamily recorderEndpointFamilyFor(const QList<RecorderSeries> &pens, const ds::FernloColors &colors,
                                       const KorvoGrafanaTheme &theme)
{
    const QList<RecorderSeries> candidates = shadingCandidates(pens);
    const RecorderSeries *primary = primaryRecorderPen(candidates);
    if (!primary)
        return SafetyFamily::neutral;
    const std::optional<RecorderPoint> last = primary->last();
    if (!last)
        return SafetyFamily::neutral;
    const FieldConfigDefaults &config = primary->config;

    // A mapping that matches but carries no colour does not decide; the thresholds below still get
    // their say.
    if (config.mappings && !config.mappings->isEmpty()) {
        const std::optional<MappingResult> mapped = getValueMappingResult(*config.mappings, QJsonValue(last->value));
        if (mapped && mapped->color)
            return familyOfName(colors, theme, *mapped->color);
    }

    if (!config.thresholds)
        return SafetyFamily::neutral;
    const QList<ThresholdStep> &steps = config.thresholds->steps;
    // Steps with no value or an infinite one set no limit, so a lone base step leaves the family
    // neutral whatever its colour.
    const bool anyFinite = std::any_of(steps.cbegin(), steps.cend(), [](const ThresholdStep &s) {
        return s.value && std::isfinite(*s.value);
    });
    if (!anyFinite)
        return SafetyFamily::neutral;

    double x = last->value;
    // In percentage mode the steps are percentages, so the value must be put on that scale before
    // the comparison.
    if (config.thresholds->mode == ThresholdsMode::percentage)
        x = percentOfRange(x, percentThresholdRange(primary->min, primary->max, primary->dataMin, primary->dataMax));
    return familyOfName(colors, theme, getActiveThreshold(steps, x).color);
}

} // namespace korvo

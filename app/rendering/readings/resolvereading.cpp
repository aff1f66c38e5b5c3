/*
 * Turns frames and panel settings into one judged reading. The value field gets defaults and
 * overrides, is reduced to one raw value, and passes through the display processor; mappings and
 * thresholds then decide the safety family. Direction and limit come from the sorted threshold
 * steps, and the scale from resolveBandDomain. The order matters: whether the state is mapped
 * settles if there is a domain, and the domain feeds the active segment, the percentage limit and
 * the pegging.
 */
#include "rendering/readings/resolvereading.h"

#include "design_system/color/rgbacolor.h"
#include "grafana_compat/display/displayprocessor.h"
#include "grafana_compat/formats/valueformats.h"
#include "grafana_compat/mappings/valuemappings.h"
#include "grafana_compat/overrides/fieldoverrides.h"
#include "grafana_compat/reducers/reducers.h"
#include "grafana_compat/thresholds/thresholds.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr double readingNan = std::numeric_limits<double>::quiet_NaN();
// Below every finite step, so comparing it with the thresholds selects the base step.
constexpr double readingMinusInf = -std::numeric_limits<double>::infinity();

// Family, direction, outer flag, active segment and limit text of a reading.
struct ReadingJudgement {
    SafetyFamily family = SafetyFamily::neutral;
    ReadingSide side;
    std::optional<int> activeSegment;
    std::optional<QString> limitText;
};

// The value compared with the thresholds: minus infinity without a number; in
// percentage mode its place in the field's range (0..100), 0 when that is NaN.
double readingThresholdInput(double value, bool percentage, const Field &field, const FieldConfigDefaults &config)
{
    if (std::isnan(value))
        return readingMinusInf;
    if (!percentage)
        return value;
    const bool number = field.type() == FieldType::number;
    // Fields that are not numeric are placed on 0 to 100, where the percentage equals the value
    // itself.
    const double lo = number ? config.min.value_or(0.0) : 0.0;
    const double hi = number ? config.max.value_or(100.0) : 100.0;
    // With min 50 and max 250, a value of 100 gives (100 - 50) / 200 * 100 = 25. Values outside
    // the range go below 0 or above 100 and are not clamped. Equal limits divide by zero: a value
    // on the limit gives NaN and becomes 0, any other gives an infinity.
    const double x = (value - lo) / (hi - lo) * 100.0;
    return std::isnan(x) ? 0.0 : x;
}

// The first step of `sorted` equal to `step`; -1 when none is.
qsizetype readingStepPosition(const QList<ThresholdStep> &sorted, const ThresholdStep &step)
{
    return sorted.indexOf(step);
}

} // namespace

QColor resolveName(const ds::FernloColors &colors, const KorvoGrafanaTheme &theme, const QString &name)
{
    // A name passes through the theme and then the colour parser, and a failure to parse ends in
    // the fallback colour, so callers receive a colour for any name.
    return ds::toQColor(parseDisplayColor(theme.getColorByName(name))).value_or(colors.textSecondary);
}

SafetyFamily familyOfName(const ds::FernloColors &colors, const KorvoGrafanaTheme &theme, const QString &name)
{
    return familyOf(colors, resolveName(colors, theme, name), name);
}

// Compares t with the outermost neutral steps. For neutral, warning, alarm and t = 2, the last
// neutral is 0, so the side is high, and the warning between them makes it outer; at t = 1 nothing
// lies between and outer is false.
ReadingSide directionOf(const QList<SafetyFamily> &families, qsizetype t)
{
    const qsizetype firstNeutral = families.indexOf(SafetyFamily::neutral);
    if (firstNeutral < 0)
        return {};
    const qsizetype lastNeutral = families.lastIndexOf(SafetyFamily::neutral);
    // Scans from `from` up to but not including `to`, clamped to the list, so an empty or reversed
    // range yields false.
    const auto anyNonNeutral = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = std::max<qsizetype>(from, 0); i < std::min(to, families.size()); ++i) {
            if (families[i] != SafetyFamily::neutral)
                return true;
        }
        return false;
    };
    if (lastNeutral < t)
        return {ReadingDirection::high, anyNonNeutral(lastNeutral + 1, t)};
    // The mirrored case: alarm, warning, neutral with t = 0 is low, and outer because of the
    // warning at 1.
    if (t < firstNeutral)
        return {ReadingDirection::low, anyNonNeutral(t + 1, firstNeutral)};
    // A step that is neutral itself or lies between two neutral ones has no side.
    return {};
}

namespace detail {

std::optional<double> limitFor(const QList<ThresholdStep> &sorted, qsizetype t, ReadingDirection direction,
                               const std::optional<BandDomain> &domain, bool percentage)
{
    std::optional<double> v;
    switch (direction) {
    case ReadingDirection::high:
        // A step's value is its lower edge, the one crossed on the way up. On the way down the
        // edge crossed is the lower edge of the next step, hence t + 1 in the low case.
        if (t >= 0 && t < sorted.size())
            v = sorted[t].value;
        break;
    case ReadingDirection::low:
        if (t + 1 >= 0 && t + 1 < sorted.size())
            v = sorted[t + 1].value;
        break;
    case ReadingDirection::none:
        break;
    }
    // The base step may have no value or minus infinity, and neither can be shown as a limit.
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    if (percentage) {
        if (!domain)
            return std::nullopt;
        // Brings a percentage back to the value's own scale: 80 on a domain from 50 to 250 gives
        // 50 + 0.8 * 200 = 210.
        return domain->min + *v / 100.0 * (domain->max - domain->min);
    }
    return v;
}

} // namespace detail

ReadingState resolveReading(const ds::FernloColors &colors, const QList<DataFrame> &frames, bool isStale,
                            const Panel &panel, const KorvoGrafanaTheme &theme)
{
    // Both callbacks hold colours and theme by reference and so must not outlive this call.
    const FamilyOfName familyOfNameFn = [&](const QString &name) { return familyOfName(colors, theme, name); };
    const ResolveName resolveNameFn = [&](const QString &name) { return resolveName(colors, theme, name); };

    std::optional<FieldConfigDefaults> defaults;
    QList<FieldOverride> overrides;
    if (panel.fieldConfig) {
        defaults = panel.fieldConfig->defaults;
        overrides = panel.fieldConfig->overrides;
    }

    ReadingState state;
    state.label = panel.title;
    state.isStale = isStale;

    const std::optional<Field> field = valueField(frames);
    if (!field) {
        // Nothing to show, but the panel's scale still stands.
        const FieldConfigDefaults config = defaults.value_or(FieldConfigDefaults{});
        const ThresholdsMode mode = config.thresholds ? config.thresholds->mode : ThresholdsMode::absolute;
        const QList<ThresholdStep> steps = config.thresholds ? config.thresholds->steps : QList<ThresholdStep>{};
        state.domain = resolveBandDomain(familyOfNameFn, config.max, config.min, mode, resolveNameFn, steps, config.unit);
        if (state.domain)
            state.segments = state.domain->segments;
        state.text = config.noValue.value_or(QString());
        state.displayText = state.text;
        state.value = readingNan;
        state.noData = true;
        return state;
    }

    // Defaults come first so that the overrides act on the completed field. Nothing is caught
    // here, so a refused override ends the whole resolution.
    const Field f = applyFieldOverrides({withDefaults(*field, defaults)}, overrides).first();
    const FieldConfigDefaults config = f.config().value_or(FieldConfigDefaults{});

    const std::optional<QJsonValue> reduced = reduceFieldValue(panelReducers(panel).first(), f);
    // A reduction without a result becomes JSON null, so the mappings still get a value to match
    // and can give the empty case a text.
    const QJsonValue raw = reduced.value_or(QJsonValue(QJsonValue::Null));

    const DisplayProcessor processor = getDisplayProcessor(f, theme);
    const DisplayValue display = processor(raw);
    state.text = formattedValueToString(display);
    state.displayText = display.text;
    state.prefix = display.prefix;
    state.suffix = display.suffix;
    state.value = display.numeric;

    std::optional<MappingResult> mapping;
    if (config.mappings && !config.mappings->isEmpty())
        mapping = getValueMappingResult(*config.mappings, raw);
    // A text result counts as mapped even when no mapping matches it.
    state.mapped = raw.isString() || mapping.has_value();
    if (state.mapped)
        state.mappedText = display.text;
    // Missing numbers mean no data only for unmapped readings; a state text is a valid reading
    // without one.
    state.noData = !state.mapped && std::isnan(state.value);

    const QList<ThresholdStep> steps = config.thresholds ? config.thresholds->steps : QList<ThresholdStep>{};
    const ThresholdsMode mode = config.thresholds ? config.thresholds->mode : ThresholdsMode::absolute;
    const QList<ThresholdStep> sorted = sortedThresholdSteps(steps);
    qsizetype finiteSteps = 0;
    // Counts the steps that really divide the scale. A lone base step at minus infinity leaves the
    // count at 0 and goes to the last branch of the judgement.
    for (const ThresholdStep &step : sorted) {
        if (step.value && std::isfinite(*step.value))
            ++finiteSteps;
    }

    // A mapped state gets no domain, and therefore no segments, no active segment and no pegging.
    if (!state.mapped) {
        state.domain = resolveBandDomain(familyOfNameFn, config.max, config.min, mode, resolveNameFn, steps, config.unit);
        if (state.domain)
            state.segments = state.domain->segments;
    }

    ReadingJudgement judgement;
    // A mapping without a colour does not stop here; it goes on to be judged by the thresholds
    // like other readings.
    if (state.mapped && mapping && mapping->color) {
        judgement.family = familyOfNameFn(*mapping->color);
    } else if (state.noData) {
        // Neutral, no side, no limit.
    } else if (finiteSteps > 0) {
        const QString colorMode = config.color ? config.color->mode : u"thresholds"_s;
        const bool percentage = mode == ThresholdsMode::percentage;
        const double x = readingThresholdInput(state.value, percentage, f, config);
        const ThresholdStep &active = getActiveThreshold(steps, x);
        // A position in the sorted list, because segments and families are indexed that way; -1
        // skips the direction and limit below.
        const qsizetype t = readingStepPosition(sorted, active);

        if (colorMode == u"fixed"_s) {
            // The mode can be "fixed" only when config.color is set, so it is not tested again.
            const QString fixed = config.color->fixedColor.value_or(u"#808080"_s);
            judgement.family = familyOfNameFn(fixed);
        } else if (colorMode == u"continuous-GrYlRd"_s) {
            // A gradient colour belongs to no step and has no name, so the family is judged from
            // the displayed colour alone.
            const QColor color =
                ds::toQColor(parseDisplayColor(display.color.value_or(QString()))).value_or(colors.textSecondary);
            judgement.family = familyOf(colors, color);
        } else {
            judgement.family = familyOfNameFn(active.color);
        }

        for (qsizetype i = 0; i < state.segments.size(); ++i) {
            // Segments refer to steps by stepIndex, so the match is made on that and not on the
            // segment's own position in the list.
            if (state.segments[i].stepIndex == t) {
                judgement.activeSegment = static_cast<int>(i);
                break;
            }
        }

        // Neutral readings crossed nothing. For the others the side comes from the colours of the
        // steps, even when a fixed or gradient colour set the family.
        if (judgement.family != SafetyFamily::neutral && t >= 0) {
            QList<SafetyFamily> families;
            families.reserve(sorted.size());
            for (const ThresholdStep &step : sorted)
                families.append(familyOfNameFn(step.color));
            judgement.side = directionOf(families, t);
            const std::optional<double> limit =
                detail::limitFor(sorted, t, judgement.side.direction, state.domain, percentage);
            // The limit runs through the same processor as the value, so both appear in the same
            // unit and decimals.
            if (limit)
                judgement.limitText = formattedValueToString(processor(QJsonValue(*limit)));
        }
    } else if (state.domain && !state.domain->segments.isEmpty()) {
        // Without finite steps nothing splits the scale, so the reading is placed in the first
        // segment.
        judgement.activeSegment = 0;
    }

    state.family = judgement.family;
    state.direction = judgement.side.direction;
    state.outer = judgement.side.outer;
    state.activeSegment = judgement.activeSegment;
    state.limitText = judgement.limitText;
    // A value exactly on either end of the domain is not pegged.
    state.pegged = state.domain && !std::isnan(state.value)
        && (state.value < state.domain->min || state.value > state.domain->max);
    return state;
}

} // namespace korvo

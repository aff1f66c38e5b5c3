/*
 * Turns a panel's data frames into one graded, formatted reading. resolvePanelReading uses the
 * first field that is not time, resolveWorstPanelReading the worst bar of a bar gauge; the value
 * itself is worked out in readingOfField, which merges the settings and derives text, colour,
 * samples and health from them. The reading carries its own formatters and percentage range, so
 * the boundary and comparison functions can work on it later without frames or theme. The
 * remaining functions parse panel colours and rank or count health levels.
 */
#include "dashboard_state/overview/panelreading.h"

#include "grafana_compat/display/displayprocessor.h"
#include "grafana_compat/formats/valueformats.h"
#include "grafana_compat/reducers/reducers.h"
#include "rendering/panels/bargauge/bargaugepanel.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvo {

using namespace Qt::StringLiterals;

namespace {

constexpr double readingNaN = std::numeric_limits<double>::quiet_NaN();

// NaN counts as equal to NaN here; with plain comparison a reading holding one would differ from
// its own copy and look changed on every rebuild.
bool sameNumber(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The field's own settings where it has them, the panel defaults elsewhere.
FieldConfigDefaults mergedConfig(const FieldConfigDefaults &defaults, const std::optional<FieldConfigDefaults> &own)
{
    if (!own)
        return defaults;
    // A setting is taken whole: a field with its own thresholds gets none of the default steps,
    // and custom maps are not merged key by key. The merged config starts empty, so a setting not
    // copied here is lost to the reading.
    FieldConfigDefaults merged;
    merged.unit = own->unit ? own->unit : defaults.unit;
    merged.decimals = own->decimals ? own->decimals : defaults.decimals;
    merged.min = own->min ? own->min : defaults.min;
    merged.max = own->max ? own->max : defaults.max;
    merged.thresholds = own->thresholds ? own->thresholds : defaults.thresholds;
    merged.mappings = own->mappings ? own->mappings : defaults.mappings;
    merged.color = own->color ? own->color : defaults.color;
    merged.noValue = own->noValue ? own->noValue : defaults.noValue;
    merged.displayName = own->displayName ? own->displayName : defaults.displayName;
    merged.custom = own->custom ? own->custom : defaults.custom;
    return merged;
}

const Field *valueFieldOf(const QList<DataFrame> &frames)
{
    for (const DataFrame &frame : frames) {
        for (const Field &field : frame.fields()) {
            // A text field qualifies too; later fields are not looked at.
            if (field.type() != FieldType::time)
                return &field;
        }
    }
    return nullptr;
}

QList<double> numericSamples(const FieldValues &values)
{
    QList<double> samples;
    for (qsizetype row = 0; row < values.size(); ++row) {
        // Rows without a number are dropped, so a position in the samples is not necessarily a row
        // number.
        if (values.kind(row) == CellKind::number)
            samples.append(values.number(row));
    }
    return samples;
}

// The active step's own value, or the value of the step right above an
// active base step, over the steps sorted by value.
std::optional<BreachInfo> boundaryOver(QList<ThresholdStep> steps, double value)
{
    if (steps.isEmpty())
        return std::nullopt;
    std::stable_sort(steps.begin(), steps.end(), thresholdStepLess);
    // With steps base, 70 and 90, the value 95 gives 90 with above true, and the value 50 lands on
    // the base and gives 70 with above false.
    const ThresholdStep &active = getActiveThreshold(std::as_const(steps), value);
    if (active.value)
        return BreachInfo{*active.value, true};
    // The active step's own place: a base step written twice is still
    // followed by the step above it.
    const qsizetype at = &active - steps.constData();
    // The bounds check also covers a lone base step, which has nothing above it and so yields no
    // boundary.
    if (at >= 0 && at + 1 < steps.size() && steps.at(at + 1).value)
        return BreachInfo{*steps.at(at + 1).value, false};
    return std::nullopt;
}

} // namespace

QList<ThresholdStep> PanelReading::absoluteSteps() const
{
    if (!thresholds)
        return {};
    // Works on a copy, so the reading's thresholds stay in percent. The base step has no value and
    // passes through unchanged.
    QList<ThresholdStep> steps = thresholds->steps;
    if (thresholds->mode == ThresholdsMode::percentage) {
        for (ThresholdStep &step : steps) {
            if (step.value)
                step.value = percentStepValue(*step.value, range);
        }
    }
    return steps;
}

QString PanelReading::comparedLimitText(double limit) const
{
    return comparedTo(*this, limit).first;
}

QString PanelReading::comparedValueText(std::optional<double> limit) const
{
    return limit ? comparedTo(*this, *limit).second : text;
}

bool operator==(const PanelReading &a, const PanelReading &b)
{
    // The two formatters are left out because std::function has no equality. Samples go through
    // sameNumber so that NaN entries match.
    return sameNumber(a.value, b.value) && a.text == b.text && a.color == b.color && a.health == b.health
           && a.thresholds == b.thresholds && a.config == b.config && a.range == b.range
           && std::equal(a.samples.cbegin(), a.samples.cend(), b.samples.cbegin(), b.samples.cend(), sameNumber);
}

namespace {

// Where a reading's percentage steps stand: the field's min and max, else the
// lowest and highest of its samples. A range of no width (one row, a flat
// series) or none at all places them as the display processor does, on the
// min or 0 and the max or 100, so that the grade and the colour agree.
PercentThresholdRange readingRange(const FieldConfigDefaults &config, const QList<double> &samples)
{
    std::optional<double> low;
    std::optional<double> high;
    for (const double sample : samples) {
        // NaN and infinite samples are skipped, since one of them would leave the range without a
        // usable width.
        if (!std::isfinite(sample))
            continue;
        low = low ? std::min(*low, sample) : sample;
        high = high ? std::max(*high, sample) : sample;
    }
    const PercentThresholdRange range = percentThresholdRange(config.min, config.max, low, high);
    const double width = range.upper - range.lower;
    // A flat series of 50 without min or max has width 0 and is placed on 0 to 100; with a min of
    // 10 it is placed on 10 to 100.
    if (std::isfinite(width) && width > 0)
        return range;
    return PercentThresholdRange{config.min.value_or(0.0), config.max.value_or(100.0)};
}

std::optional<PanelReading> readingOfField(const Field &found, const Panel &panel, const KorvoGrafanaTheme &theme)
{
    // The panel must have a field config; resolvePanelReading and the bar loop of
    // resolveWorstPanelReading run only after checking that.
    const FieldConfigDefaults config = mergedConfig(panel.fieldConfig->defaults, found.config());
    // The field is rebuilt with the merged config so that the reducer, the display processor and
    // both formatters work from the same settings.
    const Field field = found.copyWith(std::nullopt, std::nullopt, std::nullopt, config);

    const QJsonValue current = reduceFieldValue(ReducerID::lastNotNull, field).value_or(QJsonValue(QJsonValue::Null));
    // A field with no current value still gives a reading when the panel has a text to show for
    // that case.
    if (current.isNull() && (!config.noValue || config.noValue->isEmpty()))
        return std::nullopt;

    const DisplayProcessor display = getDisplayProcessor(field, theme);
    const DisplayValue shown = display(current);

    PanelReading reading;
    // For a value that is not a number, such as text, the number comes from the display processor.
    reading.value = current.isDouble() ? current.toDouble() : shown.numeric;
    reading.text = formattedValueToString(shown);
    reading.color = shown.color.value_or(QString());
    reading.thresholds = config.thresholds;
    reading.samples = numericSamples(field.values());
    reading.config = config;
    reading.range = readingRange(config, reading.samples);
    // NaN is handed on as no value, since it cannot be compared with a threshold.
    const std::optional<double> graded = std::isnan(reading.value) ? std::nullopt : std::optional(reading.value);
    reading.health = readingHealth(config.thresholds, graded, reading.range);

    // Both formatters capture by value, so they stay usable after the frames and theme passed in
    // are gone.
    reading.format = [display](double value) { return formattedValueToString(display(QJsonValue(value))); };
    reading.formatWith = [field, theme](double value, int decimals) {
        // Changes only the decimals of a config copy. Each call builds a new display processor,
        // which makes this the dearer of the two formatters; comparedTo turns to it only when the
        // ordinary texts coincide.
        FieldConfigDefaults withDecimals = *field.config();
        withDecimals.decimals = decimals;
        const Field copy = field.copyWith(std::nullopt, std::nullopt, std::nullopt, withDecimals);
        return formattedValueToString(getDisplayProcessor(copy, theme)(QJsonValue(value)));
    };
    return reading;
}

} // namespace

std::optional<PanelReading> resolvePanelReading(const QList<DataFrame> &frames, const Panel &panel,
                                                const KorvoGrafanaTheme &theme)
{
    if (!panel.fieldConfig)
        return std::nullopt;
    const Field *found = valueFieldOf(frames);
    if (!found)
        return std::nullopt;
    return readingOfField(*found, panel, theme);
}

std::optional<PanelReading> resolveWorstPanelReading(const QList<DataFrame> &frames, const Panel &panel,
                                                     const KorvoGrafanaTheme &theme)
{
    if (!panel.fieldConfig || panel.type != u"bargauge"_s)
        return resolvePanelReading(frames, panel, theme);
    // A bank draws one bar per row (as its tile and the dashboard's summary
    // read them); the panel reads as its worst bar, the first of equals.
    std::optional<PanelReading> worst;
    QList<Field> seen;
    for (const auto &bar : BargaugePanel::instrumentBars(panel, frames)) {
        // A bar with a field equal to one already graded could not change the result, so the work
        // is skipped.
        if (seen.contains(bar.second))
            continue;
        seen.append(bar.second);
        std::optional<PanelReading> row = readingOfField(bar.second, panel, theme);
        // The strict comparison keeps the first of equals: bars ranked 1, 3, 2, 3 give the second.
        // A first reading is taken even at unknown, so the panel has something to show.
        if (row && (!worst || healthRank(row->health) > healthRank(worst->health)))
            worst = std::move(row);
    }
    // When no bar gives a reading, the panel falls back to its first field that is not time.
    return worst ? worst : resolvePanelReading(frames, panel, theme);
}

std::optional<BreachInfo> activeBoundary(const PanelReading &reading)
{
    if (std::isnan(reading.value))
        return std::nullopt;
    return boundaryOver(reading.absoluteSteps(), reading.value);
}

std::optional<BreachInfo> breachInfoFor(const PanelReading &reading)
{
    if (reading.health != HealthLevel::alarm)
        return std::nullopt;
    return activeBoundary(reading);
}

std::optional<BreachInfo> boundaryInfoFor(const PanelReading &reading)
{
    if (reading.health != HealthLevel::alarm && reading.health != HealthLevel::warning)
        return std::nullopt;
    // The boundary may lie above the value: if the base step is itself the alarm band and the next
    // step is 10, a reading of 4 gives 10 with above false.
    return activeBoundary(reading);
}

std::optional<qsizetype> breachIndexFor(const QList<double> &samples, const BreachInfo &info)
{
    for (qsizetype i = 0; i < samples.size(); ++i) {
        const double s = samples.at(i);
        // A sample equal to the limit counts as above it, never as below. Limit 90 above over 70,
        // 90, 95 gives 1; limit 10 below over 12, 10, 8 gives 2. A NaN sample matches neither way.
        if (info.above ? s >= info.value : s < info.value)
            return i;
    }
    return std::nullopt;
}

// Returns the limit's text first and the value's second. If both would read the same although the
// numbers differ, it adds decimals until they part: 90.04 against 90, both shown as 90.0, become
// 90.04 and 90.00.
std::pair<QString, QString> comparedTo(const PanelReading &reading, double limit)
{
    const auto formatted = [&](double value) {
        return reading.format ? reading.format(value) : QString::number(value);
    };
    const QString limitText = formatted(limit);
    if (limitText != reading.text)
        return {limitText, reading.text};
    // More decimals cannot separate equal numbers, nor help with a NaN value or an infinite limit,
    // so the texts stay as they are.
    if (std::isnan(reading.value) || !std::isfinite(limit) || reading.value == limit || !reading.formatWith)
        return {limitText, reading.text};
    const int shown = decimalsShown(limitText);
    // Stops after six extra decimals; numbers closer than that keep their identical texts.
    for (int n = shown + 1; n <= shown + 6; ++n) {
        const QString value = reading.formatWith(reading.value, n);
        const QString bound = reading.formatWith(limit, n);
        if (value != bound)
            return {bound, value};
    }
    return {limitText, reading.text};
}

ds::BreachDirection breachDirection(const PanelReading &reading, const std::optional<BreachInfo> &info)
{
    if (!info)
        return ds::BreachDirection::above;
    // Tested before the side, so a value of 90 on a boundary of 90 reads as at, not above.
    if (reading.value == info->value)
        return ds::BreachDirection::at;
    return info->above ? ds::BreachDirection::above : ds::BreachDirection::below;
}

int decimalsShown(const QString &text)
{
    // Only the first number in the text counts: "90.25 kW" gives 2, and "90" gives 0 because the
    // group for decimals stays empty.
    static const QRegularExpression number(u"\\d+(?:\\.(\\d+))?"_s);
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0;
    return static_cast<int>(match.capturedLength(1));
}

QColor parsePanelColor(const std::optional<QString> &text, const QColor &fallback)
{
    if (!text)
        return fallback;
    // Reads hex colours and the rgb( ) and rgba( ) forms; other text, colour names included, gives
    // the fallback.
    const QString t = text->trimmed();
    if (t.isEmpty())
        return fallback;
    if (t.startsWith(u'#')) {
        QString digits = t.mid(1);
        // Three digits are doubled one by one, then six get an opaque alpha in front: f80 becomes
        // ff8800, then FFff8800. Eight digits are taken as alpha, red, green, blue.
        if (digits.size() == 3) {
            QString wide;
            for (const QChar c : std::as_const(digits))
                wide += QString(2, c);
            digits = wide;
        }
        if (digits.size() == 6)
            digits.prepend(u"FF"_s);
        bool ok = false;
        const qulonglong v = digits.toULongLong(&ok, 16);
        // Number parsing accepts a leading sign, which has no place in a colour, so it is refused
        // separately.
        if (!ok || digits.startsWith(u'-') || digits.startsWith(u'+'))
            return fallback;
        const auto argb = static_cast<quint32>(v & 0xFFFFFFFFu);
        return QColor::fromRgba(argb);
    }
    if (t.startsWith(u"rgb"_s)) {
        const qsizetype open = t.indexOf(u'(');
        const qsizetype close = t.indexOf(u')');
        if (open < 0 || close < 0 || close < open)
            return fallback;
        const QStringList parts = t.mid(open + 1, close - open - 1).split(u',');
        if (parts.size() <= 2)
            return fallback;
        int channels[3] = {};
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            const qlonglong c = parts.at(i).trimmed().toLongLong(&ok);
            if (!ok)
                return fallback;
            // Takes the low eight bits, so the channel stays within 0 to 255: 300 becomes 44.
            channels[i] = static_cast<int>(c & 0xFF);
        }
        double alpha = 1.0;
        if (parts.size() > 3) {
            bool ok = false;
            const double a = parts.at(3).trimmed().toDouble(&ok);
            // An unreadable alpha means opaque, whereas an unreadable channel gives up the colour.
            // NaN is tested apart because clamp would let it through.
            alpha = ok && !std::isnan(a) ? std::clamp(a, 0.0, 1.0) : 1.0;
        }
        QColor color(channels[0], channels[1], channels[2]);
        color.setAlphaF(static_cast<float>(alpha));
        return color;
    }
    return fallback;
}

PlantHealth computePlantHealth(const QList<HealthLevel> &levels)
{
    PlantHealth health;
    for (const HealthLevel level : levels) {
        if (level == HealthLevel::healthy)
            ++health.healthy;
    }
    return health;
}

int healthRank(HealthLevel level)
{
    // Unknown ranks below healthy, so a known level wins over it wherever the worst is sought.
    switch (level) {
    case HealthLevel::alarm:
        return 3;
    case HealthLevel::warning:
        return 2;
    case HealthLevel::healthy:
        return 1;
    case HealthLevel::unknown:
        break;
    }
    return 0;
}

} // namespace korvo

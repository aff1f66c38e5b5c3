/*
 * Turns the time and number columns of data frames into recorder pens and works out their colours.
 * fromPanel() merges the panel's defaults and overrides into the number fields; mappingPen() then
 * reads the samples, takes their extremes and derives the thresholds, the last-value text and the
 * pill colour, in that order. Fields whose name ends in " min" or " max" feed the band of the pen
 * they belong to and do not become pens. A setpoint series is tied to another pen only after all
 * frames are mapped, since the two may sit in different frames. The colour functions keep no state
 * and can be called on their own.
 */
#include "rendering/recorder/recordermapping.h"

#include "grafana_compat/display/displayprocessor.h"
#include "grafana_compat/formats/valueformats.h"
#include "grafana_compat/overrides/fieldoverrides.h"
#include "grafana_compat/thresholds/thresholds.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr double mappingInf = std::numeric_limits<double>::infinity();
// 2^63: doubles at or beyond it do not fit an int64.
constexpr double mappingInt64Bound = 9223372036854775808.0;

// Reads the number cells of a column straight from its arrays.
class MappingColumn {
public:
    // Holds spans, not copies, so the arrays behind the FieldValues must outlive the column.
    explicit MappingColumn(const FieldValues &values)
        : m_kinds(values.kinds()), m_numbers(values.numbers()), m_times(values.times()),
          m_time(values.isTimeColumn())
    {
    }

    [[nodiscard]] std::size_t size() const { return m_kinds.size(); }

    // The number at row r; NaN for another cell or a row past the end.
    [[nodiscard]] double at(std::size_t r) const
    {
        // The bounds test lets a band column be shorter than its pen's column: the rows it lacks
        // read as no value.
        if (r >= m_kinds.size() || m_kinds[r] != CellKind::number)
            return RecorderPoint::none;
        if (!m_time)
            return m_numbers[r];
        // A time column may carry no doubles at all, or NaN in a row; the integer time then stands
        // in. A double that is there wins.
        if (m_numbers.empty() || std::isnan(m_numbers[r]))
            return static_cast<double>(m_times[r]);
        return m_numbers[r];
    }

private:
    std::span<const CellKind> m_kinds;
    std::span<const double> m_numbers;
    std::span<const std::int64_t> m_times;
    bool m_time;
};

double mappingFinite(double v) { return std::isfinite(v) ? v : RecorderPoint::none; }

// The formatter is captured by copy, so the returned function stays usable after this call ends.
// The decimals come from its caller, not from the field's config.
RecorderValueFormat mappingValueFormat(const std::optional<QString> &unit)
{
    ValueFormatter formatter = getValueFormat(unit);
    return [formatter](double value, int decimals) {
        FormatOptions options;
        options.decimals = decimals;
        const FormattedValue f = formatter(value, options);
        return f.prefix.value_or(QString()) + f.text + f.suffix.value_or(QString());
    };
}

QString mappingJoined(const DisplayValue &value)
{
    return value.prefix.value_or(QString()) + value.text + value.suffix.value_or(QString());
}

const Field *mappingRibbon(const QHash<QString, const Field *> &byName, const QString &name)
{
    return byName.value(name, nullptr);
}

// One pen from a merged number field of a frame.
RecorderSeries mappingPen(const Field &field, const Field &timeField, const QHash<QString, const Field *> &byName,
                          const KorvoGrafanaTheme &theme, const QColor &color, const QColor &defaultColor)
{
    // The config is expected to be merged with defaults and overrides already; a field without one
    // gets the plain defaults.
    const FieldConfigDefaults config = field.config().value_or(FieldConfigDefaults{});
    const QJsonObject custom = config.custom.value_or(QJsonObject{});

    RecorderSeries pen;
    pen.rightAxis = custom.value("axisPlacement"_L1).toString() == "right"_L1;

    // The band is found by exact name: a field "temp" takes its lows from "temp min" and its highs
    // from "temp max" of the same frame. Either may be missing on its own.
    const Field *lowField = mappingRibbon(byName, field.name() + " min"_L1);
    const Field *highField = mappingRibbon(byName, field.name() + " max"_L1);
    const MappingColumn times(timeField.values());
    const MappingColumn values(field.values());
    const std::optional<MappingColumn> lows = lowField ? std::optional<MappingColumn>(lowField->values()) : std::nullopt;
    const std::optional<MappingColumn> highs =
        highField ? std::optional<MappingColumn>(highField->values()) : std::nullopt;

    // Rows past the end of the shorter column have no partner and are dropped.
    const std::size_t rows = std::min(times.size(), values.size());
    std::vector<RecorderPoint> points;
    points.reserve(rows);
    double lo = mappingInf;
    double hi = -mappingInf;
    for (std::size_t r = 0; r < rows; ++r) {
        // The test below is written negated on purpose: a comparison with NaN is false, so asking
        // for a time at or beyond the bound would let NaN through to the integer cast.
        const double t = times.at(r);
        // Not a number, or no instant an int64 holds: no sample.
        if (!(std::abs(t) < mappingInt64Bound))
            continue;
        RecorderPoint p;
        // The cast cuts a fraction towards zero: 1500.9 becomes 1500.
        p.timeMs = static_cast<std::int64_t>(t);
        // A missing or infinite value becomes none, but the point is still stored. It marks a gap,
        // at which the navigator breaks its line.
        p.value = mappingFinite(values.at(r));
        if (lows)
            p.low = mappingFinite(lows->at(r));
        if (highs)
            p.high = mappingFinite(highs->at(r));
        // The extremes cover the band as well as the line: a value of 5 with low 2 and high 9
        // gives 2 and 9.
        if (p.hasValue()) {
            lo = std::min(lo, p.value);
            hi = std::max(hi, p.value);
        }
        if (p.hasLow())
            lo = std::min(lo, p.low);
        if (p.hasHigh())
            hi = std::max(hi, p.high);
        points.push_back(p);
    }
    // With nothing to measure, the bounds are still infinite and the extremes stay unset. Each is
    // tested by itself, because the samples may hold lows and nothing else.
    if (std::isfinite(lo))
        pen.dataMin = lo;
    if (std::isfinite(hi))
        pen.dataMax = hi;
    pen.points = RecorderPoints(std::move(points));

    // Percentage steps are placed within this range, which draws on the data extremes, so the
    // sample loop has to be finished first.
    const PercentThresholdRange range = percentThresholdRange(config.min, config.max, pen.dataMin, pen.dataMax);
    if (config.thresholds) {
        const bool percentage = config.thresholds->mode == ThresholdsMode::percentage;
        for (const ThresholdStep &step : config.thresholds->steps) {
            RecorderThreshold threshold;
            // A step without a value stays without one in percentage mode too; recorderPillColor()
            // sorts it to the front.
            threshold.value = step.value;
            if (percentage && step.value)
                threshold.value = percentStepValue(*step.value, range);
            threshold.color = parseRecorderColor(theme.getColorByName(step.color), defaultColor);
            pen.thresholds.append(threshold);
        }
    }

    const DisplayProcessor display = getDisplayProcessor(field, theme);
    // last() needs the points and the pill colour needs the thresholds, so both must be filled in
    // by now.
    if (const std::optional<RecorderPoint> last = pen.last()) {
        pen.lastText = mappingJoined(display(QJsonValue(last->value)));
        pen.lastColor = recorderPillColor(pen.thresholds, defaultColor, last->value);
    } else {
        pen.lastText = u"—"_s;
        pen.lastColor = defaultColor;
    }
    pen.unit = config.unit;

    const QJsonValue shortName = custom.value("seriesShort"_L1);
    // A seriesShort that is not text is ignored.
    if (shortName.isString())
        pen.seriesShort = shortName.toString();
    else
        pen.seriesShort = config.displayName.value_or(field.name());
    pen.label = config.displayName.value_or(field.name());
    pen.color = color;

    // One key has two meanings: a number is the fixed setpoint of this pen, while true marks the
    // pen itself as a setpoint series, which mappingAttachSetpoint() looks for.
    const QJsonValue setpoint = custom.value("setpoint"_L1);
    if (setpoint.isDouble())
        pen.setpoint = setpoint.toDouble();
    pen.isSetpoint = setpoint.isBool() && setpoint.toBool();
    const QJsonValue deadband = custom.value("deadband"_L1);
    if (deadband.isDouble())
        pen.deadband = deadband.toDouble();

    pen.decimals = config.decimals;
    pen.min = config.min;
    pen.max = config.max;
    pen.format = mappingValueFormat(config.unit);
    pen.config = config;
    pen.visible = true;
    return pen;
}

QString mappingUnitSuffix(const Field &field, const KorvoGrafanaTheme &theme)
{
    // Zero is run through the display just to see which suffix it gets.
    return getDisplayProcessor(field, theme)(QJsonValue(0.0)).suffix.value_or(QString());
}

// Attaches the first setpoint series to the pen whose last value is nearest.
void mappingAttachSetpoint(QList<RecorderSeries> &pens)
{
    const auto setpointPen =
        std::find_if(pens.cbegin(), pens.cend(), [](const RecorderSeries &p) { return p.isSetpoint && !p.points.empty(); });
    if (setpointPen == pens.cend())
        return;
    const std::optional<RecorderPoint> target = setpointPen->last();
    // Taken before the loop: indexing the non-const list can detach it, after which the iterator
    // must not be used.
    const RecorderPoints samples = setpointPen->points;
    qsizetype best = -1;
    double bestDistance = mappingInf;
    for (qsizetype i = 0; i < pens.size(); ++i) {
        if (pens[i].isSetpoint)
            continue;
        const std::optional<RecorderPoint> last = pens[i].last();
        // A pen without a last value counts as infinitely far away. It can still be taken as the
        // first candidate, and then loses to a later pen at a finite distance. On a tie the
        // earlier pen stays: with a target of 50 and pens at 47, 53 and 60, the one at 47 is
        // chosen.
        const double distance = last && target ? std::abs(last->value - target->value) : mappingInf;
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    if (best >= 0)
        pens[best] = pens[best].withSetpointSamples(samples);
}

} // namespace

RecorderMapping RecorderMapping::fromPanel(const Panel &panel, const QList<DataFrame> &frames,
                                           const KorvoGrafanaTheme &theme, const QList<QColor> &ramp,
                                           const QColor &defaultColor)
{
    // An empty ramp is replaced by the whole dark ramp, which also keeps the modulo by its size
    // below from dividing by zero.
    const QList<QColor> colors = ramp.isEmpty() ? recorderPenRamp(ds::FernloPalette::dark()) : ramp;
    // Overrides that do not read are left out, as every renderer does.
    const Panel readable = withReadableOverrides(panel);
    const std::optional<FieldConfigDefaults> defaults =
        readable.fieldConfig ? std::optional(readable.fieldConfig->defaults) : std::nullopt;
    const QList<FieldOverride> overrides = readable.fieldConfig ? readable.fieldConfig->overrides : QList<FieldOverride>{};

    RecorderMapping mapping;
    qsizetype counter = 0;
    for (const DataFrame &frame : frames) {
        const QList<Field> &fields = frame.fields();
        // The first time column serves all pens of the frame; a frame without one gives no pens.
        const auto timeField =
            std::find_if(fields.cbegin(), fields.cend(), [](const Field &f) { return f.type() == FieldType::time; });
        if (timeField == fields.cend())
            continue;

        // Merging works on copies, so the frame's own fields keep their config.
        QList<Field> numbers;
        for (const Field &f : fields) {
            if (f.type() == FieldType::number)
                numbers.append(withDefaults(f, defaults));
        }
        // Overrides come after the defaults, so that they have the last word on a field.
        numbers = applyFieldOverrides(numbers, overrides);

        // Points into the frame's own fields, so these must stay in place while the table is used.
        // They are the unmerged ones, which is enough because a band is read for its cells alone.
        // Of two fields with the same name the later one wins.
        QHash<QString, const Field *> byName;
        for (const Field &f : fields)
            byName.insert(f.name(), &f);

        for (const Field &field : numbers) {
            // A band field is skipped even when no field carries its base name, and it uses up no
            // ramp colour.
            if (field.name().endsWith(" min"_L1) || field.name().endsWith(" max"_L1))
                continue;
            RecorderSeries pen = mappingPen(field, *timeField, byName, theme,
                                            colors[counter % colors.size()], defaultColor);
            // Counts across frames, so the colours carry on from one frame to the next; with a
            // ramp of four, the fifth pen takes the first colour again.
            ++counter;
            const QString suffix = mappingUnitSuffix(field, theme);
            // The first pen on a side with a suffix that is not empty names the unit of that axis;
            // later pens with another unit do not change it.
            QString &axisUnit = pen.rightAxis ? mapping.rightUnit : mapping.leftUnit;
            if (axisUnit.isEmpty())
                axisUnit = suffix;
            mapping.series.append(std::move(pen));
        }
    }
    mappingAttachSetpoint(mapping.series);
    return mapping;
}

QList<QColor> recorderPenRamp(const ds::FernloPalette &palette)
{
    // A palette equal to neither high contrast nor light falls through to the last set, whose
    // first colour follows the palette given while the other three are fixed.
    if (palette == ds::FernloPalette::highContrast())
        return {QColor::fromRgba(0xFF0A1E26), QColor::fromRgba(0xFF0A6E63), QColor::fromRgba(0xFF3A4C58),
                QColor::fromRgba(0xFF4B2FA8)};
    if (palette == ds::FernloPalette::light())
        return {QColor::fromRgba(0xFF0E7490), QColor::fromRgba(0xFF0E8A7E), QColor::fromRgba(0xFF4E6472),
                QColor::fromRgba(0xFF6B54C9)};
    return {QColor::fromRgba(palette.lumo.argb()), QColor::fromRgba(0xFF3FB6A8), QColor::fromRgba(0xFF7C93A6),
            QColor::fromRgba(0xFF9B8CFF)};
}

QList<QColor> recorderPenRamp(ds::AppearanceMode mode) { return recorderPenRamp(ds::FernloPalette::forAppearance(mode)); }

namespace {

std::optional<quint32> mappingHex(QStringView digits)
{
    // toUInt() would also accept a leading sign, so the characters are tested first: "+12345" has
    // six of them but is no colour.
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!hex)
            return std::nullopt;
    }
    bool ok = false;
    const quint32 v = digits.toUInt(&ok, 16);
    return ok ? std::optional(v) : std::nullopt;
}

std::optional<int> mappingInteger(QStringView text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
    // then 255. 300 gives 44.
    return static_cast<int>(((v % 256) + 256) % 256);
}

} // namespace

QColor parseRecorderColor(const QString &text, const QColor &fallback)
{
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return fallback;
    if (t.startsWith(u'#')) {
        const QStringView digits = t.mid(1);
        if (digits.size() != 6 && digits.size() != 8)
            return fallback;
        const std::optional<quint32> v = mappingHex(digits);
        if (!v)
            return fallback;
        // Six digits carry no alpha and are made opaque, so "#0E7490" becomes 0xFF0E7490; eight
        // digits are used as they stand, alpha first.
        return QColor::fromRgba(digits.size() == 6 ? (0xFF000000u | *v) : *v);
    }
    if (t.startsWith(u"rgb")) {
        const qsizetype open = t.indexOf(u'(');
        const qsizetype close = t.indexOf(u')');
        // The order matters as well as the presence: in "rgb)1(" the length taken below would be 3
        // - 5 - 1, a negative one.
        if (open < 0 || close < 0 || close < open)
            return fallback;
        const QList<QStringView> parts = t.mid(open + 1, close - open - 1).split(u',');
        if (parts.size() < 3)
            return fallback;
        const std::optional<int> r = mappingInteger(parts[0]);
        const std::optional<int> g = mappingInteger(parts[1]);
        const std::optional<int> b = mappingInteger(parts[2]);
        if (!r || !g || !b)
            return fallback;
        return QColor(*r, *g, *b);
    }
    return fallback;
}

QColor recorderPillColor(const QList<RecorderThreshold> &thresholds, const QColor &defaultColor, double value)
{
    if (thresholds.isEmpty())
        return defaultColor;
    // Sorts a copy, with steps that have no value first. The sort is stable, so of two steps at
    // the same value the later one in the list gives the colour.
    QList<RecorderThreshold> sorted = thresholds;
    std::stable_sort(sorted.begin(), sorted.end(), [](const RecorderThreshold &a, const RecorderThreshold &b) {
        return a.value.value_or(-mappingInf) < b.value.value_or(-mappingInf);
    });
    // With steps at none, 50 and 80, a value of 60 reaches two steps and takes the colour of the
    // one at 50; a value of 10 reaches one and keeps the default. NaN stops at the first step that
    // has a value.
    qsizetype reached = 0;
    for (const RecorderThreshold &step : sorted) {
        if (step.value && !(value >= *step.value))
            break;
        ++reached;
    }
    if (reached <= 1)
        return defaultColor;
    return sorted[reached - 1].color;
}

} // namespace korvo

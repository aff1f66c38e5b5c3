/*
 * Works out what the sheet shows for one panel: it finds the panel and its reading in the
 * snapshot, settles name, health and colours, then derives the sentence, limit line, ribbon and
 * statistics from the reading. Two things outlast a build, the last name and the time the reading
 * was seen healthy again. Both are updated before the early return for an absent reading, so they
 * carry on while the panel is gone.
 */
#include "features/overview/state/breachinspector.h"

#include "data/sitedata/pipeline/paneldata.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvo {

namespace breachinspectortexts {

QString glyphLabel(bool critical)
{
    return critical ? QStringLiteral("critical threshold breach") : QStringLiteral("warning threshold breach");
}

QString samplesCaption(qsizetype count)
{
    return QStringLiteral("LAST ") + QString::number(count) + QStringLiteral(" SAMPLES");
}

} // namespace breachinspectortexts

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

QString formatted(const PanelReading &reading, double value)
{
    // Without a formatter, QString::number keeps six significant digits, so 1234567 reads
    // 1.23457e+06.
    return reading.format ? reading.format(value) : QString::number(value);
}

// A step without a value is the base step. Minus infinity sorts it before the others and leaves
// its band open at the lower end.
double stepValue(const ThresholdStep &step) { return step.value ? *step.value : -kInfinity; }

} // namespace

std::optional<QString> comparisonSentence(const PanelReading &reading, const std::optional<BreachInfo> &limit)
{
    // NaN equals nothing, so without this test it would pass the equality check below and be
    // formatted as a distance.
    if (!limit || std::isnan(reading.value))
        return std::nullopt;
    const QString colour = reading.health == HealthLevel::alarm ? QStringLiteral("red") : QStringLiteral("amber");
    if (reading.value == limit->value)
        return QStringLiteral("At the ") + colour + QStringLiteral(" limit");
    // A value of 92 against a red limit of 80 with above set gives |92 - 80| = 12, hence "12 above
    // the red limit" with plain number formatting. The side comes from limit->above, not from the
    // sign of the difference.
    return formatted(reading, std::abs(reading.value - limit->value)) + u' '
           + (limit->above ? QStringLiteral("above") : QStringLiteral("below")) + QStringLiteral(" the ") + colour
           + QStringLiteral(" limit");
}

InspectorLimitLine inspectorLimitLine(const PanelReading &reading, const BreachInfo &limit)
{
    // The same exact comparison as in comparisonSentence, so the two texts agree on when the
    // reading is at its limit.
    if (reading.value == limit.value)
        return {QString(), QStringLiteral("at limit")};
    return {(limit.above ? QStringLiteral("\u25b2") : QStringLiteral("\u25bc")) + u' ',
            QStringLiteral("limit ") + formatted(reading, limit.value)};
}

InspectorRibbon inspectorRibbonOf(const PanelReading &reading, const std::optional<BreachInfo> &limit, bool inBreach,
                                  const QColor &breachColor, const KorvoGrafanaTheme &theme, const QColor &fallback,
                                  const std::optional<QString> &sentence)
{
    InspectorRibbon ribbon;
    ribbon.steps = reading.absoluteSteps();
    // Each band ends where the next step begins, which holds only in ascending order.
    std::stable_sort(ribbon.steps.begin(), ribbon.steps.end(),
                     [](const ThresholdStep &a, const ThresholdStep &b) { return stepValue(a) < stepValue(b); });
    for (qsizetype i = 0; i < ribbon.steps.size(); ++i) {
        const ThresholdStep &step = ribbon.steps.at(i);
        // A base step with steps at 70 and 90 gives bands from minus infinity to 70, 70 to 90, and
        // 90 to infinity, with labels at 70 and 90.
        const double to = i + 1 < ribbon.steps.size() ? stepValue(ribbon.steps.at(i + 1)) : kInfinity;
        ribbon.bands.append({stepValue(step), to, parsePanelColor(theme.getColorByName(step.color), fallback)});
        if (!step.value)
            continue;
        ds::RibbonLabel label{*step.value, formatted(reading, *step.value), std::nullopt};
        // An exact match: if no step value equals the limit, every label keeps its default colour.
        if (inBreach && limit && *step.value == limit->value)
            label.color = breachColor;
        ribbon.labels.append(label);
    }
    ribbon.accessible = QStringLiteral("Threshold bands: ") + reading.text;
    if (sentence)
        ribbon.accessible += QStringLiteral(", ") + *sentence;
    return ribbon;
}

InspectorHistory inspectorHistoryOf(const QList<double> &samples)
{
    InspectorHistory history;
    history.samples = samples.size() > kInspectorSamples ? samples.mid(samples.size() - kInspectorSamples) : samples;
    // Counts samples whether finite or not, so the sparkline can be on while the statistics are
    // unset.
    history.sparkline = history.samples.size() >= 2;
    double sum = 0;
    qsizetype finite = 0;
    for (const double s : std::as_const(history.samples)) {
        // One NaN would spoil the sum, and an infinity would take over the minimum or maximum.
        if (!std::isfinite(s))
            continue;
        if (!history.min || s < *history.min)
            history.min = s;
        if (!history.max || s > *history.max)
            history.max = s;
        sum += s;
        ++finite;
    }
    // Divides by the finite samples alone: 2, NaN and 4 give 6 / 2 = 3. The test also avoids
    // dividing by zero.
    if (finite > 0)
        history.mean = sum / double(finite);
    return history;
}

BreachInspectorView BreachInspectorState::build(const OverviewSnapshot *snapshot, const KorvoGrafanaTheme &theme,
                                                const ds::FernloColors &colors,
                                                const std::function<QDateTime()> &now)
{
    BreachInspectorView view;
    std::optional<Panel> panel;
    const PanelReading *reading = nullptr;
    if (snapshot) {
        for (const Panel &p : renderablePanels(snapshot->dashboard)) {
            if (p.id == m_panelId) {
                panel = p;
                break;
            }
        }
        reading = snapshot->readingOf(m_panelId);
    }

    // An untitled or absent panel keeps the name last shown. The result is stored either way, so
    // the generic word is remembered too until a title turns up.
    if (panel && !panel->title.isEmpty())
        view.equipment = panel->title;
    else
        view.equipment = m_rememberedName.value_or(breachinspectortexts::equipment());
    m_rememberedName = view.equipment;

    view.health = reading ? reading->health : HealthLevel::unknown;
    view.inBreach = view.health == HealthLevel::alarm || view.health == HealthLevel::warning;
    // The time is taken at the first healthy build and then held; a new breach clears it. Unknown
    // health does neither, so a dropout does not restart it. A sheet whose first reading is
    // healthy gets the time of that build.
    if (view.inBreach)
        m_backInside.reset();
    else if (view.health == HealthLevel::healthy && !m_backInside && now)
        m_backInside = now();
    view.critical = view.health == HealthLevel::alarm;
    view.glyphLabel = breachinspectortexts::glyphLabel(view.critical);
    view.breachColor = view.critical ? colors.criticalText : colors.warningText;
    // Name, health, glyph and breach colour are already set. The held time stays in the state but
    // is not passed to the view.
    if (!reading)
        return view;

    view.hasReading = true;
    view.backInside = m_backInside;
    view.value = reading->value;
    view.valueText = reading->text;
    view.readingColor = view.inBreach ? view.breachColor : parsePanelColor(reading->color, colors.textPrimary);
    // One limit serves the sentence, limit line, ribbon and breach index, so they cannot disagree
    // about which boundary is meant.
    const std::optional<BreachInfo> limit = boundaryInfoFor(*reading);
    view.sentence = comparisonSentence(*reading, limit);
    if (view.inBreach && limit)
        view.limitLine = inspectorLimitLine(*reading, *limit);
    view.ribbon = inspectorRibbonOf(*reading, limit, view.inBreach, view.breachColor, theme, colors.textSecondary,
                                    view.sentence);
    view.marks = reading->samples;
    view.history = inspectorHistoryOf(reading->samples);
    if (limit) {
        view.limitValue = limit->value;
        // Counted within the trimmed history, so the index does not fit view.marks, which holds
        // every sample.
        view.breachIndex = breachIndexFor(view.history.samples, *limit);
    }
    view.lastText = reading->text;
    if (view.history.min)
        view.minText = formatted(*reading, *view.history.min);
    if (view.history.max)
        view.maxText = formatted(*reading, *view.history.max);
    if (view.history.mean)
        view.meanText = formatted(*reading, *view.history.mean);
    return view;
}

} // namespace korvo

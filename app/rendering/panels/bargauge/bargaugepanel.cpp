/*
 * Turns a panel and its frames into the instrument rows of a bar gauge, their readings and the
 * cell's tooltip. One ordered list of (calc id, field) pairs drives the row count, the rows and
 * the readings, so the three agree in number and order as long as they get the same panel and
 * frames. Each pair is resolved by narrowing the input to a panel copy with one calc and a frame
 * with one field, then handing both to the shared reading code. The tooltip is built afterwards
 * from the finished rows.
 */
#include "rendering/panels/bargauge/bargaugepanel.h"

#include "grafana_compat/overrides/fieldoverrides.h"
#include "rendering/panels/bargauge/bargaugevalues.h"
#include "rendering/readings/instrumentmapping.h"
#include "rendering/readings/instrumenttexts.h"
#include "rendering/readings/readingpipeline.h"
#include "rendering/readings/resolvereading.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// State and pipeline must come from the same frames and panel, because the range text combines the
// state with the pipeline's display processor. Callers narrow both to one bar first, or pass no
// frames for the neutral row.
BargaugeInstrumentRow bgpRow(const ds::FernloColors &colors, const Panel &panel, const QList<DataFrame> &frames,
                             bool isStale, const KorvoGrafanaTheme &theme, bool primary,
                             const std::optional<QString> &label)
{
    const ReadingState state = resolveReading(colors, frames, isStale, panel, theme);
    const ReadingPipeline pipeline = ReadingPipeline::of(frames, panel, theme);
    return BargaugeInstrumentRow{instrumentRangeText(state, pipeline.displayProcessor),
                                 mapInstrumentReading(state, primary, pipeline, label)};
}

// The frame of the field a bar reads (its frame's name and query kept, so
// overrides by query still match).
QList<DataFrame> bgpFrameOf(const Field &field, const QList<DataFrame> &frames)
{
    // The first frame with an equal field wins, so equal fields in two frames both take the name
    // and query of the first.
    for (const DataFrame &frame : frames) {
        if (frame.fields().contains(field))
            return {DataFrame({field}, frame.name(), frame.refId())};
    }
    // A field found in none of the frames still gets a frame of its own, so callers can rely on
    // exactly one field.
    return {DataFrame({field}, std::nullopt, std::nullopt)};
}

} // namespace

QList<std::pair<QString, Field>> BargaugePanel::instrumentBars(const Panel &panel, const QList<DataFrame> &frames)
{
    QList<std::pair<QString, Field>> bars;
    if (!panel.fieldConfig)
        return bars;
    const QStringList calcs = bargauge::calcIds(panel);
    const int limit = bargauge::limitOf(panel);
    for (const DataFrame &frame : frames) {
        for (const Field &field : frame.fields()) {
            if (field.type() != FieldType::number)
                continue;
            for (const QString &calc : calcs) {
                // The limit counts bars, not fields. With calcs mean and max, limit 3 and fields A
                // and B, the result is (mean, A), (max, A), (mean, B).
                if (bars.size() >= limit)
                    return bars;
                bars.append({calc, field});
            }
        }
    }
    return bars;
}

int BargaugePanel::instrumentRowCount(const Panel &panel, const QList<DataFrame> &frames)
{
    // The floor of 1 stands for the neutral row that instrumentRows returns without bars.
    return std::max(1, static_cast<int>(instrumentBars(panel, frames).size()));
}

Panel BargaugePanel::perCalcPanel(const Panel &panel, const QString &calcId)
{
    Panel copy = panel;
    // The other reduce options, such as the limit, survive; a value that is not an object is
    // replaced by a fresh one.
    const QJsonValue reduce = panel.options.value(u"reduceOptions"_s);
    QJsonObject reduceOptions = reduce.isObject() ? reduce.toObject() : QJsonObject();
    reduceOptions.insert(u"calcs"_s, QJsonArray{calcId});
    copy.options.insert(u"reduceOptions"_s, reduceOptions);
    return copy;
}

QString BargaugePanel::fieldTitle(const Field &field, const Panel &panel)
{
    const std::optional<FieldConfigDefaults> defaults =
        panel.fieldConfig ? std::optional(panel.fieldConfig->defaults) : std::nullopt;
    // Defaults go in before the overrides, so that an override is applied on top of them.
    Field resolved = withDefaults(field, defaults);
    if (panel.fieldConfig && !panel.fieldConfig->overrides.isEmpty())
        resolved = applyFieldOverrides({resolved}, panel.fieldConfig->overrides).value(0, resolved);
    const std::optional<FieldConfigDefaults> &config = resolved.config();
    if (config && config->displayName && !config->displayName->isEmpty())
        return *config->displayName;
    return field.name();
}

QList<BargaugeInstrumentRow> BargaugePanel::instrumentRows(const ds::FernloColors &colors, const Panel &panel,
                                                           const QList<DataFrame> &frames, bool isStale,
                                                           const KorvoGrafanaTheme &theme)
{
    const QList<std::pair<QString, Field>> bars = instrumentBars(panel, frames);
    // Frames may hold data even here, for example when the panel has no field configuration; they
    // are left out on purpose so the row reads as no data.
    if (bars.isEmpty())
        return {bgpRow(colors, panel, {}, isStale, theme, false, std::nullopt)};
    // Only a lone bar can be primary and goes without a label; with several bars each row needs
    // its field title to be told apart.
    if (bars.size() == 1) {
        const auto &[calc, field] = bars.first();
        return {bgpRow(colors, perCalcPanel(panel, calc), bgpFrameOf(field, frames), isStale, theme,
                       isPrimaryPanel(panel), std::nullopt)};
    }
    QList<BargaugeInstrumentRow> rows;
    for (const auto &[calc, field] : bars) {
        rows.append(bgpRow(colors, perCalcPanel(panel, calc), bgpFrameOf(field, frames), isStale, theme, false,
                           fieldTitle(field, panel)));
    }
    return rows;
}

// Narrows panel and frames exactly as instrumentRows does. Change both together, or the reading at
// an index no longer belongs to the row at that index.
QList<ReadingState> BargaugePanel::rowReadings(const ds::FernloColors &colors, const Panel &panel,
                                               const QList<DataFrame> &frames, bool isStale,
                                               const KorvoGrafanaTheme &theme)
{
    const QList<std::pair<QString, Field>> bars = instrumentBars(panel, frames);
    if (bars.isEmpty())
        return {resolveReading(colors, {}, isStale, panel, theme)};
    QList<ReadingState> readings;
    readings.reserve(bars.size());
    for (const auto &[calc, field] : bars)
        readings.append(resolveReading(colors, bgpFrameOf(field, frames), isStale, perCalcPanel(panel, calc), theme));
    return readings;
}

QString BargaugePanel::instrumentTooltip(const QList<BargaugeInstrumentRow> &rows,
                                         const std::optional<QDateTime> &staleTimestamp)
{
    if (rows.size() == 1)
        return instrumentTooltipText(staleTimestamp, rows.first().rangeText);
    // Starts false for an empty list, which keeps rows.first() below from being called without
    // rows.
    bool common = !rows.isEmpty();
    for (const BargaugeInstrumentRow &row : rows)
        common = common && row.rangeText == rows.first().rangeText;
    QString body;
    if (common) {
        body = rows.first().rangeText;
    } else {
        QStringList lines;
        // Rows A "0-50", B without text and C "0-80" give the two lines "A: 0-50" and "C: 0-80".
        for (const BargaugeInstrumentRow &row : rows) {
            if (!row.rangeText.isEmpty())
                lines.append(row.reading.label() + u": "_s + row.rangeText);
        }
        body = lines.join(u'\n');
    }
    return instrumentTooltipText(staleTimestamp, body);
}

} // namespace korvo

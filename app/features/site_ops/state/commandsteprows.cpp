/*
 * Joins a command's configured steps with the results a run reported and words them as rows.
 * commandStepRows() pairs the two by position into specs, and commandStepRowView() turns each spec
 * into a title, status, tone and, for PLC writes, the check sections. The text helpers below serve
 * both stages. Nothing is kept between calls apart from a constant table of reason sentences.
 */
#include "features/site_ops/state/commandsteprows.h"

#include "core/json/lenientjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

QList<CommandStepRowSpec> commandStepRows(const QList<CommandStepResult> &results, const QList<CommandStep> &steps)
{
    // QMap iterates in key order, so results that arrive at positions 3, 1, 2 give rows 1, 2, 3
    // without a sort.
    QMap<int, CommandStepResult> byPosition;
    for (const CommandStepResult &result : results)
        byPosition.insert(result.position, result);

    QList<CommandStepRowSpec> rows;
    if (steps.isEmpty()) {
        for (const CommandStepResult &result : std::as_const(byPosition)) {
            // With no steps to ask, the result alone decides: either its kind or an attached PLC
            // configuration makes it a PLC row.
            const bool plc = result.kind == "plc_write"_L1 || result.plc.has_value();
            rows.append({commandStepLabel(result.label, std::nullopt), result, plc, result.plc});
        }
        return rows;
    }
    QList<CommandStep> ordered = steps;
    // A stable sort keeps steps that share a position in their given order. Each of them then
    // shows the same result.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const CommandStep &a, const CommandStep &b) { return a.position < b.position; });
    // The steps decide which rows exist: one without a result still gets a row, while a result
    // whose position matches no step gets none.
    for (const CommandStep &step : std::as_const(ordered)) {
        std::optional<CommandStepResult> result;
        if (const auto found = byPosition.constFind(step.position); found != byPosition.cend())
            result = *found;
        // The step's own configuration wins; the result's copy only fills a gap.
        std::optional<PlcWriteConfig> plc = step.plc;
        if (!plc && result)
            plc = result->plc;
        rows.append({commandStepLabel(step.label, step), result, step.stepKind() == CommandStepKind::plcWrite, plc});
    }
    return rows;
}

// Falls back from the given label to a text made from the step, and then to "Step". For a relay
// step with device "Pump", kind "relay", n 2 and mode "on", a blank label gives "Pump relay 2 →
// ON".
QString commandStepLabel(const QString &label, const std::optional<CommandStep> &step)
{
    const QString trimmed = label.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    if (!step)
        return u"Step"_s;
    const CommandStepKind kind = step->stepKind();
    if (kind == CommandStepKind::relay || kind == CommandStepKind::co)
        return step->deviceName + u' ' + step->kind + u' ' + QString::number(step->n) + u" → "_s + step->mode.toUpper();
    if (kind == CommandStepKind::plcWrite && step->plc)
        return step->deviceName + u" — "_s + step->plc->tag + u" = "_s + plcValueText(step->plc->value);
    // A PLC write without a configuration also ends here, as there is no tag or value to name.
    return step->deviceName.isEmpty() ? u"Step"_s : step->deviceName;
}

QString plcValueText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return u"nothing"_s;
    case QJsonValue::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // JSON numbers arrive as doubles, so whole ones are printed through qint64 to read "5".
        // The bound keeps the cast well within range; from 1e15 on the general format takes over
        // and gives "1e+15".
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QJsonValue::String:
        return u'"' + value.toString() + u'"';
    case QJsonValue::Array:
        // QJsonDocument holds an array or an object at its top level, so these two can be printed
        // through it while the scalars are worded by hand.
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return u"nothing"_s;
}

// A missing or blank error gives none, so the caller can tell "no reason" from a reason to show.
std::optional<QString> plcReasonText(const std::optional<QString> &error)
{
    if (!error)
        return std::nullopt;
    const QString code = error->trimmed();
    if (code.isEmpty())
        return std::nullopt;
    static const QHash<QString, QString> sentences{
        {u"precondition_failed"_s, u"Precondition not met"_s},
        {u"verify_failed"_s, u"PLC did not confirm"_s},
        {u"plc_unreachable"_s, u"PLC unreachable"_s},
        {u"write_rejected"_s, u"Controller refused"_s},
        {u"stale_or_offline"_s, u"Values stale or PLC offline"_s},
        {u"gateway_api_not_ready"_s, u"Gateway API not ready"_s},
        {u"tag_placeholder"_s, u"Tag not set"_s},
        {u"request_expired"_s, u"Request expired"_s},
        {u"device_not_eligible"_s, u"Gateway not eligible"_s},
    };
    // A code without a sentence is returned trimmed but otherwise as it came, so an unlisted
    // reason still reaches the row.
    return sentences.value(code, code);
}

QString plcCheckLine(const PlcCheckRow &row)
{
    QString read;
    // A value that was read is quoted. Without one, a live row says "read nothing" and any other
    // state says "not read". With tag "Mode", expected "AUTO" and actual "MANUAL" the line is:
    // Mode — expected "AUTO", read "MANUAL".
    if (row.actual)
        read = u"read "_s + plcValueText(*row.actual);
    else if (row.state == u"live"_s)
        read = u"read "_s + u"nothing"_s;
    else
        read = u"not read"_s;
    return row.tag + u" — expected "_s + plcValueText(row.expected) + u", "_s + read;
}

namespace {

// Read-back rows replace the expectations altogether; the two are not mixed. With no rows, the
// configured expectations are listed instead, and `marked` adds "not checked" to them. The caller
// sets it once a result exists, so a step still waiting shows plain expectations.
QList<CommandCheckLine> section(const QList<PlcCheckRow> &rows, const QList<PlcTagExpectation> &expected, bool marked)
{
    QList<CommandCheckLine> lines;
    if (!rows.isEmpty()) {
        for (const PlcCheckRow &row : rows) {
            const QString text = plcCheckLine(row);
            lines.append({text, text + u", "_s + (row.ok ? u"met"_s : u"not met"_s), true, row.ok});
        }
        return lines;
    }
    for (const PlcTagExpectation &e : expected) {
        QString text = e.tag + u" = "_s + plcValueText(e.equals);
        if (marked)
            text += u" · not checked"_s;
        lines.append({text, text, false, false});
    }
    return lines;
}

} // namespace

CommandStepRowView commandStepRowView(const CommandStepRowSpec &spec, bool live)
{
    CommandStepRowView view;
    view.title = spec.label;
    const std::optional<CommandStepResult> &result = spec.result;
    // No result means the step has not reported. Whether it still can depends on the run, hence
    // "Waiting" for a live one and "Not run" for one that is over.
    if (!result) {
        view.statusWord = live ? u"Waiting"_s : u"Not run"_s;
        view.dotTone = CommandTone::Neutral;
    } else if (result->status == "ok"_L1) {
        view.statusWord = u"Done"_s;
        view.dotTone = CommandTone::Success;
    } else if (result->status == "failed"_L1) {
        view.statusWord = u"Failed"_s;
        view.dotTone = CommandTone::Critical;
    } else if (result->status == "skipped"_L1) {
        view.statusWord = u"Skipped"_s;
        view.dotTone = CommandTone::Muted;
    } else if (result->status.isEmpty()) {
        view.statusWord = u"Waiting"_s;
        view.dotTone = CommandTone::Critical;
    } else {
        // A status not listed above is shown word for word in the critical tone, so it is not
        // mistaken for success.
        view.statusWord = result->status;
        view.dotTone = CommandTone::Critical;
    }
    // Covers failed, blank and unlisted statuses. A step without a result does not ask for
    // attention.
    view.attention = result && result->status != "ok"_L1 && result->status != "skipped"_L1;
    if (result) {
        // Only PLC steps have their error looked up as a reason code; for other steps it is shown
        // as trimmed text.
        const std::optional<QString> subtitle =
            spec.plcStep ? plcReasonText(result->error) : (result->error ? std::optional(result->error->trimmed()) : std::nullopt);
        view.subtitle = subtitle.value_or(QString());
        if (result->simulated)
            view.simulatedLine = QString(commandtexts::simulatedStep);
    }
    // Other kinds of step leave both lists empty, which the views take as no section.
    if (spec.plcStep) {
        const QList<PlcTagExpectation> preconditions = spec.plc ? spec.plc->preconditions : QList<PlcTagExpectation>();
        const QList<PlcTagExpectation> verify = spec.plc ? spec.plc->verify : QList<PlcTagExpectation>();
        const QList<PlcCheckRow> preRows = result ? result->preconditionRows : QList<PlcCheckRow>();
        const QList<PlcCheckRow> verifyRows = result ? result->verifyRows : QList<PlcCheckRow>();
        view.onlyIf = section(preRows, preconditions, result.has_value());
        view.provenBy = section(verifyRows, verify, result.has_value());
        view.writeUnknown = result && result->written == PlcWritten::unknown;
    }
    return view;
}

QList<CommandStepRowView> commandStepRowViews(const QList<CommandStepResult> &results, const QList<CommandStep> &steps,
                                              bool live)
{
    QList<CommandStepRowView> views;
    for (const CommandStepRowSpec &spec : commandStepRows(results, steps))
        views.append(commandStepRowView(spec, live));
    return views;
}

} // namespace korvo

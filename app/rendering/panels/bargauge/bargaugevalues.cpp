/*
 * Reads the bar gauge's options from the panel's JSON and computes its bars. Number fields first
 * get the panel defaults merged in, then the overrides, and are then reduced and formatted once
 * per reducer. Options that are absent or of the wrong type fall back to a default instead of
 * failing. The instrument side takes its reducers and limit from the same functions, so both
 * presentations follow the same options.
 */
#include "rendering/panels/bargauge/bargaugevalues.h"

#include "grafana_compat/display/displayprocessor.h"
#include "grafana_compat/overrides/fieldoverrides.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo::bargauge {

namespace {

// An absent or mistyped entry becomes an empty object, so lookups in it yield undefined and
// callers reach their defaults without a check of their own.
QJsonObject bgvReduceOptions(const Panel &panel)
{
    const QJsonValue reduce = panel.options.value(u"reduceOptions"_s);
    return reduce.isObject() ? reduce.toObject() : QJsonObject();
}

// Presence decides, not content: a field's minimum of 0 or an empty text still beats the panel's
// setting.
template<typename T>
std::optional<T> bgvEither(const std::optional<T> &field, const std::optional<T> &panel)
{
    return field ? field : panel;
}

bool bgvNonEmpty(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

// The match is exact and case-sensitive. calcIds filters through this function, so an id added
// here is accepted there as well.
std::optional<ReducerID> reducerFromId(const QString &id)
{
    if (id == u"lastNotNull")
        return ReducerID::lastNotNull;
    if (id == u"last")
        return ReducerID::last;
    if (id == u"mean")
        return ReducerID::mean;
    if (id == u"max")
        return ReducerID::max;
    if (id == u"min")
        return ReducerID::min;
    if (id == u"sum")
        return ReducerID::sum;
    return std::nullopt;
}

QStringList calcIds(const Panel &panel)
{
    QStringList ids;
    const QJsonValue calcs = bgvReduceOptions(panel).value(u"calcs"_s);
    if (calcs.isArray()) {
        for (const QJsonValue &entry : calcs.toArray()) {
            // Duplicates are kept: ["mean", "avg", "mean"] gives mean twice, and so two bars per
            // field.
            if (entry.isString() && reducerFromId(entry.toString()))
                ids.append(entry.toString());
        }
    }
    // The list is never empty, so a number field yields a bar even when no listed calc is known.
    if (ids.isEmpty())
        ids.append(u"lastNotNull"_s);
    return ids;
}

int limitOf(const Panel &panel)
{
    const QJsonValue limit = bgvReduceOptions(panel).value(u"limit"_s);
    // A number written as text, such as "5", is not a JSON number and gives the default.
    if (!limit.isDouble())
        return defaultLimit;
    const double n = limit.toDouble();
    // 0, 0.5 and negative numbers give the default, so the result is at least 1; 3.9 passes and is
    // cut to 3.
    if (!std::isfinite(n) || n < 1)
        return defaultLimit;
    // Beyond any list a panel can hold; keeps the cast defined.
    if (n >= 1e9)
        return 1000000000;
    return static_cast<int>(std::trunc(n));
}

BarOrientation orientationOf(const Panel &panel)
{
    return panel.options.value(u"orientation"_s).toString() == u"vertical" ? BarOrientation::vertical
                                                                           : BarOrientation::horizontal;
}

double gapOf(const Panel &panel)
{
    return panel.options.value(u"displayMode"_s).toString() == u"lcd" ? 2.0 : 10.0;
}

FieldConfigDefaults mergeDefaults(const std::optional<FieldConfigDefaults> &field,
                                  const FieldConfigDefaults &panelDefaults)
{
    if (!field)
        return panelDefaults;
    // Settings are copied one by one, so a new member of the configuration needs its own line here
    // or it is lost in the merge.
    FieldConfigDefaults merged;
    merged.unit = bgvEither(field->unit, panelDefaults.unit);
    merged.decimals = bgvEither(field->decimals, panelDefaults.decimals);
    merged.min = bgvEither(field->min, panelDefaults.min);
    merged.max = bgvEither(field->max, panelDefaults.max);
    merged.thresholds = bgvEither(field->thresholds, panelDefaults.thresholds);
    merged.mappings = bgvEither(field->mappings, panelDefaults.mappings);
    merged.color = bgvEither(field->color, panelDefaults.color);
    merged.noValue = bgvEither(field->noValue, panelDefaults.noValue);
    merged.displayName = bgvEither(field->displayName, panelDefaults.displayName);
    // Merged by top-level key: panel {a: 1, b: 2} and field {b: 3} give {a: 1, b: 3}, while a
    // nested object is replaced whole. Stays absent when neither side has a map.
    if (field->custom || panelDefaults.custom) {
        QJsonObject custom = panelDefaults.custom.value_or(QJsonObject());
        const QJsonObject own = field->custom.value_or(QJsonObject());
        for (auto it = own.begin(); it != own.end(); ++it)
            custom.insert(it.key(), it.value());
        merged.custom = custom;
    }
    return merged;
}

QList<BarValue> barValues(const Panel &panel, const QList<DataFrame> &frames, const KorvoGrafanaTheme &theme)
{
    QList<BarValue> values;
    if (!panel.fieldConfig)
        return values;
    const FieldConfigDefaults &defaults = panel.fieldConfig->defaults;
    QList<ReducerID> calcs;
    // The dereference holds because calcIds returns just the ids that reducerFromId knows, or
    // "lastNotNull".
    for (const QString &id : calcIds(panel))
        calcs.append(*reducerFromId(id));
    const int limit = limitOf(panel);

    // The fields of all frames form one list with the defaults already merged, so the overrides
    // are applied once and on top of them.
    QList<Field> candidates;
    for (const DataFrame &frame : frames) {
        for (const Field &field : frame.fields()) {
            if (field.type() == FieldType::number)
                candidates.append(field.copyWith(std::nullopt, std::nullopt, std::nullopt,
                                                 mergeDefaults(field.config(), defaults)));
        }
    }
    const QList<Field> fields = applyFieldOverrides(candidates, panel.fieldConfig->overrides);

    for (const Field &field : fields) {
        if (values.size() >= limit)
            break;
        const FieldConfigDefaults config = field.config().value_or(defaults);
        const DisplayProcessor display = getDisplayProcessor(field, theme);
        const QString title = bgvNonEmpty(config.displayName) ? *config.displayName : field.name();
        for (const ReducerID calc : calcs) {
            // Leaves the reducer loop only; the same check in the outer loop ends the walk over
            // the fields.
            if (values.size() >= limit)
                break;
            // A reducer without a result becomes JSON null, so the field keeps its bar and the
            // display processor decides what it shows.
            const QJsonValue reduced = reduceFieldValue(calc, field).value_or(QJsonValue(QJsonValue::Null));
            values.append(BarValue{display(reduced), config, title});
        }
    }
    // Counts the bars after the limit, so limit 1 also produces a lone bar. A display name from an
    // override does not keep the title; only the panel defaults are asked.
    if (values.size() == 1 && !bgvNonEmpty(defaults.displayName))
        values[0] = values[0].withoutTitle();
    return values;
}

} // namespace korvo::bargauge

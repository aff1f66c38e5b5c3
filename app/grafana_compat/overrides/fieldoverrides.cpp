/*
 * Turns a panel's settings and data frames into what a single-value display draws: one field, its
 * merged configuration, the reducers, colours and a number series. Override values go through
 * detail::applyProperty in two roles: overridesReadable tries each one on an empty configuration,
 * and applyFieldOverrides applies it to a field's own. withReadableOverrides uses the trial to
 * strip overrides that would make the real run throw ModelReadError, so it belongs before
 * applyFieldOverrides. Settings are optionals, and an absent one leaves the choice to the next
 * layer.
 */
#include "grafana_compat/overrides/fieldoverrides.h"

#include "core/json/modelreaderror.h"
#include "design_system/palette/csshexcolor.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace korvo {

using namespace Qt::StringLiterals;

namespace {

template <typename T>
std::optional<T> overridesOwnOrDefault(const std::optional<T> &own, const std::optional<T> &fallback)
{
    // Presence alone decides, not the value: an own decimals of 0 or an own empty text still hides
    // the fallback.
    return own ? own : fallback;
}

bool overridesIsNull(const QJsonValue &value)
{
    // Undefined is what Qt returns for a key missing from a JSON object, so a property without a
    // value clears a setting just as an explicit null does.
    return value.isNull() || value.isUndefined();
}

// A text setting: text sets it, null clears it, any other kind leaves it.
void overridesSetText(std::optional<QString> &setting, const QJsonValue &value)
{
    if (overridesIsNull(value))
        setting.reset();
    else if (value.isString())
        setting = value.toString();
}

// A real setting: a number sets it, null clears it, any other kind leaves it.
void overridesSetReal(std::optional<double> &setting, const QJsonValue &value)
{
    if (overridesIsNull(value))
        setting.reset();
    else if (value.isDouble())
        setting = value.toDouble();
}

// decimals: a number truncated to a whole one; null clears; other kinds, and
// numbers no int holds, leave it.
void overridesSetWhole(std::optional<int> &setting, const QJsonValue &value)
{
    if (overridesIsNull(value)) {
        setting.reset();
        return;
    }
    if (!value.isDouble())
        return;
    const double whole = std::trunc(value.toDouble());
    // The range is tested on the double because converting an out-of-range double to int is
    // undefined in C++. 2.9 is stored as 2 and -2.9 as -2, while 3e9 leaves the setting alone; a
    // NaN fails both comparisons.
    if (whole >= -2147483648.0 && whole <= 2147483647.0)
        setting = static_cast<int>(whole);
}

// A whole number as the dashboard service's client reads one: an optional
// sign and decimal digits.
std::optional<qint64> overridesParseWhole(QStringView text)
{
    bool ok = false;
    // Fails on empty text, a fraction or a percent sign, so "12.5" or "50%" as a channel makes
    // overridesParseRgb reject the whole colour.
    const qint64 n = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

int overridesClampChannel(qint64 value)
{
    // Clamping happens in 64 bits before the cast, so 4294967296 ends at 255 instead of wrapping
    // to 0.
    return static_cast<int>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// "rgb(r, g, b)" or "rgba(r, g, b, a)"; the caller has checked the "rgb" start.
std::optional<ds::Rgba> overridesParseRgb(QStringView text)
{
    const qsizetype open = text.indexOf(u'(');
    const qsizetype close = text.indexOf(u')');
    // With the brackets reversed, as in "rgb)1(", the length handed to sliced below would be
    // negative.
    if (open < 0 || close < 0 || close < open)
        return std::nullopt;
    const QList<QStringView> parts = text.sliced(open + 1, close - open - 1).split(u',');
    if (parts.size() < 3)
        return std::nullopt;
    int channels[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const std::optional<qint64> channel = overridesParseWhole(parts[i].trimmed());
        if (!channel)
            return std::nullopt;
        channels[i] = overridesClampChannel(*channel);
    }
    int alpha255 = 255;
    // A fourth part is read whether the text began with "rgb" or "rgba", and further parts are
    // ignored. Alpha 0.5 gives 127.5, which rounds to 128. An unreadable alpha means opaque,
    // whereas an unreadable channel rejects the colour.
    if (parts.size() > 3) {
        bool ok = false;
        double alpha = parts[3].trimmed().toDouble(&ok);
        // A NaN alpha cannot be rounded: it reads as not parsed.
        if (!ok || std::isnan(alpha))
            alpha = 1.0;
        // std::round rounds halves away from zero; infinities clamp below.
        const double scaled = std::round(alpha * 255.0);
        alpha255 = scaled <= 0.0 ? 0 : scaled >= 255.0 ? 255 : static_cast<int>(scaled);
    }
    return ds::Rgba::fromChannels(channels[0], channels[1], channels[2], alpha255);
}

} // namespace

std::optional<Field> valueField(const QList<DataFrame> &frames)
{
    const Field *fallback = nullptr;
    // A number field ends the search at once, so one in the third frame beats a text field in the
    // first. The fallback is fixed by the first candidate and used only after every frame has been
    // looked at.
    for (const DataFrame &frame : frames) {
        for (const Field &field : frame.fields()) {
            if (field.type() == FieldType::number)
                return field;
            if (!fallback && field.type() != FieldType::time)
                fallback = &field;
        }
    }
    if (fallback)
        return *fallback;
    return std::nullopt;
}

Field withDefaults(const Field &field, const std::optional<FieldConfigDefaults> &defaults)
{
    if (!defaults)
        return field;
    if (!field.config())
        return field.copyWith(std::nullopt, std::nullopt, std::nullopt, *defaults);

    const FieldConfigDefaults &own = *field.config();
    const FieldConfigDefaults &panel = *defaults;
    // This starts empty, so a setting added to FieldConfigDefaults needs its own line below, or it
    // is lost whenever both the field and the panel have a configuration.
    FieldConfigDefaults merged;
    merged.unit = overridesOwnOrDefault(own.unit, panel.unit);
    merged.decimals = overridesOwnOrDefault(own.decimals, panel.decimals);
    merged.min = overridesOwnOrDefault(own.min, panel.min);
    merged.max = overridesOwnOrDefault(own.max, panel.max);
    merged.thresholds = overridesOwnOrDefault(own.thresholds, panel.thresholds);
    merged.mappings = overridesOwnOrDefault(own.mappings, panel.mappings);
    merged.color = overridesOwnOrDefault(own.color, panel.color);
    merged.noValue = overridesOwnOrDefault(own.noValue, panel.noValue);
    merged.displayName = overridesOwnOrDefault(own.displayName, panel.displayName);
    // Starts from the panel's entries and lets the field's overwrite them: panel {a: 1, b: 2} with
    // own {b: 3} gives {a: 1, b: 3}. The merge is one level deep, so an object stored under a key
    // is replaced whole.
    QJsonObject custom = panel.custom.value_or(QJsonObject());
    if (own.custom) {
        for (auto it = own.custom->constBegin(); it != own.custom->constEnd(); ++it)
            custom.insert(it.key(), it.value());
    }
    merged.custom = custom;
    return field.copyWith(std::nullopt, std::nullopt, std::nullopt, std::move(merged));
}

QList<Field> applyFieldOverrides(const QList<Field> &fields, const QList<FieldOverride> &overrides)
{
    if (overrides.isEmpty())
        return fields;

    QList<Field> out;
    out.reserve(fields.size());
    for (const Field &field : fields) {
        FieldConfigDefaults config = field.config().value_or(FieldConfigDefaults());
        // Tells a touched field from an untouched one, so that a field no override names is
        // returned as it came and does not gain an empty configuration.
        bool applied = false;
        for (const FieldOverride &fieldOverride : overrides) {
            const OverrideMatcher &matcher = fieldOverride.matcher;
            // Names are compared exactly, including case. Overrides with another matcher id are
            // passed over without an error.
            if (matcher.id != u"byName"_s || !matcher.options.isString() || matcher.options.toString() != field.name())
                continue;
            for (const OverrideProperty &property : fieldOverride.properties) {
                // Each property builds on the result of the one before, so when two matching
                // overrides set the same id, the later one wins.
                config = detail::applyProperty(std::move(config), property.id, property.value);
                applied = true;
            }
        }
        out.append(applied ? field.copyWith(std::nullopt, std::nullopt, std::nullopt, std::move(config)) : field);
    }
    return out;
}

bool overridesReadable(const QList<FieldOverride> &overrides)
{
    // The matcher is not looked at, so an unreadable value counts even when its override names no
    // existing field. An empty configuration is enough for the trial, because the model readers
    // see only the property's value.
    for (const FieldOverride &fieldOverride : overrides) {
        for (const OverrideProperty &property : fieldOverride.properties) {
            try {
                (void)detail::applyProperty(FieldConfigDefaults(), property.id, property.value);
            } catch (const ModelReadError &) {
                return false;
            }
        }
    }
    return true;
}

Panel withReadableOverrides(const Panel &panel)
{
    if (!panel.fieldConfig || overridesReadable(panel.fieldConfig->overrides))
        return panel;
    Panel copy = panel;
    // All overrides go, the readable ones too; the rest of the field configuration stays.
    copy.fieldConfig->overrides.clear();
    return copy;
}

namespace detail {

FieldConfigDefaults applyProperty(FieldConfigDefaults config, const QString &id, const QJsonValue &value)
{
    static const QString customPrefix = u"custom."_s;
    if (id.startsWith(customPrefix)) {
        // Everything after the prefix becomes one flat key: "custom.lineWidth" is stored under
        // "lineWidth", and "custom.a.b" under "a.b", not as a nested object.
        QJsonObject custom = config.custom.value_or(QJsonObject());
        // A null is stored under the key; inserting an undefined value would remove it.
        custom.insert(id.sliced(customPrefix.size()), value.isUndefined() ? QJsonValue(QJsonValue::Null) : value);
        config.custom = std::move(custom);
    } else if (id == u"unit"_s) {
        overridesSetText(config.unit, value);
    } else if (id == u"decimals"_s) {
        overridesSetWhole(config.decimals, value);
    } else if (id == u"min"_s) {
        overridesSetReal(config.min, value);
    } else if (id == u"max"_s) {
        overridesSetReal(config.max, value);
    } else if (id == u"noValue"_s) {
        overridesSetText(config.noValue, value);
    } else if (id == u"displayName"_s) {
        overridesSetText(config.displayName, value);
    } else if (id == u"mappings"_s) {
        // Unlike the scalar settings above, mappings, color and thresholds are cleared by a value
        // of the wrong kind, because their parsers return nothing for it. An id that matches no
        // branch leaves the configuration unchanged.
        config.mappings = parseMappings(value);
    } else if (id == u"color"_s) {
        config.color = parseJson<ColorConfig>(value, &ColorConfig::fromJson);
    } else if (id == u"thresholds"_s) {
        config.thresholds = parseJson<ThresholdsConfig>(value, &ThresholdsConfig::fromJson);
    }
    return config;
}

std::optional<QList<ValueMapping>> parseMappings(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<ValueMapping> mappings;
    for (const QJsonValue element : value.toArray()) {
        // Elements that are not objects are dropped. A list without a single object still yields
        // an empty list, which is a present setting and not a cleared one.
        if (element.isObject())
            mappings.append(ValueMapping::fromJson(element.toObject()));
    }
    return mappings;
}

} // namespace detail

QList<ReducerID> panelReducers(const Panel &panel)
{
    const QList<ReducerID> fallback{ReducerID::lastNotNull};
    const QJsonValue reduceOptions = panel.options.value("reduceOptions"_L1);
    if (!reduceOptions.isObject())
        return fallback;
    const QJsonValue calcs = reduceOptions.toObject().value("calcs"_L1);
    if (!calcs.isArray())
        return fallback;
    QList<ReducerID> reducers;
    for (const QJsonValue element : calcs.toArray()) {
        if (!element.isString())
            continue;
        // Order and duplicates are kept. ["foo", "max"] gives [max], while ["foo"] alone ends in
        // the fallback.
        if (const std::optional<ReducerID> id = reducerFromId(element.toString()))
            reducers.append(*id);
    }
    return reducers.isEmpty() ? fallback : reducers;
}

std::optional<ReducerID> reducerFromId(const QString &id)
{
    if (id == u"lastNotNull"_s)
        return ReducerID::lastNotNull;
    if (id == u"last"_s)
        return ReducerID::last;
    // Aliases are folded here, so a result asked for as "avg" is later found under reducerName's
    // "mean".
    if (id == u"mean"_s || id == u"avg"_s)
        return ReducerID::mean;
    if (id == u"max"_s)
        return ReducerID::max;
    if (id == u"min"_s)
        return ReducerID::min;
    if (id == u"sum"_s || id == u"total"_s)
        return ReducerID::sum;
    return std::nullopt;
}

std::optional<ds::Rgba> parseDisplayColor(const QString &text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (trimmed.startsWith(u'#'))
        return ds::parseCssHexRgba(trimmed);
    // Covers "rgba" as well. The test is case-sensitive, and colour names such as "red" give
    // nothing here; grafanaColorByName can turn them into a readable text first.
    if (trimmed.startsWith(u"rgb"))
        return overridesParseRgb(trimmed);
    return std::nullopt;
}

std::optional<QList<double>> numericSeries(const Field &field)
{
    const FieldValues &values = field.values();
    QList<double> series;
    for (qsizetype row = 0; row < values.size(); ++row) {
        const double x = values.number(row);
        if (!std::isnan(x))
            series.append(x);
    }
    // The count is taken after NaN cells are dropped, so a column of 5, NaN, NaN gives nothing
    // although it has three rows.
    if (series.size() < 2)
        return std::nullopt;
    return series;
}

} // namespace korvo

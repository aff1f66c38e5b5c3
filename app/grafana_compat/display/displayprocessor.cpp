/*
 * Turns a field's cells into text, unit parts, colour and range position in two stages.
 * getDisplayProcessor() settles what depends on the field alone and stores it in a State; the call
 * operator then runs for each cell. It converts date texts, derives a number, tries the value
 * mappings, and lets the formatter and the colour scale fill what the mappings left open. Plain
 * text conversion and the fallback colour cover the rest.
 */
#include "grafana_compat/display/displayprocessor.h"

#include "data/sitedata/frames/field.h"
#include "grafana_compat/display/jscoerce.h"
#include "grafana_compat/formats/valueformats.h"
#include "grafana_compat/mappings/valuemappings.h"
#include "grafana_compat/thresholds/thresholds.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace korvo {

struct DisplayProcessor::State {
    explicit State(const KorvoGrafanaTheme &t) : theme(t) {}

    KorvoGrafanaTheme theme;
    bool isDate = false;
    bool showMs = false;
    bool trim = false;
    bool stringUnit = false;
    ValueFormatter formatter;
    ScaleCalculator scale;
    QList<ValueMapping> mappings;
    std::optional<int> decimals;
    std::optional<QString> noValue;
    // Mutable so that the const call operator can fill it on first need.
    mutable std::optional<ScaleColor> fallback;

    const ScaleColor &fallbackColor() const
    {
        // Minus infinity lies below every finite value, so this asks the scale for its colour at
        // the very bottom.
        if (!fallback)
            fallback = scale(-std::numeric_limits<double>::infinity());
        return *fallback;
    }
};

namespace {

bool displayIsDateUnit(const QString &unit)
{
    static const QStringList dateUnits = {
        QStringLiteral("dateTimeAsIso"), QStringLiteral("dateTimeAsIsoNoDateIfToday"),
        QStringLiteral("dateTimeAsUS"), QStringLiteral("dateTimeAsUSNoDateIfToday"),
        QStringLiteral("dateTimeAsLocal"), QStringLiteral("dateTimeAsLocalNoDateIfToday"),
        QStringLiteral("dateTimeFromNow"),
    };
    return dateUnits.contains(unit) || unit.startsWith(QLatin1String("time:"));
}

} // namespace

DisplayProcessor getDisplayProcessor(const Field &field, const KorvoGrafanaTheme &theme)
{
    const FieldConfigDefaults config = field.config().value_or(FieldConfigDefaults{});
    QString unit = config.unit.value_or(QString());

    auto state = std::make_shared<DisplayProcessor::State>(theme);
    state->isDate = displayIsDateUnit(unit);
    // A time field is shown as a date even when its unit is not a date unit; the configured unit
    // is then replaced.
    if (field.type() == FieldType::time && !state->isDate) {
        state->isDate = true;
        unit = QStringLiteral("dateTimeAsSystem");
        const FieldValues &values = field.values();
        if (values.size() > 1) {
            // Only the first and last cells count, in either order: 0 and 59000 ms are 59 s apart
            // and turn milliseconds on, 0 and 60000 ms do not.
            const double span = epochSeconds(values.at(values.size() - 1)) - epochSeconds(values.at(0));
            state->showMs = std::abs(span) < 60; // false for NaN
        }
    }
    // Configured decimals rule trimming out, so such a field keeps its own count even when the
    // caller passes adjacentDecimals.
    state->trim = !state->isDate && !unit.startsWith(QLatin1String("currency")) && !isBooleanUnit(unit)
        && unit != QLatin1String("locale") && field.type() == FieldType::number && !config.decimals;
    state->stringUnit = unit == QLatin1String("string");
    state->formatter = getValueFormat(unit.isEmpty() ? QStringLiteral("none") : unit);
    state->scale = getScaleCalculator(field, theme);
    state->mappings = config.mappings.value_or(QList<ValueMapping>{});
    state->decimals = config.decimals;
    state->noValue = config.noValue;
    return DisplayProcessor(std::move(state));
}

DisplayValue DisplayProcessor::operator()(const QJsonValue &input, std::optional<int> adjacentDecimals) const
{
    const State &s = *m_state;
    QJsonValue value = input;
    // The converted number replaces the text for the rest of the call, so the mappings see epoch
    // milliseconds too. A text that does not parse becomes NaN and skips the formatter and the
    // scale.
    if (s.isDate && value.isString()) {
        const auto ms = parseIsoDateTimeMs(value.toString());
        value = ms ? QJsonValue(static_cast<double>(*ms)) : QJsonValue(std::numeric_limits<double>::quiet_NaN());
    }

    DisplayValue result;
    // NaN keeps a field with the "string" unit away from the formatter and the scale: without a
    // mapping, 42 is shown as the plain text "42" in the fallback colour.
    result.numeric = s.stringUnit ? std::numeric_limits<double>::quiet_NaN() : anyToNumber(value);

    std::optional<QString> text;
    if (!s.mappings.isEmpty()) {
        if (const auto mapped = getValueMappingResult(s.mappings, value)) {
            text = mapped->text;
            if (mapped->color)
                result.color = s.theme.getColorByName(mapped->color);
        }
    }

    if (!std::isnan(result.numeric)) {
        // A boolean has the numeric value 1 or 0 and can take a scale colour, but its text is left
        // to the plain conversion below, which gives "true" or "false".
        if (!text && !value.isBool()) {
            FormattedValue formatted;
            FormatOptions options;
            options.showMs = s.showMs;
            if (s.trim && adjacentDecimals) {
                options.decimals = adjacentDecimals;
                formatted = s.formatter(result.numeric, options);
                // Drop the trailing zeros: 150.00 reads 150.
                const double n = jsNumberCoerce(formatted.text);
                // A text that does not read back as a number, such as "1,234", stays as the
                // formatter wrote it.
                if (!std::isnan(n))
                    formatted.text = jsValueToString(QJsonValue(n));
            } else {
                options.decimals = s.decimals;
                formatted = s.formatter(result.numeric, options);
            }
            text = formatted.text;
            result.prefix = formatted.prefix;
            result.suffix = formatted.suffix;
        }
        if (!result.color) {
            const ScaleColor scaled = s.scale(result.numeric);
            result.color = scaled.color;
            result.percent = scaled.percent;
        }
    }

    if (!text) {
        // Only the outer list gets the blank after the comma; a nested one goes through
        // jsValueToString(), so [1,[2,3]] reads "1, 2,3".
        if (value.isArray()) {
            QStringList parts;
            const QJsonArray list = value.toArray();
            parts.reserve(list.size());
            for (const QJsonValue &element : list)
                parts.append(jsValueToString(element));
            text = parts.join(QLatin1String(", "));
        } else {
            text = jsValueToString(value);
        }
    }
    // Tests the final text, so the no-value text replaces an empty mapped text as well as a null
    // cell.
    result.text = text->isEmpty() ? s.noValue.value_or(QString()) : *text;

    // Reached by cells without a number and without a mapped colour, and by colours that came out
    // empty.
    if (!result.color || result.color->isEmpty()) {
        const ScaleColor &fallback = s.fallbackColor();
        result.color = fallback.color;
        result.percent = fallback.percent;
    }
    return result;
}

} // namespace korvo

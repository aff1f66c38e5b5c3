#include "data/sitedata/model/fieldconfig.h"

#include "core/json/strictjson.h"

namespace korvo {

using namespace Qt::StringLiterals;
using namespace modeljson;

ThresholdsMode thresholdsModeFromJson(const QJsonValue &value)
{
    const QString names = u"absolute, percentage"_s;
    if (value.isNull() || value.isUndefined())
        throw ModelArgumentError(u"A value must be provided. Supported values: "_s + names);
    if (value.isString() && value.toString() == u"absolute"_s)
        return ThresholdsMode::absolute;
    if (value.isString() && value.toString() == u"percentage"_s)
        return ThresholdsMode::percentage;
    throw ModelArgumentError(u"`"_s + textForm(value) + u"` is not one of the supported values: "_s + names);
}

QString thresholdsModeWireName(ThresholdsMode mode)
{
    return mode == ThresholdsMode::percentage ? u"percentage"_s : u"absolute"_s;
}

ColorConfig ColorConfig::fromJson(const QJsonObject &o)
{
    return {requiredString(o, "ColorConfig", "mode"_L1), optionalString(o, "ColorConfig", "fixedColor"_L1),
            optionalString(o, "ColorConfig", "seriesBy"_L1)};
}

QJsonObject ColorConfig::toJson() const
{
    return {{u"mode"_s, mode}, {u"fixedColor"_s, orNull(fixedColor)}, {u"seriesBy"_s, orNull(seriesBy)}};
}

ThresholdStep ThresholdStep::fromJson(const QJsonObject &o)
{
    return {requiredString(o, "ThresholdStep", "color"_L1), optionalReal(o, "ThresholdStep", "value"_L1)};
}

QJsonObject ThresholdStep::toJson() const
{
    return {{u"color"_s, color}, {u"value"_s, orNull(value)}};
}

ThresholdsConfig ThresholdsConfig::fromJson(const QJsonObject &o)
{
    const ThresholdsMode mode = nested(u"mode"_s, [&] { return thresholdsModeFromJson(rawValue(o, "mode"_L1)); });
    const auto steps = optionalArray(o, "ThresholdsConfig", "steps"_L1);
    if (!steps)
        typeError("ThresholdsConfig", "steps"_L1, "a list");
    return {mode, objectList<ThresholdStep>(*steps, "ThresholdsConfig", "steps"_L1)};
}

QJsonObject ThresholdsConfig::toJson() const
{
    return {{u"mode"_s, thresholdsModeWireName(mode)}, {u"steps"_s, toJsonList(steps)}};
}

FieldConfigDefaults FieldConfigDefaults::fromJson(const QJsonObject &o)
{
    constexpr const char *cls = "FieldConfigDefaults";
    FieldConfigDefaults d;
    d.unit = optionalString(o, cls, "unit"_L1);
    d.decimals = optionalWhole(o, cls, "decimals"_L1);
    d.min = optionalReal(o, cls, "min"_L1);
    d.max = optionalReal(o, cls, "max"_L1);
    if (const auto thresholds = optionalObject(o, cls, "thresholds"_L1))
        d.thresholds = nested(u"thresholds"_s, [&] { return ThresholdsConfig::fromJson(*thresholds); });
    // A mapping list that does not read (the older numeric mapping types
    // among them) costs the panel its mappings, not the panel.
    if (const QJsonValue mappings = rawValue(o, "mappings"_L1); !mappings.isNull()) {
        try {
            if (!mappings.isArray())
                typeError(cls, "mappings"_L1, "a list");
            d.mappings = objectList<ValueMapping>(mappings.toArray(), cls, "mappings"_L1);
        } catch (const ModelReadError &error) {
            d.unreadMappings = RefusedElement{mappings, error.field(), error.reason()};
        }
    }
    if (const auto color = optionalObject(o, cls, "color"_L1))
        d.color = nested(u"color"_s, [&] { return ColorConfig::fromJson(*color); });
    d.noValue = optionalString(o, cls, "noValue"_L1);
    d.displayName = optionalString(o, cls, "displayName"_L1);
    d.custom = optionalObject(o, cls, "custom"_L1);
    return d;
}

QJsonObject FieldConfigDefaults::toJson() const
{
    return {
        {u"unit"_s, orNull(unit)},
        {u"decimals"_s, orNull(decimals)},
        {u"min"_s, orNull(min)},
        {u"max"_s, orNull(max)},
        {u"thresholds"_s, modelOrNull(thresholds)},
        {u"mappings"_s, unreadMappings ? unreadMappings->json : listOrNull(mappings)},
        {u"color"_s, modelOrNull(color)},
        {u"noValue"_s, orNull(noValue)},
        {u"displayName"_s, orNull(displayName)},
        {u"custom"_s, orNull(custom)},
    };
}

OverrideMatcher OverrideMatcher::fromJson(const QJsonObject &o)
{
    return {requiredString(o, "OverrideMatcher", "id"_L1), rawValue(o, "options"_L1)};
}

QJsonObject OverrideMatcher::toJson() const
{
    return {{u"id"_s, id}, {u"options"_s, options}};
}

OverrideProperty OverrideProperty::fromJson(const QJsonObject &o)
{
    return {requiredString(o, "OverrideProperty", "id"_L1), rawValue(o, "value"_L1)};
}

QJsonObject OverrideProperty::toJson() const
{
    return {{u"id"_s, id}, {u"value"_s, value}};
}

FieldOverride FieldOverride::fromJson(const QJsonObject &o)
{
    const QJsonObject matcherJson = requiredObject(o, "FieldOverride", "matcher"_L1);
    OverrideMatcher matcher = nested(u"matcher"_s, [&] { return OverrideMatcher::fromJson(matcherJson); });
    const auto properties = optionalArray(o, "FieldOverride", "properties"_L1);
    if (!properties)
        typeError("FieldOverride", "properties"_L1, "a list");
    return {std::move(matcher), objectList<OverrideProperty>(*properties, "FieldOverride", "properties"_L1)};
}

QJsonObject FieldOverride::toJson() const
{
    return {{u"matcher"_s, matcher.toJson()}, {u"properties"_s, toJsonList(properties)}};
}

FieldConfig FieldConfig::fromJson(const QJsonObject &o)
{
    const QJsonObject defaultsJson = requiredObject(o, "FieldConfig", "defaults"_L1);
    FieldConfigDefaults defaults = nested(u"defaults"_s, [&] { return FieldConfigDefaults::fromJson(defaultsJson); });
    const auto overrides = optionalArray(o, "FieldConfig", "overrides"_L1);
    return {std::move(defaults),
            overrides ? objectList<FieldOverride>(*overrides, "FieldConfig", "overrides"_L1) : QList<FieldOverride>{}};
}

QJsonObject FieldConfig::toJson() const
{
    return {{u"defaults"_s, defaults.toJson()}, {u"overrides"_s, toJsonList(overrides)}};
}

} // namespace korvo

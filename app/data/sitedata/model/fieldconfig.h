#pragma once

#include "data/sitedata/model/valuemapping.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

enum class ThresholdsMode { absolute, percentage };

[[nodiscard]] ThresholdsMode thresholdsModeFromJson(const QJsonValue &value);
[[nodiscard]] QString thresholdsModeWireName(ThresholdsMode mode);

// The colour mode of a field; any mode the evaluators do not know colours by thresholds.
struct ColorConfig {
    QString mode;
    std::optional<QString> fixedColor;
    std::optional<QString> seriesBy;

    [[nodiscard]] static ColorConfig fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const ColorConfig &, const ColorConfig &) = default;
};

// An absent value marks the base step below every other step.
struct ThresholdStep {
    QString color;
    std::optional<double> value;

    [[nodiscard]] static ThresholdStep fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const ThresholdStep &, const ThresholdStep &) = default;
};

struct ThresholdsConfig {
    ThresholdsMode mode = ThresholdsMode::absolute;
    QList<ThresholdStep> steps;

    [[nodiscard]] static ThresholdsConfig fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const ThresholdsConfig &, const ThresholdsConfig &) = default;
};

// An element of a dashboard that could not be read, and why.
struct RefusedElement {
    QJsonValue json;
    // The path of what could not be read within the element ("gridPos.w").
    QString field;
    QString reason;

    // "<field> <reason>", or the reason alone.
    [[nodiscard]] QString fieldAndReason() const;
    friend bool operator==(const RefusedElement &, const RefusedElement &) = default;
};

// Display settings of a field; every setting may be absent.
struct FieldConfigDefaults {
    std::optional<QString> unit;
    std::optional<int> decimals;
    std::optional<double> min;
    std::optional<double> max;
    std::optional<ThresholdsConfig> thresholds;
    std::optional<QList<ValueMapping>> mappings;
    std::optional<ColorConfig> color;
    std::optional<QString> noValue;
    std::optional<QString> displayName;
    std::optional<QJsonObject> custom;
    // A "mappings" list that did not read: dropped alone (the field shows its
    // values unmapped, `mappings` stays absent) and written back as it came.
    std::optional<RefusedElement> unreadMappings;

    [[nodiscard]] static FieldConfigDefaults fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const FieldConfigDefaults &, const FieldConfigDefaults &) = default;
};

// Options is raw JSON; for "byName" the field's name.
struct OverrideMatcher {
    QString id;
    QJsonValue options;

    [[nodiscard]] static OverrideMatcher fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const OverrideMatcher &, const OverrideMatcher &) = default;
};

struct OverrideProperty {
    QString id;
    QJsonValue value;

    [[nodiscard]] static OverrideProperty fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const OverrideProperty &, const OverrideProperty &) = default;
};

struct FieldOverride {
    OverrideMatcher matcher;
    QList<OverrideProperty> properties;

    [[nodiscard]] static FieldOverride fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const FieldOverride &, const FieldOverride &) = default;
};

// A panel's field configuration: defaults and per-field overrides.
struct FieldConfig {
    FieldConfigDefaults defaults;
    QList<FieldOverride> overrides;

    [[nodiscard]] static FieldConfig fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const FieldConfig &, const FieldConfig &) = default;
};

} // namespace korvo

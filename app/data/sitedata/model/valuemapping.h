/*
 * Declares the value mappings of a field as plain value types with JSON conversion. A ValueMapping
 * wraps a variant of four structs, each pairing its options with a type string; the options lead
 * to a MappingResult, which says what to show. Mappings come either from fromJson or from the four
 * factories, and consumers look inside through mapping().
 */
#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <variant>

namespace korvo {

enum class SpecialValueMatch { nullValue, nan, nullAndNan, trueValue, falseValue, empty };

// Throws ModelArgumentError when the value is null, undefined or not one of the six names;
// specialValueMatchWireName is the way back.
[[nodiscard]] SpecialValueMatch specialValueMatchFromJson(const QJsonValue &value);
[[nodiscard]] QString specialValueMatchWireName(SpecialValueMatch match);

// What a matching mapping shows.
struct MappingResult {
    // The three parts are independent of one another: an absent one is written as null and differs
    // from an empty text or an index of 0.
    std::optional<QString> text;
    std::optional<QString> color;
    std::optional<int> index;

    [[nodiscard]] static MappingResult fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const MappingResult &, const MappingResult &) = default;
};

// An absent end of the range is open.
struct RangeOptions {
    MappingResult result;
    std::optional<double> from;
    std::optional<double> to;

    [[nodiscard]] static RangeOptions fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const RangeOptions &, const RangeOptions &) = default;
};

struct SpecialOptions {
    // The default serves default construction alone; when reading, a missing match is an error.
    SpecialValueMatch match = SpecialValueMatch::nullValue;
    MappingResult result;

    [[nodiscard]] static SpecialOptions fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const SpecialOptions &, const SpecialOptions &) = default;
};

struct RegexOptions {
    QString pattern;
    MappingResult result;

    [[nodiscard]] static RegexOptions fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const RegexOptions &, const RegexOptions &) = default;
};

// The four mapping variants keep the type string they were read with and
// write it back, but compare by their options only.
struct ValueToTextMapping {
    QMap<QString, MappingResult> options;
    // The factories rely on this default, as they set just the options.
    QString type = QStringLiteral("value");
    // Leaving out the type loses nothing between mappings that were read or made by the factories,
    // because there the type string follows from the variant.
    friend bool operator==(const ValueToTextMapping &a, const ValueToTextMapping &b) { return a.options == b.options; }
};

struct RangeToTextMapping {
    RangeOptions options;
    QString type = QStringLiteral("range");
    friend bool operator==(const RangeToTextMapping &a, const RangeToTextMapping &b) { return a.options == b.options; }
};

struct SpecialValueMapping {
    SpecialOptions options;
    QString type = QStringLiteral("special");
    friend bool operator==(const SpecialValueMapping &a, const SpecialValueMapping &b) { return a.options == b.options; }
};

struct RegexToTextMapping {
    RegexOptions options;
    QString type = QStringLiteral("regex");
    friend bool operator==(const RegexToTextMapping &a, const RegexToTextMapping &b) { return a.options == b.options; }
};

// A value mapping of a field: one of four variants told apart by "type".
class ValueMapping {
public:
    using Variant = std::variant<ValueToTextMapping, RangeToTextMapping, SpecialValueMapping, RegexToTextMapping>;

    // The variant's type string is taken unchecked. Whoever builds a variant directly must keep
    // its default type, because toJson writes that string and fromJson chooses the variant by it.
    explicit ValueMapping(Variant mapping) : m_mapping(std::move(mapping)) {}

    [[nodiscard]] static ValueMapping valueToText(QMap<QString, MappingResult> options);
    [[nodiscard]] static ValueMapping rangeToText(RangeOptions options);
    [[nodiscard]] static ValueMapping special(SpecialOptions options);
    [[nodiscard]] static ValueMapping regex(RegexOptions options);

    // Throws JsonReadError for a type other than the four.
    [[nodiscard]] static ValueMapping fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;

    // The reference points into this object and must not outlive it.
    [[nodiscard]] const Variant &mapping() const { return m_mapping; }

    // Compares which variant is held first, then uses that variant's own comparison, so a range
    // mapping and a regex mapping are unequal whatever their options.
    friend bool operator==(const ValueMapping &, const ValueMapping &) = default;

private:
    Variant m_mapping;
};

} // namespace korvo

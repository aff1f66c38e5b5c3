#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace korvo {

// One formatted value, made by the display processing of dashboard values and
// read by the reading renderers. Equality compares numbers by value with two
// NaNs counting as equal, so a value that is "not a number" equals itself.
struct DisplayValue {
    QString text;                  // the formatted number or mapped text, without prefix and suffix
    double numeric = 0.0;          // the number that was formatted
    std::optional<QString> prefix; // unit or currency part before the text
    std::optional<QString> suffix; // unit or currency part after the text
    std::optional<QString> color;  // the colour name or value that thresholds or mappings chose
    std::optional<double> percent; // the position within the range, for gauges
    std::optional<QString> title;  // a title for the value, when it has one

    // "DisplayValue(text: 12.5, numeric: 12.5, prefix: null, ...)": every field
    // by name, absent ones as null.
    [[nodiscard]] QString toString() const;

    friend bool operator==(const DisplayValue &a, const DisplayValue &b);
};

[[nodiscard]] size_t qHash(const DisplayValue &value, size_t seed = 0) noexcept;

} // namespace korvo

template<>
struct std::hash<korvo::DisplayValue> {
    size_t operator()(const korvo::DisplayValue &value) const noexcept { return korvo::qHash(value); }
};

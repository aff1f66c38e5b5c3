#pragma once

// The resolved reading of a single-value panel: its texts and number, its
// safety family, the side of the normal band it lies on, the limit it crossed
// and its place on its scale.

#include "rendering/readings/banddomain.h"
#include "rendering/readings/safetyfamily.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <cmath>
#include <optional>

namespace korvo {

// On which side of the normal (neutral) band a reading lies.
enum class ReadingDirection { none, high, low };

// "ReadingDirection.high" and so on.
[[nodiscard]] QString toString(ReadingDirection direction);

struct ReadingState {
    QString label;                      // the panel's title
    QString text;                       // prefix, text and suffix joined
    QString displayText;                // the display value's text alone
    std::optional<QString> prefix;
    std::optional<QString> suffix;      // the unit
    double value = std::nan("");        // NaN when there is no number
    bool mapped = false;                // a state text rather than a measurement
    std::optional<QString> mappedText;  // the display text when mapped
    SafetyFamily family = SafetyFamily::neutral;
    ReadingDirection direction = ReadingDirection::none;
    bool outer = false;                 // beyond a further non-normal band
    std::optional<BandDomain> domain;
    QList<BandSegment> segments;        // the domain's segments, empty without one
    std::optional<int> activeSegment;   // position in segments of the band holding the reading
    bool pegged = false;                // the value lies outside the domain
    bool isStale = false;
    bool noData = false;
    std::optional<QString> limitText;   // the crossed threshold, formatted like the value

    // "ReadingState(Boiler: \"85 °C\" SafetyFamily.warning ReadingDirection.high
    // active=1 domain=BandDomain(...))", with " outer", " mapped", " noData" and
    // " pegged" after the direction for each flag that is set; absent values
    // as null.
    [[nodiscard]] QString toString() const;

    // Two NaN values are equal here.
    friend bool operator==(const ReadingState &a, const ReadingState &b);
};

// Every field but segments; a NaN value hashes as the text "NaN".
[[nodiscard]] size_t qHash(const ReadingState &state, size_t seed = 0) noexcept;

} // namespace korvo

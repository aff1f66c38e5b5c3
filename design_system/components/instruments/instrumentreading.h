#pragma once

// The one input every instrument draws: a value with its scale, bands,
// safety state and texts. The dashboard layer fills it; the design system
// never computes one.

#include "design_system/components/instruments/instrumentenums.h"
#include "design_system/components/instruments/instrumentscale.h"

#include <QColor>
#include <QDebug>
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

namespace korvo::ds {

// Immutable. Equality compares every field in declaration order, with two
// NaN values counting as equal; the hash leaves the mark labels out.
class InstrumentReading {
public:
    // Every field, in declaration order; there are no defaults.
    InstrumentReading(QString label, QString text, std::optional<QString> prefix, std::optional<QString> suffix,
                      double value, InstrumentFamily family, InstrumentDirection direction, bool outer, bool mapped,
                      std::optional<QString> mappedText, bool mappedLit, std::optional<double> domainMin,
                      std::optional<double> domainMax, QList<InstrumentSegment> segments,
                      std::optional<int> activeSegment, bool pegged, bool stale, bool noData,
                      std::optional<QString> limitText, bool isPrimary, QList<InstrumentMarkLabel> markLabels);

    [[nodiscard]] const QString &label() const { return m_label; }
    // The formatted value without prefix and suffix.
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] const std::optional<QString> &prefix() const { return m_prefix; }
    // The unit text after the value, untrimmed.
    [[nodiscard]] const std::optional<QString> &suffix() const { return m_suffix; }
    // NaN when there is no numeric value.
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] InstrumentFamily family() const { return m_family; }
    [[nodiscard]] InstrumentDirection direction() const { return m_direction; }
    // Past a second limit on the side of `direction`.
    [[nodiscard]] bool outer() const { return m_outer; }
    // The text is a state word from a value mapping, or the value is text.
    [[nodiscard]] bool mapped() const { return m_mapped; }
    [[nodiscard]] const std::optional<QString> &mappedText() const { return m_mappedText; }
    // Whether a mapped state draws lit; always true when not mapped.
    [[nodiscard]] bool mappedLit() const { return m_mappedLit; }
    // Both present or both absent; min below max when present.
    [[nodiscard]] std::optional<double> domainMin() const { return m_domainMin; }
    [[nodiscard]] std::optional<double> domainMax() const { return m_domainMax; }
    [[nodiscard]] const QList<InstrumentSegment> &segments() const { return m_segments; }
    // Index into segments() of the band holding the value.
    [[nodiscard]] std::optional<int> activeSegment() const { return m_activeSegment; }
    // The value lies outside the domain.
    [[nodiscard]] bool pegged() const { return m_pegged; }
    [[nodiscard]] bool stale() const { return m_stale; }
    [[nodiscard]] bool noData() const { return m_noData; }
    // The crossed limit, formatted; only with a direction.
    [[nodiscard]] const std::optional<QString> &limitText() const { return m_limitText; }
    [[nodiscard]] bool isPrimary() const { return m_isPrimary; }
    // Ascending by value.
    [[nodiscard]] const QList<InstrumentMarkLabel> &markLabels() const { return m_markLabels; }

    // The suffix trimmed; empty without one.
    [[nodiscard]] QString unit() const;
    // The prefix (if any) directly followed by the text.
    [[nodiscard]] QString valueText() const;
    // For logs and test failures.
    [[nodiscard]] QString toString() const;

    friend bool operator==(const InstrumentReading &a, const InstrumentReading &b);

private:
    QString m_label;
    QString m_text;
    std::optional<QString> m_prefix;
    std::optional<QString> m_suffix;
    double m_value;
    InstrumentFamily m_family;
    InstrumentDirection m_direction;
    bool m_outer;
    bool m_mapped;
    std::optional<QString> m_mappedText;
    bool m_mappedLit;
    std::optional<double> m_domainMin;
    std::optional<double> m_domainMax;
    QList<InstrumentSegment> m_segments;
    std::optional<int> m_activeSegment;
    bool m_pegged;
    bool m_stale;
    bool m_noData;
    std::optional<QString> m_limitText;
    bool m_isPrimary;
    QList<InstrumentMarkLabel> m_markLabels;
};

[[nodiscard]] size_t qHash(const InstrumentReading &reading, size_t seed = 0) noexcept;

QDebug operator<<(QDebug debug, const InstrumentReading &reading);

// Whether a value-mapped state draws lit: not when its colour name (trimmed,
// lower-cased, one shade prefix off) is text, gray, grey or transparent; not
// without a colour or with a fully transparent one; else when the colour's
// HSL saturation is at least 0.15. Names starting with "#" are ignored.
[[nodiscard]] bool mappedStateIsLit(const std::optional<QColor> &color, const std::optional<QString> &colorName);

} // namespace korvo::ds

#pragma once

#include <QColor>
#include <QHash>

#include <cstddef>

namespace korvo::ds {

// WCAG 2 relative luminance (alpha ignored).
[[nodiscard]] double relativeLuminance(const QColor &color);

// (L1 + 0.05) / (L2 + 0.05), lighter over darker: 1 for equal colours, 21 for
// black on white; symmetric.
[[nodiscard]] double contrastRatio(const QColor &a, const QColor &b);

// preferred when its contrast with background reaches 3.0, else fallback.
[[nodiscard]] QColor readableForeground(const QColor &background, const QColor &preferred, const QColor &fallback);

// Remembers graded text colours by (text, background) ARGB pair. Cleared as a
// whole when a miss finds it above 512 entries, so it never exceeds 513 and
// needs no per-entry bookkeeping.
class TextGradeMemo
{
public:
    static constexpr std::size_t kClearAbove = 512;

    [[nodiscard]] const QColor *find(const QColor &text, const QColor &background) const;
    void store(const QColor &text, const QColor &background, const QColor &graded);
    [[nodiscard]] std::size_t size() const { return static_cast<std::size_t>(m_entries.size()); }
    void clear() { m_entries.clear(); }

private:
    QHash<quint64, QColor> m_entries;
};

// The process-wide memo that textGradeOf(text, background) uses.
[[nodiscard]] TextGradeMemo &textGradeMemo();

// A colour of the text's hue, saturation and alpha whose contrast with the
// background reaches 4.5 where the lightness range allows: lightness moves in
// steps of 0.025 (darker on light backgrounds, lighter on dark ones), at most
// 40 steps; the last colour reached is the answer.
[[nodiscard]] QColor textGradeOf(const QColor &text, const QColor &background);
[[nodiscard]] QColor textGradeOf(const QColor &text, const QColor &background, TextGradeMemo &memo);

} // namespace korvo::ds

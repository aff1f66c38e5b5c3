#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <limits>
#include <memory>
#include <optional>

class QQuickItem;

namespace korvo::ds {

// What a text element at some place in the item tree inherits: the ambient
// font and the platform's bold-text request. (Qt's text layout takes no
// locale or text scale, so neither is part of it.)
struct TextEnvironment
{
    QFont ambientFont;
    bool boldText = false;
};

// The environment of `context`: the font of the nearest control or window
// that carries one (else the application font); no platform on which Korvo
// runs asks for bold text.
[[nodiscard]] TextEnvironment textEnvironmentOf(const QQuickItem *context);

// Measures a text exactly as a plain-text QML Text with the same font would
// lay it out: left to right, wrapped at word boundaries (anywhere inside a
// word longer than the width), limited to maxLines when given. The model:
// - each line is one QTextLine of the font, stacked without gaps;
// - with setLineHeight(px) every line box is px high instead (a Text with
//   lineHeightMode FixedHeight and lineHeight px: a style's line-height
//   factor times its font size), the glyphs keeping their place at the top
//   of the box;
// - height is the sum of the line boxes laid out (at most maxLines of them),
//   plus, with a fixed box, the whole pixels by which the font's rounded-up
//   height exceeds the box (what a Text adds; Qt 6.4);
//   eliding the last line (Text.ElideRight) changes neither height nor line
//   count, so a Text with the same maximumLineCount and width is as high;
// - firstBaseline is the distance from the top to the first line's
//   baseline (a Text's baselineOffset).
// No item is made per measurement: a layout costs one QTextLayout pass, so
// callers may measure freely at layout time. Lay it out once, read what is
// needed and drop it.
class PaintedTextPainter {
public:
    PaintedTextPainter(const QString &text, const QFont &font, std::optional<int> maxLines);

    // A fixed height for every line box, in logical pixels; none restores
    // the font's own line height. Set before layout().
    void setLineHeight(std::optional<double> pixels);
    [[nodiscard]] std::optional<double> lineHeight() const { return m_lineHeight; }

    // Without a maximum width the text takes its natural width.
    void layout(double maxWidth = std::numeric_limits<double>::infinity());

    [[nodiscard]] QFont font() const;
    [[nodiscard]] std::optional<int> maxLines() const;
    // The laid-out width: the widest line, at most the maximum width.
    [[nodiscard]] double width() const;
    [[nodiscard]] double height() const;
    [[nodiscard]] int lineCount() const;
    [[nodiscard]] bool didExceedMaxLines() const;
    // From the top to the first line's baseline; 0 for an empty layout.
    [[nodiscard]] double firstBaseline() const;

private:
    QTextLayout m_layout;
    std::optional<int> m_maxLines;
    std::optional<double> m_lineHeight;
    double m_baseline = 0;
    double m_width = 0;
    double m_height = 0;
    int m_lines = 0;
    bool m_exceeded = false;
};

// A painter for `text` in `style` at `context`. Attributes the style leaves
// unset (its QFont resolve mask) are filled from the ambient font; a platform
// request for bold text sets weight 700.
[[nodiscard]] std::unique_ptr<PaintedTextPainter> paintedTextPainter(const TextEnvironment &environment,
                                                                     const QFont &style, const QString &text,
                                                                     std::optional<int> maxLines = std::nullopt);
[[nodiscard]] std::unique_ptr<PaintedTextPainter> paintedTextPainter(const QQuickItem *context, const QFont &style,
                                                                     const QString &text,
                                                                     std::optional<int> maxLines = std::nullopt);

} // namespace korvo::ds

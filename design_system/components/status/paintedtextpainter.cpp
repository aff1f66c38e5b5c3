/*
 * Lays out text with QTextLayout outside any text element and reports its size, baseline and line
 * count. The paintedTextPainter() functions first complete the font from the item's surroundings,
 * found by textEnvironmentOf(), and then build a painter from it. layout() must run before the
 * measurements are read, and they describe its latest call.
 */
#include "design_system/components/status/paintedtextpainter.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QFontMetricsF>
#include <QTextLine>

#include <cmath>

namespace korvo::ds {

namespace {
// Wide enough for any single line, small enough for QTextLayout's fixed point.
constexpr double kUnbounded = 1e6;

// Controls, popups and application windows carry a propagating font.
std::optional<QFont> fontOf(const QObject *object)
{
    if (!object) {
        return std::nullopt;
    }
    // The classes are matched by name, so their C++ types are not needed here.
    if (!object->inherits("QQuickControl") && !object->inherits("QQuickPopupItem")
        && !object->inherits("QQuickApplicationWindow")) {
        return std::nullopt;
    }
    const QVariant font = object->property("font");
    // A missing property comes back as an invalid variant and is turned away here as well.
    if (font.userType() != QMetaType::QFont) {
        return std::nullopt;
    }
    return font.value<QFont>();
}
} // namespace

TextEnvironment textEnvironmentOf(const QQuickItem *context)
{
    TextEnvironment environment;
    environment.ambientFont = QGuiApplication::font();
    // Walks from the item upwards and stops at the first font found, so the closest control wins
    // over outer ones; the window is asked only when no item has one, and the application font
    // remains as the last resort.
    for (const QQuickItem *item = context; item; item = item->parentItem()) {
        if (auto font = fontOf(item)) {
            environment.ambientFont = *font;
            return environment;
        }
    }
    if (context && context->window()) {
        if (auto font = fontOf(context->window())) {
            environment.ambientFont = *font;
        }
    }
    return environment;
}

PaintedTextPainter::PaintedTextPainter(const QString &text, const QFont &font, std::optional<int> maxLines)
    : m_maxLines(maxLines)
{
    QString shaped = text;
    // QTextLayout handles a single paragraph and breaks lines at the separator character, not at a
    // newline.
    shaped.replace(u'\n', QChar::LineSeparator);
    m_layout.setText(shaped);
    m_layout.setFont(font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(false);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
}

void PaintedTextPainter::setLineHeight(std::optional<double> pixels)
{
    // Zero, negative and non-finite heights count as unset, so each line then keeps its own
    // height.
    m_lineHeight = pixels && std::isfinite(*pixels) && *pixels > 0 ? pixels : std::nullopt;
}

void PaintedTextPainter::layout(double maxWidth)
{
    // An infinite width, or one that is not a number, means no limit.
    const bool bounded = std::isfinite(maxWidth);
    // Cleared on each call, so that laying out again at another width starts from nothing.
    m_width = 0;
    m_height = 0;
    m_baseline = 0;
    m_lines = 0;
    m_exceeded = false;
    m_layout.beginLayout();
    double y = 0;
    while (true) {
        QTextLine line = m_layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // Checked after a further line has been created, so the flag means that text really was
        // left over: three lines with a limit of 2 set it, exactly two do not. The extra line is
        // not counted or measured.
        if (m_maxLines && m_lines >= *m_maxLines) {
            m_exceeded = true;
            break;
        }
        if (bounded) {
            line.setLineWidth(std::max(0.0, maxWidth));
        } else {
            line.setLineWidth(kUnbounded);
        }
        line.setPosition(QPointF(0, y));
        if (m_lines == 0) {
            m_baseline = line.ascent();
        }
        // A fixed line height replaces the natural one, so lines advance evenly even where
        // fallback fonts are taller.
        y += m_lineHeight ? *m_lineHeight : line.height();
        m_width = std::max(m_width, line.naturalTextWidth());
        ++m_lines;
    }
    m_layout.endLayout();
    m_height = y;
    if (m_lineHeight && m_lines > 0) {
        // A Text with a fixed line height adds the whole-pixel part of its
        // font height (rounded up, as QTextLine does) over the line box.
        const double fontHeight = std::ceil(QFontMetricsF(m_layout.font()).height());
        // With a line height of 20, two lines give 40; a font height of 23.4 rounds up to 24 and
        // adds 4, making 44. A font height of 18 makes the difference negative and gives 38. The
        // cast drops the fraction towards zero, and the correction is applied once, not per line.
        m_height += static_cast<int>(fontHeight - *m_lineHeight);
    }
    if (bounded) {
        // Keeps the reported width within the limit even when a line's natural width is larger, as
        // with a single character wider than the room.
        m_width = std::min(m_width, std::max(0.0, maxWidth));
    }
}

QFont PaintedTextPainter::font() const { return m_layout.font(); }
std::optional<int> PaintedTextPainter::maxLines() const { return m_maxLines; }
double PaintedTextPainter::width() const { return m_width; }
double PaintedTextPainter::height() const { return m_height; }
int PaintedTextPainter::lineCount() const { return m_lines; }
bool PaintedTextPainter::didExceedMaxLines() const { return m_exceeded; }
double PaintedTextPainter::firstBaseline() const { return m_baseline; }

std::unique_ptr<PaintedTextPainter> paintedTextPainter(const TextEnvironment &environment, const QFont &style,
                                                       const QString &text, std::optional<int> maxLines)
{
    // Attributes set on the style win, and those it leaves unset come from the ambient font.
    QFont font = style.resolve(environment.ambientFont);
    if (environment.boldText) {
        // Applied after resolving, so it overrides the weight from either font.
        font.setWeight(QFont::Bold);
    }
    return std::make_unique<PaintedTextPainter>(text, font, maxLines);
}

std::unique_ptr<PaintedTextPainter> paintedTextPainter(const QQuickItem *context, const QFont &style,
                                                       const QString &text, std::optional<int> maxLines)
{
    return paintedTextPainter(textEnvironmentOf(context), style, text, maxLines);
}

} // namespace korvo::ds

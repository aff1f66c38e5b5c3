#pragma once
// The user's marks on a report's screenshot, kept apart from the picture
// while they work: freehand circles and areas to hide. Every coordinate is in
// pixels of the screenshot (origin top left), never in screen units, so the
// preview and the baked picture agree.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <variant>

namespace korvo {

enum class MarkupTool { circle, redact };

// One freehand stroke, its points in drawing order; fixed once drawn.
struct CircleMark {
    QList<QPointF> points;
    friend bool operator==(const CircleMark &, const CircleMark &) = default;
};

// An area to erase from the picture.
struct RedactionMark {
    QRectF rect;
    friend bool operator==(const RedactionMark &, const RedactionMark &) = default;
};

using ReportMark = std::variant<CircleMark, RedactionMark>;

class ReportMarkup {
public:
    ReportMarkup() = default;
    explicit ReportMarkup(QList<ReportMark> marks) : m_marks(std::move(marks)) {}

    // In the order drawn.
    [[nodiscard]] const QList<ReportMark> &marks() const { return m_marks; }
    [[nodiscard]] bool isEmpty() const { return m_marks.isEmpty(); }
    [[nodiscard]] int circles() const;
    [[nodiscard]] int redactions() const;
    // "2 circled · 1 hidden", either part left out at zero; empty without marks.
    [[nodiscard]] QString summary() const;

    friend bool operator==(const ReportMarkup &, const ReportMarkup &) = default;

private:
    QList<ReportMark> m_marks;
};

// Width of circle strokes in image pixels: width / 220, within 3 .. 12.
[[nodiscard]] double markStrokeWidth(double imageWidth);

struct FittedFrame {
    QRectF frame;
    double scale = 1;
};
// Where an image of `image` size is drawn inside `box`, aspect kept and
// centred; the empty frame at the origin with scale 1 when a side is not
// positive.
[[nodiscard]] FittedFrame fittedFrame(QSizeF image, QSizeF box);

// The annotator's editing state over one screenshot: the marks so far, the
// tool, and the mark being dragged. Points arrive in canvas units and are
// mapped into image pixels, clamped to the picture.
class ReportAnnotator {
public:
    // Strokes need this many points, hidden areas more than this many pixels
    // each way, or a drag leaves no mark (a tap is not a circle).
    static constexpr int minStrokePoints = 2;
    static constexpr double minRedactionSide = 2;

    explicit ReportAnnotator(const ReportMarkup &start = {}) : m_marks(start.marks()) {}

    // Zero until the picture is decoded; every point then maps to (0, 0).
    void setImageSize(QSizeF size) { m_imageSize = size; }
    [[nodiscard]] QSizeF imageSize() const { return m_imageSize; }

    [[nodiscard]] const QList<ReportMark> &marks() const { return m_marks; }
    [[nodiscard]] MarkupTool tool() const { return m_tool; }
    void setTool(MarkupTool tool) { m_tool = tool; }

    // The mark being dragged: the stroke when it has points, else the area.
    [[nodiscard]] std::optional<ReportMark> pending() const;

    [[nodiscard]] QPointF toImage(QPointF canvasPoint, QSizeF canvasSize) const;

    // One drag gesture on the canvas; finish on its end or cancel.
    void start(QPointF canvasPoint, QSizeF canvasSize);
    void extend(QPointF canvasPoint, QSizeF canvasSize);
    void finish();

    [[nodiscard]] bool canEdit() const { return !m_marks.isEmpty(); }
    void undo();
    void clear();

    // What "Done" hands back.
    [[nodiscard]] ReportMarkup result() const { return ReportMarkup(m_marks); }

private:
    QSizeF m_imageSize;
    QList<ReportMark> m_marks;
    MarkupTool m_tool = MarkupTool::circle;
    std::optional<QList<QPointF>> m_stroke;
    std::optional<QPointF> m_anchor;
    std::optional<QRectF> m_rectangle;
};

} // namespace korvo

/*
 * Turns gauge inputs, theme and measured text heights into a resolved face, then paints it.
 * measureGauge finds the text heights, and GaugeMeasureCache repeats that work only for a new key.
 * gaugeFaceFor combines those heights with the available size to fix every box, font and colour.
 * paintGaugeFace then draws from the face alone, with no access to the inputs or the theme.
 * Measuring and painting share the same styles and line helpers, so a change to one text's font or
 * line height must reach both.
 */
#include "design_system/components/instruments/korvogaugepainter.h"

#include "design_system/color/legibility.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

const QString kGaugeDash = u"—"_s;

// NaN counts as equal to NaN here. With plain ==, inputs holding a NaN value would differ from
// their own copy and look changed on every comparison.
bool gaugePainterSame(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool gaugeShowsNoNumber(GaugeState state) { return state == GaugeState::noData || state == GaugeState::loading; }

QString gaugeCaption(GaugeState state) { return state == GaugeState::loading ? u"LOADING"_s : u"NO DATA"_s; }

// The style's font merged over the ambient one, as it is measured.
QFont gaugeMerged(const TextEnvironment &environment, const QFont &style)
{
    return paintedTextPainter(environment, style, QString())->font();
}

struct GaugeLine {
    double width = 0;
    double height = 0;
};

// One unwrapped line; an empty text measures as "0".
GaugeLine gaugeLineOf(const QFont &font, const QString &text, std::optional<double> lineHeight = std::nullopt)
{
    // The "0" stands in so that an empty text still yields a full line's height; its width is then
    // reported as 0.
    PaintedTextPainter layout(text.isEmpty() ? u"0"_s : text, font, 1);
    layout.setLineHeight(lineHeight);
    layout.layout();
    return {text.isEmpty() ? 0.0 : layout.width(), layout.height()};
}

// The value text and, after a space, the unit: widths and the row's height.
struct GaugeInlineMeasure {
    double valueWidth = 0;
    double unitWidth = 0; // the space included
    double height = 0;
};

// The row is as tall as the taller of its two lines. With a value line of 20 and a unit line of 11
// the height is 20. The unit is expected trimmed, because the separating space is added and
// measured here.
GaugeInlineMeasure gaugeInlineOf(const GaugeTextStyles &styles, const QString &valueText, const QString &unit)
{
    const GaugeLine value = gaugeLineOf(styles.value, valueText, styles.valueLine);
    GaugeInlineMeasure m{value.width, 0, value.height};
    if (!unit.isEmpty()) {
        const GaugeLine tail = gaugeLineOf(styles.unit, u' ' + unit, styles.unitLine);
        m.unitWidth = tail.width;
        m.height = std::max(m.height, tail.height);
    }
    return m;
}

// A size larger than the box is not clamped: it overhangs equally on opposite sides. A width of 60
// in a box from 0 to 40 starts at -10.
QRectF gaugeCentred(QSizeF size, const QRectF &box)
{
    return {box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(), size.height()};
}

} // namespace

bool operator==(const KorvoGaugeInputs &a, const KorvoGaugeInputs &b)
{
    // Doubles go through the NaN-aware test, and the colour is compared by its 8-bit RGBA value,
    // so two colours specified differently but with the same RGBA are equal.
    return gaugePainterSame(a.value, b.value) && a.valueText == b.valueText && a.unit == b.unit
        && gaugePainterSame(a.min, b.min) && gaugePainterSame(a.max, b.max) && a.bands == b.bands
        && a.color.rgba() == b.color.rgba() && a.state == b.state && a.palette == b.palette && a.size == b.size
        && a.title == b.title;
}

GaugeColors _resolveColors(const KorvoGaugeInputs &inputs, GaugeState effectiveState, const FernloColors &colors)
{
    // The arc keeps the input colour, while the text gets a grade of it chosen against the
    // surface.
    GaugeColors out{inputs.color, textGradeOf(inputs.color, colors.surface)};
    if (effectiveState == GaugeState::stale) {
        // This sets the arc's alpha rather than scaling it, so an input colour that was already
        // translucent also ends at 0.85.
        out.arc.setAlphaF(0.85f);
        out.text = colors.neutral;
    }
    return out;
}

// The one source of the gauge's fonts: measureGauge, gaugeMinInlineWidth and gaugeFaceFor all call
// it, which keeps measured and painted sizes in step. From the typography's styles it reads only
// figureLarge and micro, the two that GaugeMeasureKey carries.
GaugeTextStyles gaugeTextStylesFor(const KorvoGaugeGeometry &geometry, const FernloTypography &type,
                                   const TextEnvironment &environment)
{
    GaugeTextStyles s;
    s.value = gaugeMerged(environment, type.figureLarge.withFontSize(geometry.valueSize).font());
    s.valueLine = geometry.valueSize;
    FernloTextStyle unit = type.figureLarge.withFontSize(geometry.unitSize);
    unit.fontWeight = 500;
    s.unit = gaugeMerged(environment, unit.font());
    // A unit size of 10 gives a line of 11.
    s.unitLine = 1.1 * geometry.unitSize;
    FernloTextStyle caps = type.micro;
    caps.fontWeight = 600;
    caps.letterSpacing = 0.8;
    s.microcaps = gaugeMerged(environment, caps.font());
    s.micro = gaugeMerged(environment, type.micro.font());
    return s;
}

GaugeMeasures measureGauge(const GaugeMeasureKey &key)
{
    // The typography is rebuilt from the key alone, then its two base styles are replaced by the
    // key's. Anything new that affects the heights must be added to the key too, or the cache
    // would return heights measured for an older look.
    FernloTypography type = FernloTypography::scaled(key.scale);
    type.figureLarge = key.valueBase;
    type.micro = key.microBase;
    const TextEnvironment environment{key.ambientFont, key.boldText};
    const GaugeTextStyles styles = gaugeTextStylesFor(_geometryFor(key.size, key.scale), type, environment);
    GaugeMeasures m;
    if (gaugeShowsNoNumber(key.effectiveState)) {
        // Dash above caption, the same stack that gaugePaintNoNumber draws. The caption has no
        // fixed line height, so it takes the font's own.
        m.stackedLockupHeight = gaugeLineOf(styles.value, kGaugeDash, styles.valueLine).height
            + gaugeLineOf(styles.microcaps, gaugeCaption(key.effectiveState)).height;
    } else {
        // Trimmed as in gaugeFaceFor, so a unit of blanks adds no second line.
        const QString unit = key.unit.trimmed();
        m.stackedLockupHeight = gaugeLineOf(styles.value, key.valueText, styles.valueLine).height;
        if (!unit.isEmpty())
            m.stackedLockupHeight += gaugeLineOf(styles.unit, unit, styles.unitLine).height;
    }
    m.microTextHeight = gaugeLineOf(styles.micro, u"0"_s).height;
    return m;
}

// Holds a single entry: two keys used in turn miss each time. The returned reference is to the
// member, so a later miss changes what an earlier caller sees through it; copy the result to keep
// it.
const GaugeMeasures &GaugeMeasureCache::measure(const GaugeMeasureKey &key)
{
    if (!m_key || !(*m_key == key)) {
        m_key = key;
        m_measures = measureGauge(key);
        ++m_misses;
    }
    return m_measures;
}

double gaugeMinInlineWidth(const TextEnvironment &environment, const FernloTypography &type, const QString &unit,
                           const QString &valueText)
{
    const GaugeTextStyles styles =
        gaugeTextStylesFor(_geometryFor(KorvoGaugeSize::micro, type.scale), type, environment);
    // gaugeInlineOf adds the space before the unit, so the unit is passed trimmed; an empty one
    // adds neither space nor width.
    const GaugeInlineMeasure m = gaugeInlineOf(styles, valueText, unit.trimmed());
    return m.valueWidth + m.unitWidth + 28;
}

QString gaugeSpokenValue(const KorvoGaugeInputs &inputs)
{
    // The effective state also depends on the value, so the stored state alone does not decide
    // what is spoken.
    switch (_effectiveState(inputs.state, inputs.value)) {
    case GaugeState::noData:
        return u"no data"_s;
    case GaugeState::loading:
        return u"loading"_s;
    default:
        // The unit is joined untrimmed and with no space added: "72" and " %" give "72 %", but
        // "72" and "%" give "72%".
        return inputs.valueText + inputs.unit;
    }
}

// The measures must come from the same inputs, theme and environment as the other arguments: the
// fonts are resolved afresh here, but the stacked height is taken from the measures as given.
KorvoGaugeFace gaugeFaceFor(const KorvoGaugeInputs &inputs, const KorvoGaugeTheme &theme,
                            const TextEnvironment &environment, const GaugeMeasures &measures, QSizeF available)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const KorvoGaugeGeometry geometry = _geometryFor(inputs.size, theme.type.scale);
    // A width or height of zero or less means unbounded and is passed to the layout as infinity.
    const double w = available.width() > 0 ? available.width() : inf;
    const double h = available.height() > 0 ? available.height() : inf;

    KorvoGaugeFace face;
    face.effectiveState = _effectiveState(inputs.state, inputs.value);
    face.layout = gaugeLayoutFor(inputs.size, geometry, w, h, measures.stackedLockupHeight, measures.microTextHeight);
    face.styles = gaugeTextStylesFor(geometry, theme.type, environment);
    face.colors = _resolveColors(inputs, face.effectiveState, theme.colors);
    face.captionColor = theme.colors.textSecondary;
    face.valueText = inputs.valueText;
    face.unit = inputs.unit.trimmed();

    // An unbounded side becomes 0, which makes the box empty. Even when only one side is
    // unbounded, the content is therefore placed at the origin in its own implicit size instead of
    // being centred.
    const QSizeF box(std::isinf(w) ? 0 : w, std::isinf(h) ? 0 : h);
    double side = face.layout.side;
    if (face.layout.form == GaugeForm::ring) {
        face.implicitSize = QSizeF(side, side);
        const QRectF area = box.isEmpty() ? QRectF(0, 0, side, side) : QRectF(QPointF(0, 0), box);
        face.ringBox = gaugeCentred(QSizeF(side, side), area);
        // The lockup is as wide as the ring's square, so that width is where its texts are elided.
        const QSizeF lockup(face.ringBox.width(), measures.stackedLockupHeight);
        face.lockupBox = gaugeCentred(lockup, face.ringBox);
        // Otherwise both labels stay empty, and paintGaugeFace skips empty labels.
        if (face.layout.minMaxLabels) {
            face.minLabel = gaugeEndLabel(inputs.min);
            face.maxLabel = gaugeEndLabel(inputs.max);
        }
        face.overflow = gaugeOverflowOf(inputs.value, inputs.min, inputs.max);
    } else {
        double textWidth = 0;
        double textHeight = 0;
        // Both branches give the natural size of the text; its width is capped afterwards, so long
        // text is elided in painting instead of widening the row.
        if (gaugeShowsNoNumber(face.effectiveState)) {
            textWidth = std::max(gaugeLineOf(face.styles.value, kGaugeDash).width,
                                 gaugeLineOf(face.styles.microcaps, gaugeCaption(face.effectiveState)).width);
            textHeight = measures.stackedLockupHeight;
        } else {
            const GaugeInlineMeasure m = gaugeInlineOf(face.styles, face.valueText, face.unit);
            textWidth = m.valueWidth + m.unitWidth;
            textHeight = m.height;
        }
        textWidth = std::min(textWidth, face.layout.inlineTextWidth);
        // The ring takes what the row leaves beside the text.
        if (!std::isinf(w))
            side = std::max(0.0, std::min(side, w - 8 - textWidth));
        // With no height bound, a ring left without size falls back to the geometry's diameter.
        if (std::isinf(h) && side <= 0)
            side = geometry.diameter;
        // The 8 is the gap between ring and text, the same one subtracted above. With a width of
        // 100, a text of 50 and a side of 60, the side shrinks to 42 and the row is 42 + 8 + 50 =
        // 100.
        const double rowWidth = side + 8 + textWidth;
        const double rowHeight = std::max(side, textHeight);
        face.implicitSize = QSizeF(rowWidth, rowHeight);
        const QRectF area = box.isEmpty() ? QRectF(QPointF(0, 0), face.implicitSize) : QRectF(QPointF(0, 0), box);
        const QRectF row = gaugeCentred(face.implicitSize, area);
        // Ring and text are each centred on the row's middle line, so the shorter one does not
        // hang from the top.
        face.ringBox = QRectF(row.left(), row.center().y() - side / 2, side, side);
        face.lockupBox = QRectF(row.left() + side + 8, row.center().y() - textHeight / 2, textWidth, textHeight);
        // Written back so that the layout agrees with the ringBox after shrinking.
        face.layout.side = side;
    }
    const GaugeRingColors ringColors{theme.dataViz.track, theme.dataViz.inactiveBandOpacity, theme.dataViz.marker,
                                     theme.colors.neutralFill};
    // Comes last because the radius is half the final ringBox, which both forms settle only above.
    face.ring = gaugeRingFrame(inputs.bands, inputs.value, inputs.min, inputs.max, face.effectiveState,
                               face.ringBox.width() / 2, geometry.diameter, ringColors);
    return face;
}

// Angles are in degrees, clockwise from three o'clock. An arc without width or radius draws
// nothing. The painter's pen and brush are left changed.
void paintGaugeArc(QPainter &painter, const GaugeArc &arc, QPointF center)
{
    if (arc.width <= 0 || arc.radius <= 0)
        return;
    const QRectF circle(center.x() - arc.radius, center.y() - arc.radius, 2 * arc.radius, 2 * arc.radius);
    // Flat caps make the stroke end exactly at its angles; a round end is added separately, at the
    // far end only.
    QPen pen(arc.color, arc.width, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // QPainter counts angles anticlockwise; ours run clockwise.
    painter.drawArc(circle, static_cast<int>(std::lround(-arc.startAngle * 16)),
                    static_cast<int>(std::lround(-arc.sweep * 16)));
    if (arc.roundEnd) {
        const double end = qDegreesToRadians(arc.startAngle + arc.sweep);
        // Since y grows downwards, plain cosine and sine already run clockwise: 90 degrees lands
        // at the bottom.
        const QPointF tip(center.x() + arc.radius * std::cos(end), center.y() + arc.radius * std::sin(end));
        painter.setPen(Qt::NoPen);
        painter.setBrush(arc.color);
        painter.drawEllipse(tip, arc.width / 2, arc.width / 2);
    }
}

namespace {

void gaugePaintText(QPainter &painter, const QFont &font, const QColor &color, const QRectF &box, const QString &text,
                    Qt::Alignment align)
{
    painter.setFont(font);
    painter.setPen(color);
    // The half pixel of slack keeps a text that was measured at exactly the box's width from being
    // elided over a rounding difference.
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width() + 0.5);
    painter.drawText(box, static_cast<int>(align | Qt::TextSingleLine), shown);
}

void gaugePaintNoNumber(QPainter &painter, const KorvoGaugeFace &face, const QRectF &box)
{
    // The dash takes the value's line height and the caption the remainder, matching the measured
    // stack: with a line of 30 in a box of 42, the caption gets 12.
    const double dash = face.styles.valueLine;
    gaugePaintText(painter, face.styles.value, face.captionColor, QRectF(box.left(), box.top(), box.width(), dash),
                   kGaugeDash, Qt::AlignHCenter | Qt::AlignVCenter);
    gaugePaintText(painter, face.styles.microcaps, face.captionColor,
                   QRectF(box.left(), box.top() + dash, box.width(), box.height() - dash),
                   gaugeCaption(face.effectiveState), Qt::AlignHCenter | Qt::AlignTop);
}

} // namespace

// Draws the track first, then bands, then ticks, so later parts cover earlier ones. The render
// hint, font, pen and brush are not restored, so a caller that needs its own settings must save
// them.
void paintGaugeFace(QPainter &painter, const KorvoGaugeFace &face)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF center = face.ringBox.center();
    paintGaugeArc(painter, face.ring.track, center);
    for (const GaugeArc &band : face.ring.bands)
        paintGaugeArc(painter, band, center);
    for (const GaugeTick &tick : face.ring.ticks) {
        painter.save();
        painter.translate(center);
        // After the turn the x axis points along the tick, so the tick is a plain rectangle from
        // inner to outer radius, centred on that axis.
        painter.rotate(tick.angle);
        painter.fillRect(QRectF(tick.innerRadius, -tick.thickness / 2, tick.outerRadius - tick.innerRadius,
                                tick.thickness),
                         tick.color);
        painter.restore();
    }

    const bool noNumber = gaugeShowsNoNumber(face.effectiveState);
    if (face.layout.form == GaugeForm::ring) {
        const QRectF &box = face.lockupBox;
        if (noNumber) {
            gaugePaintNoNumber(painter, face, box);
        } else {
            // Without a unit the value is centred in the whole box; with one it keeps to its own
            // line and the unit fills the rest.
            const double valueLine = face.unit.isEmpty() ? box.height() : face.styles.valueLine;
            gaugePaintText(painter, face.styles.value, face.colors.text,
                           QRectF(box.left(), box.top(), box.width(), valueLine), face.valueText, Qt::AlignCenter);
            if (!face.unit.isEmpty()) {
                QColor unitColor = face.colors.text;
                // Scales the alpha already there, so a translucent text colour stays
                // proportionally lighter: 0.5 becomes 0.425.
                unitColor.setAlphaF(unitColor.alphaF() * 0.85f);
                gaugePaintText(painter, face.styles.unit, unitColor,
                               QRectF(box.left(), box.top() + valueLine, box.width(), box.height() - valueLine),
                               face.unit, Qt::AlignHCenter | Qt::AlignTop);
            }
        }
        const double s = face.ringBox.width();
        const double labelHeight = QFontMetricsF(face.styles.micro).height();
        // Both end labels share this strip along the ring's bottom edge, one aligned left and one
        // right. For a ring of 120 it runs from 12 to 108.
        const QRectF labels(face.ringBox.left() + 0.1 * s, face.ringBox.bottom() - labelHeight, 0.8 * s, labelHeight);
        if (!face.minLabel.isEmpty())
            gaugePaintText(painter, face.styles.micro, face.captionColor, labels, face.minLabel,
                           Qt::AlignLeft | Qt::AlignBottom);
        if (!face.maxLabel.isEmpty())
            gaugePaintText(painter, face.styles.micro, face.captionColor, labels, face.maxLabel,
                           Qt::AlignRight | Qt::AlignBottom);
        const QList<QPointF> chevron = gaugeChevron(face.overflow, s);
        if (!chevron.isEmpty()) {
            QPainterPath path;
            // The chevron's points are relative to the ring's square, so they are moved to where
            // that square lies.
            path.addPolygon(QPolygonF(chevron).translated(face.ringBox.topLeft()));
            path.closeSubpath();
            painter.fillPath(path, face.colors.arc);
        }
        return;
    }

    const QRectF &box = face.lockupBox;
    if (noNumber) {
        gaugePaintNoNumber(painter, face, box);
        return;
    }
    // One line: the value, then the unit after a space, elided together.
    const GaugeInlineMeasure m = gaugeInlineOf(face.styles, face.valueText, face.unit);
    // The value has first claim on the box. With a box of 60 and a value of 40, the unit and its
    // space get 20 and are elided if wider; a value that fills the box leaves no unit at all.
    const double valueWidth = std::min(m.valueWidth, box.width());
    gaugePaintText(painter, face.styles.value, face.colors.text,
                   QRectF(box.left(), box.top(), valueWidth, box.height()), face.valueText,
                   Qt::AlignLeft | Qt::AlignVCenter);
    const double rest = box.width() - valueWidth;
    if (!face.unit.isEmpty() && rest > 0) {
        QColor unitColor = face.colors.text;
        unitColor.setAlphaF(unitColor.alphaF() * 0.85f);
        gaugePaintText(painter, face.styles.unit, unitColor, QRectF(box.left() + valueWidth, box.top(), rest, box.height()),
                       u' ' + face.unit, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

} // namespace korvo::ds

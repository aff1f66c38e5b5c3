/*
 * Picks the scale values that fit in a row without crowding and draws them. Placement visits the
 * labels from the ends of the domain inwards and settles each overlap by severity, then by
 * distance from normal. The item repeats it in replace() when the reading, typography or width
 * changes, and keeps the placed labels and their shaped lines in two lists that painting matches
 * by index, so both must change together.
 */
#include "design_system/components/instruments/instrumentmarklabels.h"

#include "design_system/painters/painttally.h"

#include "design_system/components/status/paintedtextpainter.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvo::ds {

namespace {

constexpr double kMarkLineHeight = 1.2;

struct MarkCandidate {
    InstrumentMarkLabel label;
    double edgeDistance = 0;
};

} // namespace

double InstrumentMarkLabels::distanceFromNormal(const InstrumentReading &reading, double value)
{
    // With a neutral segment from 20 to 80, the value 95 yields 15, 10 yields 10 and 50 yields 0.
    double best = std::numeric_limits<double>::infinity();
    for (const InstrumentSegment &segment : reading.segments()) {
        if (segment.family != InstrumentFamily::neutral)
            continue;
        double d = 0;
        if (value < segment.band.from)
            d = segment.band.from - value;
        else if (value > segment.band.to)
            d = value - segment.band.to;
        best = std::min(best, d);
    }
    return best;
}

int InstrumentMarkLabels::severityAt(const InstrumentReading &reading, double value)
{
    // Relies on the enum order neutral, warning, alarm. The edge comparison is exact, so a value
    // that is on no edge scores 0 like neutral, and an edge shared by warning and alarm scores 2.
    int severity = 0;
    for (const InstrumentSegment &segment : reading.segments())
        if (segment.band.from == value || segment.band.to == value)
            severity = std::max(severity, static_cast<int>(segment.family));
    return severity;
}

QList<PlacedMarkLabel> InstrumentMarkLabels::place(const InstrumentReading &reading,
                                                   const std::function<double(const QString &)> &measure,
                                                   double width)
{
    const std::optional<double> minOpt = reading.domainMin();
    const std::optional<double> maxOpt = reading.domainMax();
    // The negated comparisons also reject NaN, and an empty span would divide by zero below.
    if (!minOpt || !maxOpt || !(*maxOpt > *minOpt) || !(width > 0))
        return {};
    const double min = *minOpt;
    const double max = *maxOpt;

    QList<MarkCandidate> candidates;
    for (const InstrumentMarkLabel &label : reading.markLabels()) {
        if (std::isfinite(label.value) && label.value >= min && label.value <= max)
            candidates.append({label, std::min(label.value - min, max - label.value)});
    }
    // By value first, so that equal edge distances keep ascending values.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const MarkCandidate &a, const MarkCandidate &b) { return a.label.value < b.label.value; });
    // In a domain of 0 to 100 the labels 0, 20, 80 and 100 have edge distances 0, 20, 20 and 0, so
    // they are tried as 0, 100, 20, 80.
    std::stable_sort(candidates.begin(), candidates.end(), [](const MarkCandidate &a, const MarkCandidate &b) {
        return a.edgeDistance < b.edgeDistance;
    });

    struct Placed {
        PlacedMarkLabel placed;
        int severity = 0;
        double distance = 0;
    };
    QList<Placed> placed;
    for (const MarkCandidate &c : candidates) {
        const double w = measure(c.label.text);
        const double centred = (c.label.value - min) / (max - min) * width - w / 2;
        // Labels at the ends are pushed inside the row: at width 200, a 20 px label for the
        // maximum is centred at left 190 and moves to 180. The inner max keeps the upper bound
        // from going below 0 when a label is wider than the row, since clamp needs ordered bounds.
        const double left = std::clamp(centred, 0.0, std::max(0.0, width - w));
        const int severity = severityAt(reading, c.label.value);
        const double distance = distanceFromNormal(reading, c.label.value);

        bool dropped = false;
        QList<qsizetype> beaten;
        for (qsizetype i = 0; i < placed.size(); ++i) {
            const Placed &p = placed.at(i);
            const bool apart =
                left >= p.placed.left + p.placed.width + kGap || p.placed.left >= left + w + kGap;
            if (apart)
                continue;
            // The label already placed wins a tie; a newcomer of equal severity must be strictly
            // nearer to normal. Without neutral segments both distances are infinite, so the
            // earlier one stays.
            if (p.severity > severity || (p.severity == severity && !(distance < p.distance))) {
                dropped = true;
                break;
            }
            // Only noted here, because a later overlap can still drop the newcomer, and then
            // nothing may be removed.
            beaten.append(i);
        }
        if (dropped)
            continue;
        // Removed from the back so that the remaining indices stay valid.
        for (auto it = beaten.crbegin(); it != beaten.crend(); ++it)
            placed.removeAt(*it);
        placed.append({{c.label, left, w}, severity, distance});
    }
    if (placed.size() < 2)
        return {};
    QList<PlacedMarkLabel> out;
    out.reserve(placed.size());
    for (const Placed &p : placed)
        out.append(p.placed);
    return out;
}

QFont InstrumentMarkLabels::markFont(const FernloTypography &type)
{
    return type.micro.font();
}

double InstrumentMarkLabels::rowHeight(const FernloTypography &type)
{
    return type.micro.fontSize * kMarkLineHeight;
}

// ---- the item ----

InstrumentMarkLabelsItem::InstrumentMarkLabelsItem(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
    setClip(false);
    setImplicitHeight(InstrumentMarkLabels::rowHeight(m_type));
}

InstrumentMarkLabelsItem::~InstrumentMarkLabelsItem() = default;

QVariant InstrumentMarkLabelsItem::readingVariant() const
{
    return m_reading ? QVariant::fromValue(*m_reading) : QVariant();
}

void InstrumentMarkLabelsItem::setReadingVariant(const QVariant &reading)
{
    if (reading.metaType() == QMetaType::fromType<InstrumentReading>())
        setReading(*static_cast<const InstrumentReading *>(reading.constData()));
    else
        setReading(std::nullopt);
}

void InstrumentMarkLabelsItem::setReading(const std::optional<InstrumentReading> &reading)
{
    if (reading == m_reading)
        return;
    m_reading = reading;
    Q_EMIT readingChanged();
    replace();
}

void InstrumentMarkLabelsItem::setColors(const FernloColors &colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    Q_EMIT themeChanged();
    // Colour is applied as the pen while painting, so placement and shaped lines can stay.
    update();
}

void InstrumentMarkLabelsItem::setTypography(const FernloTypography &type)
{
    if (type == m_type)
        return;
    m_type = type;
    setImplicitHeight(InstrumentMarkLabels::rowHeight(m_type));
    Q_EMIT themeChanged();
    replace();
}

void InstrumentMarkLabelsItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    ImagePaintedItem::geometryChange(newGeometry, oldGeometry);
    // Height has no part in placement.
    if (newGeometry.width() != oldGeometry.width())
        replace();
}

void InstrumentMarkLabelsItem::replace()
{
    QList<PlacedMarkLabel> next;
    m_layouts.clear();
    if (m_reading) {
        const TextEnvironment env = textEnvironmentOf(this);
        const QFont style = InstrumentMarkLabels::markFont(m_type);
        // Laid out afresh each time: the row is the one place that skips the memo.
        next = InstrumentMarkLabels::place(
            *m_reading,
            [&](const QString &text) {
                auto painter = paintedTextPainter(env, style, text, 1);
                painter->layout();
                return painter->width();
            },
            width());
        // The font as measured: the style over the ambient font.
        const QFont font = paintedTextPainter(env, style, QString(), 1)->font();
        for (const PlacedMarkLabel &p : std::as_const(next)) {
            // No line width is set, so the text stays on one unbroken line.
            auto layout = std::make_unique<QTextLayout>(p.label.text, font);
            layout->beginLayout();
            QTextLine line = layout->createLine();
            line.setPosition(QPointF(0, 0));
            layout->endLayout();
            m_layouts.push_back(std::move(layout));
        }
    }
    // Only the signal depends on a difference. The lines have been rebuilt in any case, and equal
    // placements still match them index by index.
    if (next != m_placed) {
        m_placed = std::move(next);
        Q_EMIT placedChanged();
    }
    update();
}

void InstrumentMarkLabelsItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    painter->setPen(m_colors.textSecondary);
    for (size_t i = 0; i < m_layouts.size(); ++i)
        m_layouts[i]->draw(painter, QPointF(m_placed[static_cast<qsizetype>(i)].left, 0));
}

} // namespace korvo::ds

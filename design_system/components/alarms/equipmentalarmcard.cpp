/*
 * Supplies the wording, animation values, colours and width decisions for an equipment alarm card.
 * The text functions use present() to leave out empty values, and the two spoken labels share one
 * tail so they differ only in the metric. equipmentCardChromeFrame() turns an animation's progress
 * into separate ramps, and the background and glow functions read that frame, so it has to be
 * computed first with the same choreography kind. The measuring functions at the end give the text
 * widths and the room left for a trend.
 */
#include "design_system/components/alarms/equipmentalarmcard.h"

#include <QEasingCurve>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

QString eqCardBreachSpoken(const EquipmentCardTexts &texts)
{
    // Without a usable limit the value stands alone. For `at` the limit's own text is left out:
    // "80" is spoken as "80 at limit".
    if (!EquipmentCardWords::present(texts.limitText))
        return texts.valueText;
    if (texts.direction == BreachDirection::at)
        return texts.valueText + u" at limit"_s;
    return texts.valueText + u' ' + BreachDirectionWords::word(texts.direction) + u' ' + texts.limitText;
}

// Everything the label says after the equipment's name.
QStringList eqCardLabelTail(const EquipmentCardTexts &texts)
{
    QStringList parts;
    parts << EquipmentCardWords::spoken(texts.badge) << eqCardBreachSpoken(texts);
    if (EquipmentCardWords::present(texts.sinceText))
        parts << texts.sinceText;
    // ackLine counts only in the acked state; when it is missing or empty the plain word takes its
    // place.
    if (texts.lifecycle == AlarmLifecycle::acked)
        parts << (texts.ackLine && !texts.ackLine->isEmpty() ? *texts.ackLine : u"acknowledged"_s);
    for (const SupportingMetric &metric : texts.supporting) {
        QString part = metric.label + u' ' + metric.valueText;
        if (metric.inAlarm)
            part += u", also in alarm"_s;
        parts << part;
    }
    return parts;
}

double eqCardUnit(double v) { return std::clamp(v, 0.0, 1.0); }

double eqCardOneLineWidth(const TextEnvironment &environment, const FernloTextStyle &style, const QString &text)
{
    auto painter = paintedTextPainter(environment, style.font(), text, 1);
    painter->layout();
    return painter->width();
}

} // namespace

SupportingMetric SupportingMetric::fromVariant(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<SupportingMetric>())
        return value.value<SupportingMetric>();
    const QVariantMap map = value.toMap();
    SupportingMetric metric;
    metric.label = map.value(u"label"_s).toString();
    metric.valueText = map.value(u"valueText"_s).toString();
    // A missing colour key gives an invalid QColor; missing texts come out empty and a missing
    // flag false.
    metric.color = map.value(u"color"_s).value<QColor>();
    metric.inAlarm = map.value(u"inAlarm"_s).toBool();
    return metric;
}

QVariantMap SupportingMetric::toMap() const
{
    return {{u"label"_s, label}, {u"valueText"_s, valueText}, {u"color"_s, color}, {u"inAlarm"_s, inAlarm}};
}

// A lone dash stands for "no value" and counts as absent, just like an empty text. The match is
// exact, so a dash with anything beside it is present.
bool EquipmentCardWords::present(const QString &text) { return !text.isEmpty() && text != u"—"_s; }

QString EquipmentCardWords::spoken(const QString &badge)
{
    if (badge.isEmpty())
        return badge;
    // "VERY HIGH" becomes "Very high": only the first letter of the whole badge stays a capital.
    return badge.left(1).toUpper() + badge.mid(1).toLower();
}

QString EquipmentCardWords::semanticLabel(const EquipmentCardTexts &texts)
{
    return (QStringList{texts.equipment} + eqCardLabelTail(texts)).join(u", "_s);
}

QString EquipmentCardWords::semanticLabelWithMetric(const EquipmentCardTexts &texts)
{
    QStringList parts{texts.equipment};
    // The metric comes right after the equipment's name, ahead of the shared tail.
    if (texts.metric && present(*texts.metric))
        parts << *texts.metric;
    return (parts + eqCardLabelTail(texts)).join(u", "_s);
}

QString EquipmentCardWords::breachArrowPiece(const EquipmentCardTexts &texts)
{
    // The arrow belongs to a limit, so without one there is none. Its trailing space parts it from
    // the piece that follows.
    if (!present(texts.limitText) || texts.direction == BreachDirection::at)
        return {};
    return BreachDirectionWords::arrow(texts.direction) + u' ';
}

QString EquipmentCardWords::breachRestPiece(const EquipmentCardTexts &texts)
{
    // Limit "80" and since "5 min" give "80 · 5 min", and `at` gives "at limit · 5 min". Without a
    // limit the since text stands alone, with no separator in front.
    const bool since = present(texts.sinceText);
    if (present(texts.limitText)) {
        QString rest = texts.direction == BreachDirection::at ? u"at limit"_s : texts.limitText;
        if (since)
            rest += u" · "_s + texts.sinceText;
        return rest;
    }
    return since ? texts.sinceText : QString();
}

QString EquipmentCardWords::splitArrowPiece(BreachDirection direction)
{
    // Looks at the direction only, so unlike breachArrowPiece() it gives an arrow even when there
    // is no limit text.
    return direction == BreachDirection::at ? QString() : BreachDirectionWords::arrow(direction) + u' ';
}

QString EquipmentCardWords::splitWordPiece(BreachDirection direction)
{
    // The trailing space leaves room for the limit's text; "at limit" ends the phrase and has
    // none.
    return direction == BreachDirection::at ? u"at limit"_s : BreachDirectionWords::word(direction) + u" limit "_s;
}

EquipmentCardChromeFrame equipmentCardChromeFrame(EquipmentCardChoreography kind, std::optional<double> t, bool acked)
{
    // With no progress given, an eruption stands at its start and the other kinds at their end.
    const double v = t.value_or(kind == EquipmentCardChoreography::erupt ? 0.0 : 1.0);
    EquipmentCardChromeFrame frame;
    if (kind == EquipmentCardChoreography::erupt) {
        // The ramps overlap: the border is full at 1/7, the bloom runs from 1/7 to 4/7 and the
        // reveal from 1/2 to 6/7. At v = 0.5 the bloom is 5/6 through, eased to about 0.995, while
        // the reveal is still 0.
        frame.borderRamp = eqCardUnit(v * 7);
        const QEasingCurve outCubic(QEasingCurve::OutCubic);
        frame.bloom = outCubic.valueForProgress(eqCardUnit((v - 1.0 / 7) / (3.0 / 7)));
        frame.reveal = eqCardUnit((v - 0.5) / (6.0 / 7 - 0.5));
    }
    // Here the progress itself is the acknowledgement, unclamped, so t has to stay within 0 to 1.
    // The other kinds take the settled state from the flag.
    if (kind == EquipmentCardChoreography::deGlow)
        frame.ack = v;
    else
        frame.ack = acked ? 1 : 0;
    return frame;
}

QColor equipmentCardBackground(const QColor &surface, const std::optional<QColor> &fill,
                               EquipmentCardChoreography kind, const EquipmentCardChromeFrame &frame, bool acked)
{
    if (!fill)
        return surface;
    QColor dimmed = *fill;
    // An acknowledged fill keeps 70 % of its alpha, the same level the deGlow fade ends on, so the
    // change to the settled card shows no jump.
    dimmed.setAlphaF(fill->alphaF() * 0.7f);
    QColor top;
    if (kind == EquipmentCardChoreography::deGlow) {
        // A fill alpha of 0.2 fades towards 0.14 and stands at 0.17 when ack is 0.5.
        const double a = fill->alphaF() + (dimmed.alphaF() - fill->alphaF()) * frame.ack;
        top = *fill;
        top.setAlphaF(float(a));
    } else {
        top = acked ? dimmed : *fill;
        // The bloom scales the fill, so at bloom 0 only the surface shows.
        top.setAlphaF(float(top.alphaF() * frame.bloom));
    }
    // Source over the surface.
    const double a = top.alphaF();
    const double b = surface.alphaF() * (1 - a);
    const double outA = a + b;
    // Both layers fully transparent would make the division below one by zero.
    if (outA <= 0)
        return QColor(Qt::transparent);
    // QColor channels are not premultiplied, so the weighted sum is divided by the resulting
    // alpha. Over an opaque surface a fill alpha of 0.2 gives s * 0.2 + d * 0.8.
    auto channel = [&](double s, double d) { return (s * a + d * b) / outA; };
    return QColor::fromRgbF(float(channel(top.redF(), surface.redF())), float(channel(top.greenF(), surface.greenF())),
                            float(channel(top.blueF(), surface.blueF())), float(outA));
}

double equipmentCardGlowOpacity(EquipmentCardChoreography kind, const EquipmentCardChromeFrame &frame, bool breathing,
                                double breathOpacity)
{
    const double breath = breathing ? breathOpacity : 1.0;
    // During deGlow the glow goes out as ack rises; otherwise it follows the bloom. Breathing only
    // scales that result.
    return breath * (kind == EquipmentCardChoreography::deGlow ? 1 - frame.ack : frame.bloom);
}

double equipmentCardBreathOpacity(double phase)
{
    static const QEasingCurve easeInOut = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return curve;
    }();
    // One breath is a phase from 0 to 2, folded at 1: 0 and 2 give the low opacity, 1 gives full,
    // and 1.5 eases back through p = 0.5. Phases outside that span clamp to the low end.
    const double p = std::clamp(phase <= 1 ? phase : 2 - phase, 0.0, 1.0);
    return kEquipmentBreathLowOpacity + (1 - kEquipmentBreathLowOpacity) * easeInOut.valueForProgress(p);
}

SplitBreachMeasures measureSplitBreach(const TextEnvironment &environment, const FernloTypography &type,
                                       const EquipmentCardTexts &texts)
{
    SplitBreachMeasures m;
    m.value = eqCardOneLineWidth(environment, type.figureXLarge, texts.valueText);
    // Without a limit, m.breach keeps its default. The pieces are measured one by one because the
    // arrow and the limit use another text style than the words.
    if (EquipmentCardWords::present(texts.limitText)) {
        if (texts.direction == BreachDirection::at) {
            m.breach = eqCardOneLineWidth(environment, type.bodySmall, u"at limit"_s);
        } else {
            // The widest direction's pieces, whatever the direction.
            m.breach = eqCardOneLineWidth(environment, type.bodyFigure, u"\u25B2 "_s)
                + eqCardOneLineWidth(environment, type.bodySmall, u"above limit "_s)
                + eqCardOneLineWidth(environment, type.bodyFigure, texts.limitText);
        }
    }
    return m;
}

std::optional<double> splitWideEvidenceWidth(double width, double need, qsizetype trendCount)
{
    // Empty means the wide split does not fit, while 0 means it fits without a trend. Written as a
    // negation, the test also turns away a NaN width.
    if (!(width >= kEquipmentCardWideWidth))
        return std::nullopt;
    if (trendCount > 1) {
        const double room = width - 16 - need;
        // The trend gets 42 % of the width, held between 220 and 420 and never more than the room
        // left. With a wide enough card, width 800 and need 300 leave 484 and give 336; width 600
        // and need 350 leave 234, which caps the 252.
        if (room >= 220)
            return std::min(room, std::clamp(width * 0.42, 220.0, 420.0));
        return std::nullopt;
    }
    if (need <= width)
        return 0.0;
    return std::nullopt;
}

} // namespace korvo::ds

#include "moc_equipmentalarmcard.cpp"

/*
 * Implements the value object that instruments draw from: storage, text access, equality, hashing
 * and debug output, plus the test whether a mapped state draws lit. Equality and hash have to
 * agree, so both treat NaN as one value. The lit test stands apart from the class: it works on a
 * colour and a colour name, and its result can be handed to the constructor as mappedLit. It looks
 * at the name first and turns to the colour's saturation only when the name settles nothing.
 */
#include "design_system/components/instruments/instrumentreading.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvo::ds {
using namespace Qt::StringLiterals;

namespace {

// Mixes in a presence flag before the value, so an absent prefix and a present but empty one feed
// the hash differently, just as they compare unequal.
template<typename T>
size_t hashOptional(size_t seed, const std::optional<T> &value)
{
    return value ? qHashMulti(seed, true, *value) : qHashMulti(seed, false);
}

QString optionalNumberText(std::optional<double> value)
{
    return value ? instrumentNumberText(*value) : u"null"_s;
}

// Plain == is false for NaN against NaN, which would make a reading without a number differ from
// its own copy.
bool sameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// HSL saturation from the colour's RGB channels, kept within 0..1; 0 for
// greys, black and white.
double hslSaturation(const QColor &color)
{
    const QColor rgb = color.toRgb();
    const double r = rgb.redF();
    const double g = rgb.greenF();
    const double b = rgb.blueF();
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    if (delta <= 0.0)
        return 0.0;
    const double lightness = (max + min) / 2.0;
    // The largest channel spread possible at this lightness. For red 214, 53, 40 the spread is 174
    // / 255 and the divisor 254 / 255, which gives a saturation of about 0.69.
    const double divisor = 1.0 - std::abs(2.0 * lightness - 1.0);
    // Only black and white reach zero in exact terms, and they have left above; this catches
    // rounding close to them before the division.
    if (divisor <= 0.0)
        return 0.0;
    return std::clamp(delta / divisor, 0.0, 1.0);
}

} // namespace

// Stores the arguments as they come and checks or derives nothing. The caller has to keep them
// consistent, for example both domain ends present or both absent, and an active segment that is a
// valid index.
InstrumentReading::InstrumentReading(QString label, QString text, std::optional<QString> prefix,
                                     std::optional<QString> suffix, double value, InstrumentFamily family,
                                     InstrumentDirection direction, bool outer, bool mapped,
                                     std::optional<QString> mappedText, bool mappedLit,
                                     std::optional<double> domainMin, std::optional<double> domainMax,
                                     QList<InstrumentSegment> segments, std::optional<int> activeSegment,
                                     bool pegged, bool stale, bool noData, std::optional<QString> limitText,
                                     bool isPrimary, QList<InstrumentMarkLabel> markLabels)
    : m_label(std::move(label))
    , m_text(std::move(text))
    , m_prefix(std::move(prefix))
    , m_suffix(std::move(suffix))
    , m_value(value)
    , m_family(family)
    , m_direction(direction)
    , m_outer(outer)
    , m_mapped(mapped)
    , m_mappedText(std::move(mappedText))
    , m_mappedLit(mappedLit)
    , m_domainMin(domainMin)
    , m_domainMax(domainMax)
    , m_segments(std::move(segments))
    , m_activeSegment(activeSegment)
    , m_pegged(pegged)
    , m_stale(stale)
    , m_noData(noData)
    , m_limitText(std::move(limitText))
    , m_isPrimary(isPrimary)
    , m_markLabels(std::move(markLabels))
{
}

QString InstrumentReading::unit() const { return m_suffix ? m_suffix->trimmed() : QString(); }

QString InstrumentReading::valueText() const { return m_prefix.value_or(QString()) + m_text; }

QString InstrumentReading::toString() const
{
    // Flags appear only when set, while active and domain are printed in each case, with "null"
    // for an absent value. Without a unit, two spaces stand in a row.
    QString out = u"InstrumentReading("_s + m_label + u": \""_s + valueText() + u"\" "_s + unit() + u' '
        + ds::toString(m_family) + u' ' + ds::toString(m_direction);
    if (m_outer)
        out += u" outer"_s;
    if (m_mapped)
        out += u" mapped"_s;
    if (m_noData)
        out += u" noData"_s;
    if (m_stale)
        out += u" stale"_s;
    if (m_pegged)
        out += u" pegged"_s;
    out += u" active="_s + (m_activeSegment ? QString::number(*m_activeSegment) : u"null"_s);
    out += u" domain=["_s + optionalNumberText(m_domainMin) + u", "_s + optionalNumberText(m_domainMax) + u"])"_s;
    return out;
}

// A new field must be added here too, or readings that differ only in it count as equal. The hash
// may leave a field out, but must not use one that this comparison ignores.
bool operator==(const InstrumentReading &a, const InstrumentReading &b)
{
    return a.m_label == b.m_label && a.m_text == b.m_text && a.m_prefix == b.m_prefix && a.m_suffix == b.m_suffix
        && sameValue(a.m_value, b.m_value) && a.m_family == b.m_family && a.m_direction == b.m_direction
        && a.m_outer == b.m_outer && a.m_mapped == b.m_mapped && a.m_mappedText == b.m_mappedText
        && a.m_mappedLit == b.m_mappedLit && a.m_domainMin == b.m_domainMin && a.m_domainMax == b.m_domainMax
        && a.m_segments == b.m_segments && a.m_activeSegment == b.m_activeSegment && a.m_pegged == b.m_pegged
        && a.m_stale == b.m_stale && a.m_noData == b.m_noData && a.m_limitText == b.m_limitText
        && a.m_isPrimary == b.m_isPrimary && a.m_markLabels == b.m_markLabels;
}

size_t qHash(const InstrumentReading &r, size_t seed) noexcept
{
    seed = qHashMulti(seed, r.label(), r.text());
    seed = hashOptional(seed, r.prefix());
    seed = hashOptional(seed, r.suffix());
    // NaN can have different bit patterns that sameValue() treats as equal, so a fixed word is
    // hashed in its place.
    seed = std::isnan(r.value()) ? qHashMulti(seed, u"NaN"_s) : qHashMulti(seed, r.value());
    seed = qHashMulti(seed, static_cast<int>(r.family()), static_cast<int>(r.direction()), r.outer(), r.mapped());
    seed = hashOptional(seed, r.mappedText());
    seed = qHashMulti(seed, r.mappedLit());
    seed = hashOptional(seed, r.domainMin());
    seed = hashOptional(seed, r.domainMax());
    for (const InstrumentSegment &segment : r.segments())
        seed = qHashMulti(seed, segment);
    seed = hashOptional(seed, r.activeSegment());
    seed = qHashMulti(seed, r.pegged(), r.stale(), r.noData());
    seed = hashOptional(seed, r.limitText());
    return qHashMulti(seed, r.isPrimary());
}

QDebug operator<<(QDebug debug, const InstrumentReading &reading)
{
    const QDebugStateSaver saver(debug);
    // toString() already puts quotes around the value; noquote() keeps the stream from adding its
    // own and escaping those.
    debug.noquote().nospace() << reading.toString();
    return debug;
}

bool mappedStateIsLit(const std::optional<QColor> &color, const std::optional<QString> &colorName)
{
    if (colorName) {
        QString name = colorName->trimmed().toLower();
        if (!name.isEmpty() && !name.startsWith(u'#')) {
            // At most one prefix comes off: "dark-gray" becomes "gray", but "light-dark-gray"
            // becomes "dark-gray", which matches no name below and goes on to the colour test.
            for (const QStringView shade : {u"super-light-", u"light-", u"semi-dark-", u"dark-"}) {
                if (name.startsWith(shade)) {
                    name.remove(0, shade.size());
                    break;
                }
            }
            // These names win over the colour: " Dark-Gray " is unlit even when passed with a
            // bright red.
            if (name == u"text"_s || name == u"gray"_s || name == u"grey"_s || name == u"transparent"_s)
                return false;
        }
    }
    if (!color || !color->isValid())
        return false;
    // A bluish grey of 107, 114, 128 has a saturation of 21 / 235, about 0.09, and stays unlit; a
    // green of 34, 197, 94 has 163 / 231, about 0.71, and is lit.
    return color->alpha() != 0 && hslSaturation(*color) >= 0.15;
}

} // namespace korvo::ds

/*
 * Prints and hashes the parts of an instrument's scale, with a segment's text and hash built from
 * the band it holds.
 */
#include "design_system/components/instruments/instrumentscale.h"

#include <QLocale>

#include <cmath>

namespace korvo::ds {
using namespace Qt::StringLiterals;

size_t qHash(const GaugeBand &band, size_t seed) noexcept
{
    // Hashes the 32-bit ARGB value because operator== compares colours that way, so equal bands
    // hash alike.
    return qHashMulti(seed, band.from, band.to, band.color.rgba());
}

QString InstrumentSegment::toString() const
{
    return u"InstrumentSegment(["_s + instrumentNumberText(band.from) + u", "_s + instrumentNumberText(band.to) + u") "_s
        + ds::toString(family) + u')';
}

size_t qHash(const InstrumentSegment &segment, size_t seed) noexcept
{
    return qHashMulti(seed, segment.band, static_cast<int>(segment.family));
}

size_t qHash(const InstrumentMarkLabel &label, size_t seed) noexcept
{
    return qHashMulti(seed, label.value, label.text);
}

QString instrumentNumberText(double value)
{
    // NaN and the infinities are caught first because QString::number would write them as "nan"
    // and "inf".
    if (std::isnan(value))
        return u"NaN"_s;
    if (std::isinf(value))
        return value > 0 ? u"Infinity"_s : u"-Infinity"_s;
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace korvo::ds

/*
 * Remembers the last measured width and calls the supplied measuring function again only when the
 * text or font differs.
 */
#include "design_system/theme/onelinewidthcache.h"

namespace korvo::ds {

OneLineWidthCache::OneLineWidthCache(Measure measure)
    : m_measure(std::move(measure))
{
}

double OneLineWidthCache::width(const QString &text, const QFont &font)
{
    Key key{text, font};
    if (m_key && *m_key == key)
        return m_width;
    // Measuring comes before the key is replaced, so if it throws, the old key and width still
    // match.
    m_width = m_measure(text, font);
    m_key = std::move(key);
    return m_width;
}

} // namespace korvo::ds

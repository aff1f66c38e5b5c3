/*
 * Gives a resolved reading its debug text, equality and hash. Equality and hash must be changed
 * together: whatever compares equal has to hash alike, which is why NaN and signed zero get
 * special care in both. The hash passes its running result from step to step as the next seed, so
 * each field affects the final number.
 */
#include "rendering/readings/readingstate.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The flag hashed ahead of the value keeps an absent optional apart from one holding an empty text
// or zero.
template<typename T>
size_t readingHashOptional(const std::optional<T> &value, size_t seed)
{
    return value ? qHashMulti(seed, true, *value) : qHashMulti(seed, false);
}

size_t readingHashValue(double value, size_t seed)
{
    // NaN values can differ in their bits, yet equality treats them as the same, so they all hash
    // through one fixed text.
    if (std::isnan(value))
        return qHashMulti(seed, u"NaN"_s);
    // 0 and -0 compare equal, so they hash alike.
    return qHashMulti(seed, value == 0.0 ? 0.0 : value);
}

} // namespace

QString toString(ReadingDirection direction)
{
    switch (direction) {
    case ReadingDirection::none:
        return u"ReadingDirection.none"_s;
    case ReadingDirection::high:
        return u"ReadingDirection.high"_s;
    case ReadingDirection::low:
        return u"ReadingDirection.low"_s;
    }
    // Reached only by a number cast to the enum that matches no enumerator; the switch has no
    // default.
    return {};
}

QString ReadingState::toString() const
{
    QString out = u"ReadingState("_s + label + u": \""_s + text + u"\" "_s + korvo::toString(family) + u' '
        + korvo::toString(direction);
    if (outer)
        out += u" outer"_s;
    if (mapped)
        out += u" mapped"_s;
    if (noData)
        out += u" noData"_s;
    if (pegged)
        out += u" pegged"_s;
    // Segment positions start at 0, so "active=0" is the first segment and "active=null" means
    // that no segment holds the reading.
    out += u" active="_s + (activeSegment ? QString::number(*activeSegment) : u"null"_s);
    out += u" domain="_s + (domain ? domain->toString() : u"null"_s);
    out += u')';
    return out;
}

bool operator==(const ReadingState &a, const ReadingState &b)
{
    // Plain comparison makes NaN differ from itself, so two no-data readings would never be equal
    // without the second test.
    const bool sameValue = a.value == b.value || (std::isnan(a.value) && std::isnan(b.value));
    return sameValue && a.label == b.label && a.text == b.text && a.displayText == b.displayText
        && a.prefix == b.prefix && a.suffix == b.suffix && a.mapped == b.mapped && a.mappedText == b.mappedText
        && a.family == b.family && a.direction == b.direction && a.outer == b.outer && a.domain == b.domain
        && a.segments == b.segments && a.activeSegment == b.activeSegment && a.pegged == b.pegged
        && a.isStale == b.isStale && a.noData == b.noData && a.limitText == b.limitText;
}

// Leaving the segments out keeps the rule for equal states: two states that differ in segments
// alone are unequal but share a hash, which costs a collision and nothing more. A field added here
// must also be compared in operator==.
size_t qHash(const ReadingState &state, size_t seed) noexcept
{
    size_t h = qHashMulti(seed, state.label, state.text, state.displayText);
    h = readingHashOptional(state.prefix, h);
    h = readingHashOptional(state.suffix, h);
    h = readingHashValue(state.value, h);
    h = qHashMulti(h, state.mapped, static_cast<int>(state.family), static_cast<int>(state.direction), state.outer);
    h = readingHashOptional(state.mappedText, h);
    h = readingHashOptional(state.domain, h);
    h = readingHashOptional(state.activeSegment, h);
    h = qHashMulti(h, state.pegged, state.isStale, state.noData);
    return readingHashOptional(state.limitText, h);
}

} // namespace korvo

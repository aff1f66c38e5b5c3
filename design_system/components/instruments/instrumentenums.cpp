/*
 * Turns the instrument enums into printable names. The switches have no default label, so
 * compilers that check enum coverage can point out a value added later, and each function falls
 * back to its enum's first value.
 */
#include "design_system/components/instruments/instrumentenums.h"

namespace korvo::ds {
using namespace Qt::StringLiterals;

QString toString(InstrumentFamily family)
{
    switch (family) {
    case InstrumentFamily::neutral:
        return u"InstrumentFamily.neutral"_s;
    case InstrumentFamily::warning:
        return u"InstrumentFamily.warning"_s;
    case InstrumentFamily::alarm:
        return u"InstrumentFamily.alarm"_s;
    }
    // Reached only by a number outside the enum, such as 7 cast to it, which then prints as
    // neutral instead of an empty string.
    return u"InstrumentFamily.neutral"_s;
}

QString toString(InstrumentDirection direction)
{
    switch (direction) {
    case InstrumentDirection::none:
        return u"InstrumentDirection.none"_s;
    case InstrumentDirection::high:
        return u"InstrumentDirection.high"_s;
    case InstrumentDirection::low:
        return u"InstrumentDirection.low"_s;
    }
    return u"InstrumentDirection.none"_s;
}

QString toString(InstrumentDensity density)
{
    switch (density) {
    case InstrumentDensity::compact:
        return u"InstrumentDensity.compact"_s;
    case InstrumentDensity::comfortable:
        return u"InstrumentDensity.comfortable"_s;
    }
    return u"InstrumentDensity.compact"_s;
}

QString toString(InstrumentForm form)
{
    switch (form) {
    case InstrumentForm::ledger:
        return u"InstrumentForm.ledger"_s;
    case InstrumentForm::stacked:
        return u"InstrumentForm.stacked"_s;
    case InstrumentForm::comfortable:
        return u"InstrumentForm.comfortable"_s;
    case InstrumentForm::phone:
        return u"InstrumentForm.phone"_s;
    }
    // An unknown form prints as ledger, in line with Paint::formScale(), whose fallback is
    // ledger's factor 1.0.
    return u"InstrumentForm.ledger"_s;
}

} // namespace korvo::ds

#include "moc_instrumentenums.cpp"

#include "design_system/theme/korvoformfactor.h"

namespace korvo::ds {

KorvoFormFactor formFactorFor(double width)
{
    if (width >= kLargeBreakpoint)
        return KorvoFormFactor::large;
    if (width >= kMediumBreakpoint)
        return KorvoFormFactor::medium;
    return KorvoFormFactor::compact; // also for NaN, which compares false
}

} // namespace korvo::ds

#include "moc_korvoformfactor.cpp"

/*
 * Answers pan coverage queries after rounding times to whole milliseconds; a domain with no
 * coverage object reports nothing as covered.
 */
#include "rendering/recorder/recorderpansource.h"

#include "rendering/recorder/recorderlayout.h"

namespace korvo {

bool PanDomain::covers(double fromMs, double toMs) const
{
    return coverage && coverage->covers(roundRecorderMs(fromMs), roundRecorderMs(toMs));
}

bool PanDomain::containsInstant(double ms) const
{
    return coverage && coverage->containsInstant(roundRecorderMs(ms));
}

} // namespace korvo

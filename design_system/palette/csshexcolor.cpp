/*
 * Parses a hash sign followed by three or four pairs of hex digits into a colour, and gives none
 * at the first thing that does not fit.
 */
#include "design_system/palette/csshexcolor.h"

namespace korvo::ds {

namespace {

int cssHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<Rgba> parseCssHexRgba(QStringView text)
{
    // Only odd lengths pass, so each digit has a partner and text[i + 1] stays in range.
    if (!text.startsWith(u'#') || (text.size() != 7 && text.size() != 9))
        return std::nullopt;
    int channels[4] = {0, 0, 0, 255};
    for (qsizetype i = 1; i < text.size(); i += 2) {
        const int high = cssHexDigit(text[i]);
        const int low = cssHexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // In "#1F9352", i = 1 reads 1 and F into channel 0 as 1 * 16 + 15 = 31. Alpha keeps its
        // preset 255 unless a fourth pair is present.
        channels[(i - 1) / 2] = high * 16 + low;
    }
    return Rgba::fromChannels(channels[0], channels[1], channels[2], channels[3]);
}

} // namespace korvo::ds

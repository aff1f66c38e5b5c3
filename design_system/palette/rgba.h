#pragma once

#include <QtGlobal>

namespace korvo::ds {

// A colour as 32-bit ARGB, eight bits a channel: the design system's colour
// value for code that builds on Qt Core alone. QColor::fromRgba(argb()) gives
// the same colour.
class Rgba
{
public:
    constexpr Rgba() = default;
    constexpr explicit Rgba(quint32 argb) : m_argb(argb) {}
    // Channels 0..255.
    [[nodiscard]] static constexpr Rgba fromChannels(int red, int green, int blue, int alpha = 255)
    {
        return Rgba((quint32(alpha & 0xFF) << 24) | (quint32(red & 0xFF) << 16) | (quint32(green & 0xFF) << 8)
                    | quint32(blue & 0xFF));
    }

    [[nodiscard]] constexpr quint32 argb() const { return m_argb; }
    [[nodiscard]] constexpr int alpha() const { return int((m_argb >> 24) & 0xFF); }
    [[nodiscard]] constexpr int red() const { return int((m_argb >> 16) & 0xFF); }
    [[nodiscard]] constexpr int green() const { return int((m_argb >> 8) & 0xFF); }
    [[nodiscard]] constexpr int blue() const { return int(m_argb & 0xFF); }

    friend constexpr bool operator==(Rgba, Rgba) = default;

private:
    quint32 m_argb = 0;
};

} // namespace korvo::ds

// Dashboard colour texts as a bar-gauge bar reads them: every text gives a
// valid colour (grey when it is no colour), blanks around it change nothing,
// six hex digits are opaque and eight end with alpha.
#include "harness.h"

#include "rendering/panels/bargauge/bargaugebars.h"

namespace korvo::fuzz {

int barColor(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(bytes(data, size));
    const QColor color = bargauge::parseColor(text);
    require(color.isValid(), "a colour is valid");
    const QString trimmed = text.trimmed();
    const bool hex = trimmed.startsWith(u'#') && color.rgba() != bargauge::unreadableColor;
    if (hex && trimmed.size() == 7)
        require(color.alpha() == 255, "six hex digits are opaque");
    if (hex && trimmed.size() == 9)
        require(color.alpha() == trimmed.right(2).toInt(nullptr, 16), "eight hex digits end with alpha");
    const QColor padded = bargauge::parseColor(QStringLiteral(" \t") + text + QStringLiteral("\n "));
    require(padded.rgba() == color.rgba(), "blanks around keep the colour");
    return 0;
}

} // namespace korvo::fuzz

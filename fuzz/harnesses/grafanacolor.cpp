// Dashboard colour texts as a table cell reads them: any text gives a valid
// colour or none, blanks around it change nothing, and a six-digit hex
// colour is opaque.
#include "harness.h"

#include "rendering/panels/table/grafanacolor.h"

namespace korvo::fuzz {

int grafanaColor(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(bytes(data, size));
    const std::optional<QColor> color = parseGrafanaColor(text);
    if (color) {
        require(color->isValid(), "a colour is valid");
        const QString trimmed = text.trimmed();
        if (trimmed.startsWith(u'#') && trimmed.size() == 7)
            require(color->alpha() == 255, "six hex digits are opaque");
        if (trimmed.startsWith(u'#') && trimmed.size() == 9)
            require(color->alpha() == trimmed.right(2).toInt(nullptr, 16), "eight hex digits end with alpha");
    }
    const std::optional<QColor> padded = parseGrafanaColor(QStringLiteral(" \t") + text + QStringLiteral("\n "));
    require(padded.has_value() == color.has_value(), "blanks around change nothing");
    if (padded && color)
        require(padded->rgba() == color->rgba(), "blanks around keep the colour");
    return 0;
}

} // namespace korvo::fuzz

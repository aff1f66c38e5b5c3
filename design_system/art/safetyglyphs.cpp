/*
 * Decides the look of a safety glyph without drawing it. The severity's enumerator name is the
 * base of both the picture key and the default label, so renaming an enumerator changes the
 * picture lookup and the announced text.
 */
#include "design_system/art/safetyglyphs.h"

#include "design_system/art/artpictures.h"
#include "design_system/tokens/fernlocolors.h"

#include <QMetaEnum>

using namespace Qt::StringLiterals;

namespace korvo::ds {

QString SafetyGlyphs::severityName(SafetySeverity severity)
{
    return QString::fromLatin1(QMetaEnum::fromType<SafetySeverity>().valueToKey(static_cast<int>(severity)));
}

QString SafetyGlyphs::pictureKey(SafetySeverity severity, bool filled)
{
    // Critical and filled gives "criticalFilled", which must match a key of the embedded glyph
    // table exactly.
    return severityName(severity) + (filled ? u"Filled"_s : u"Hollow"_s);
}

VecBytesLoader SafetyGlyphs::picture(const QString &key)
{
    for (const PictureEntry &entry : glyphPictures()) {
        if (key == QLatin1StringView(entry.key.data(), static_cast<qsizetype>(entry.key.size())))
            return VecBytesLoader(entry.base64);
    }
    return VecBytesLoader();
}

QColor SafetyGlyphs::defaultColor(SafetySeverity severity, const FernloColors &colors)
{
    switch (severity) {
    case SafetySeverity::critical:
        return colors.criticalText;
    case SafetySeverity::warning:
        return colors.warningText;
    case SafetySeverity::info:
        return colors.info;
    }
    // Reached only by a value outside the enumerators, such as a number cast to the enum; it is
    // tinted like info.
    return colors.info;
}

SafetyGlyphLook SafetyGlyphs::look(SafetySeverity severity, bool filled, const std::optional<QColor> &color,
                                   const std::optional<QString> &label, const FernloColors &colors)
{
    SafetyGlyphLook look;
    look.pictureKey = pictureKey(severity, filled);
    look.picture = picture(look.pictureKey);
    // A given value wins even when it is an empty label; only an absent optional takes the
    // severity's default.
    look.color = color.value_or(defaultColor(severity, colors));
    look.label = label.value_or(severityName(severity));
    return look;
}

} // namespace korvo::ds

#include "moc_safetyglyphs.cpp"

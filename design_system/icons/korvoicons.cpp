/*
 * Builds the icon table from icontable.inc and turns an icon into the text that draws it.
 */
#include "design_system/icons/korvoicons.h"

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

// Expanded from the same list as the Icon enum, so the two cannot drift apart.
constexpr IconEntry kIcons[] = {
#define KORVO_ICON(key, codePoint, lucideName) {Icon::key, char16_t(codePoint), lucideName},
#include "design_system/icons/icontable.inc"
#undef KORVO_ICON
};

} // namespace

std::span<const IconEntry> iconTable()
{
    return kIcons;
}

QString iconText(Icon icon)
{
    // The enumerator's value is the code point itself, so no table lookup is needed.
    return QString(QChar(static_cast<char16_t>(icon)));
}

QString iconFontFile()
{
    return u":/qt/qml/Korvo/DesignSystem/icons/korvo-lucide.ttf"_s;
}

IconFont::IconFont(QObject *parent)
    : QObject(parent)
{
}

QString IconFont::family()
{
    return QString::fromUtf16(kIconFontFamily);
}

QString IconFont::text(IconNs::Icon icon)
{
    return iconText(icon);
}

} // namespace korvo::ds

#include "moc_korvoicons.cpp"

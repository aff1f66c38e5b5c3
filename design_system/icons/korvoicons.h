#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <span>
#include <string_view>

namespace korvo::ds {

// The app's icon glyphs, named after the Lucide icon drawn at each code
// point of the bundled icon font. QML reads them as Icon.X, Icon.Check, ...
namespace IconNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(Icon)

enum class Icon : int {
#define KORVO_ICON(key, codePoint, lucideName) key = codePoint,
#include "design_system/icons/icontable.inc"
#undef KORVO_ICON
};
Q_ENUM_NS(Icon)
} // namespace IconNs

using Icon = IconNs::Icon;

// Family name of the bundled icon font.
inline constexpr char16_t kIconFontFamily[] = u"Korvo Lucide";

struct IconEntry
{
    Icon icon;
    char16_t codePoint;
    std::string_view lucideName;
};

// Every glyph of the icon font, in table order.
[[nodiscard]] std::span<const IconEntry> iconTable();

// The one-character text that draws `icon` in the icon font.
[[nodiscard]] QString iconText(Icon icon);

// Resource path of the built icon font.
[[nodiscard]] QString iconFontFile();

// QML access to the icon font: its family and the text of a glyph.
class IconFont : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)

public:
    explicit IconFont(QObject *parent = nullptr);

    [[nodiscard]] static QString family();
    [[nodiscard]] Q_INVOKABLE static QString text(korvo::ds::IconNs::Icon icon);
};

} // namespace korvo::ds

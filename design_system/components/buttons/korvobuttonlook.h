#pragma once

#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernloeffects.h"
#include "design_system/tokens/fernloelevation.h"
#include "design_system/tokens/glowspec.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::ds {

// The two looks of the one text button; `primary` comes first.
enum class KorvoButtonVariant { primary, secondary };

// QML-facing copy of KorvoButtonVariant with upper-case keys (Qt 6.4 QML
// reads only those directly): KorvoButtonVariant.Primary, .Secondary.
namespace KorvoButtonVariantQml {
Q_NAMESPACE
QML_NAMED_ELEMENT(KorvoButtonVariant)
enum Value {
    Primary = static_cast<int>(KorvoButtonVariant::primary),
    Secondary = static_cast<int>(KorvoButtonVariant::secondary),
};
Q_ENUM_NS(Value)
} // namespace KorvoButtonVariantQml

// What decides a button's look at one moment.
struct KorvoButtonInputs
{
    KorvoButtonVariant variant = KorvoButtonVariant::primary;
    bool enabled = true; // a press action is given
    bool busy = false;
    bool hovered = false;
    bool pressed = false;
    bool focused = false;

    [[nodiscard]] bool interactive() const { return enabled && !busy; }
};

// Colours of the button's content (icon, label, spinner) and surface.
struct KorvoButtonLook
{
    QColor content;
    QColor border;
    double borderWidth = 1;
    std::optional<QColor> fill;
    QList<FernloBoxShadow> shadows; // the interactive glow, when cast
};

// The colour table plus the interactive emphasis of a primary button that is
// hovered, pressed or focused while interactive.
[[nodiscard]] KorvoButtonLook korvoButtonLook(const FernloColors &colors, const FernloEffects &effects,
                                              const FernloElevation &elevation, const KorvoButtonInputs &inputs);

// Width of a button whose label measures `labelWidth`: the label plus 8u of
// padding, plus the 18-px icon and its 2u gap when there is one.
[[nodiscard]] double korvoButtonWidthFor(double labelWidth, double unit, bool hasIcon);

} // namespace korvo::ds

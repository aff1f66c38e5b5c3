#pragma once

#include "design_system/components/rows/korvorowkind.h"
#include "design_system/icons/korvoicons.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernloeffects.h"
#include "design_system/tokens/fernloelevation.h"

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QString>

#include <limits>
#include <optional>

namespace korvo::ds {

struct TextEnvironment;

// What a row kind adds to a setting row. Sizes are in spacing units.
struct RowKindTraits
{
    std::optional<Icon> glyph; // shown only when the row has no trailing element
    double glyphUnits = 0;
    double horizontalPaddingUnits = 0; // at start and end
    bool link = false;
};
[[nodiscard]] RowKindTraits rowKindTraits(KorvoRowKind kind);

// Whether a value fits on the title's line: always with an unbounded width,
// else when title + gap + value + 1 <= available.
[[nodiscard]] bool valueFitsInline(double titleWidth, double valueWidth, double gap, double available);

// The same decision with the title and value each measured on one line in
// its own style, as a text element at `environment` would draw them.
[[nodiscard]] bool settingRowValueFitsInline(const TextEnvironment &environment, const QFont &titleStyle,
                                             const QString &title, const QFont &valueStyle, const QString &value,
                                             double gap,
                                             double available = std::numeric_limits<double>::infinity());

// The accessibility node of a setting row: the label is the semantic label
// (else the title), the value is the value (else the subtitle).
struct RowSemantics
{
    QString label;
    QString value;
};
[[nodiscard]] RowSemantics settingRowSemantics(const QString &title, const QString &subtitle, const QString &value,
                                               const QString &semanticLabel);

// The layers of the selection chrome: a tint (absent under plain emphasis)
// and a bar along the start edge.
struct SelectionChromeSpec
{
    Q_GADGET
    QML_VALUE_TYPE(selectionChromeSpec)
    Q_PROPERTY(bool hasTint READ hasTint CONSTANT)
    Q_PROPERTY(QColor tint READ tintOrTransparent CONSTANT)
    Q_PROPERTY(double barWidth MEMBER barWidth CONSTANT)
    Q_PROPERTY(QColor barColor MEMBER barColor CONSTANT)

public:
    std::optional<QColor> tint;
    double barWidth = 0;
    QColor barColor;

    [[nodiscard]] bool hasTint() const { return tint.has_value(); }
    [[nodiscard]] QColor tintOrTransparent() const { return tint.value_or(QColor(Qt::transparent)); }
};
[[nodiscard]] SelectionChromeSpec selectionChrome(const FernloColors &colors, const FernloEffects &effects,
                                                  const FernloElevation &elevation);

// The drawn switch's colours for a state.
struct SwitchColors
{
    Q_GADGET
    QML_VALUE_TYPE(switchColors)
    Q_PROPERTY(QColor trackFill MEMBER trackFill CONSTANT)
    Q_PROPERTY(QColor trackBorder MEMBER trackBorder CONSTANT)
    Q_PROPERTY(double trackBorderWidth MEMBER trackBorderWidth CONSTANT)
    Q_PROPERTY(QColor thumbFill MEMBER thumbFill CONSTANT)
    Q_PROPERTY(bool hasThumbOutline READ hasThumbOutline CONSTANT)
    Q_PROPERTY(QColor thumbOutline READ thumbOutlineOrTransparent CONSTANT)

public:
    QColor trackFill;
    QColor trackBorder;
    double trackBorderWidth = 1;
    QColor thumbFill;
    std::optional<QColor> thumbOutline; // width = trackBorderWidth

    [[nodiscard]] bool hasThumbOutline() const { return thumbOutline.has_value(); }
    [[nodiscard]] QColor thumbOutlineOrTransparent() const { return thumbOutline.value_or(QColor(Qt::transparent)); }
};
[[nodiscard]] SwitchColors switchColors(const FernloColors &colors, const FernloElevation &elevation, bool plain,
                                        bool nested, bool on);

// The list card's border: pressed wins over hovered.
[[nodiscard]] QColor listCardBorderColor(const FernloColors &colors, bool hovered, bool pressed);

} // namespace korvo::ds

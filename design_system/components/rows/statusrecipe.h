#pragma once

#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernloeffects.h"
#include "design_system/tokens/fernloelevation.h"

#include <QColor>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::ds {

namespace StatusEmphasisNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(StatusEmphasis)
// calm tints the surface; loud floods it, but only for red-band colours.
enum class StatusEmphasis { calm, loud };
Q_ENUM_NS(StatusEmphasis)
} // namespace StatusEmphasisNs
using StatusEmphasis = StatusEmphasisNs::StatusEmphasis;

namespace StatColorModeNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(StatColorMode)
// value colours the value text and marks the left edge; background colours the card.
enum class StatColorMode { value, background };
Q_ENUM_NS(StatColorMode)
} // namespace StatColorModeNs
using StatColorMode = StatColorModeNs::StatColorMode;

namespace RoleEmphasisNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(RoleEmphasis)
// Base colours: primary the accent, secondary the brand, neutral textSecondary.
enum class RoleEmphasis { primary, secondary, neutral };
Q_ENUM_NS(RoleEmphasis)
} // namespace RoleEmphasisNs
using RoleEmphasis = RoleEmphasisNs::RoleEmphasis;

// How a status colour is drawn on a surface: tinted (calm), flooded (the red
// alarm colours) or, under plain emphasis, as an outlined plain surface. Used
// by pills, tiles and stat cards here and by other subsystems' surfaces.
struct StatusRecipe
{
    Q_GADGET
    QML_VALUE_TYPE(statusRecipe)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT)
    Q_PROPERTY(QColor foreground MEMBER foreground CONSTANT)
    Q_PROPERTY(bool hasBorder READ hasBorder CONSTANT)
    Q_PROPERTY(double borderWidth READ borderWidth CONSTANT)
    Q_PROPERTY(QColor borderColor READ borderColor CONSTANT)
    Q_PROPERTY(bool flooded MEMBER flooded CONSTANT)

public:
    struct Border
    {
        double width = 1;
        QColor color;
        friend bool operator==(const Border &, const Border &) = default;
    };

    QColor fill;
    QColor foreground;
    std::optional<Border> border;
    bool flooded = false;

    [[nodiscard]] bool hasBorder() const { return border.has_value(); }
    [[nodiscard]] double borderWidth() const { return border ? border->width : 0; }
    [[nodiscard]] QColor borderColor() const { return border ? border->color : QColor(Qt::transparent); }

    // `surface` is the colour the status sits on (default: colors.surface).
    [[nodiscard]] static StatusRecipe resolve(const FernloColors &colors, const FernloEffects &effects,
                                              const QColor &color, bool flood = true,
                                              std::optional<QColor> surface = std::nullopt);
    [[nodiscard]] static StatusRecipe neutral(const FernloColors &colors, const FernloElevation &elevation,
                                              bool strong);
    // The status tile's look when it has no reading.
    [[nodiscard]] static StatusRecipe noData(const FernloColors &colors);

    friend bool operator==(const StatusRecipe &, const StatusRecipe &) = default;
};

// The colour's 32-bit ARGB equals critical or criticalDeep of `colors`.
[[nodiscard]] bool isRedBandColor(const QColor &color, const FernloColors &colors);

// The role pill's look: the same shape as a status, coloured by emphasis.
[[nodiscard]] StatusRecipe rolePillRecipe(const FernloColors &colors, bool plain, RoleEmphasis emphasis, bool muted,
                                          bool nested);

// Spoken label of a status tile: "<title>: <value>[, stale data]", or
// "<title>: no data" without a value.
[[nodiscard]] QString statusTileLabel(const QString &title, const QString &value, bool stale, bool hasValue);
// The word a stale status tile shows beside its title.
[[nodiscard]] inline QString statusTileStaleMark() { return QStringLiteral("STALE"); }

// The fitted word's choice for a text measured (one line, large style) at
// `measured` in a box of `available` (an infinite side is unbounded): the
// scale of the large style, and whether the large style is kept.
struct FittedWordChoice
{
    Q_GADGET
    QML_VALUE_TYPE(fittedWordChoice)
    Q_PROPERTY(double scale MEMBER scale CONSTANT)
    Q_PROPERTY(bool large MEMBER large CONSTANT)

public:
    double scale = 1;
    bool large = true;
};
[[nodiscard]] FittedWordChoice fitWord(QSizeF measured, QSizeF available, double smallSize, double largeSize);

// The stat card's vertical padding for a card height H (infinite: 12).
[[nodiscard]] double statCardVerticalPadding(double height, double typeScale);
// Whether the card counts as red (and flashes): background mode follows the
// recipe's flood, value mode the alarm flag.
[[nodiscard]] bool statCardIsRed(StatColorMode mode, const StatusRecipe &recipe, bool alarm);

} // namespace korvo::ds

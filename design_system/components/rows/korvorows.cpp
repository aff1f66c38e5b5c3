/*
 * Hands the row, people and status rules to QML as thin calls over plain functions. The object
 * keeps no state, so a result follows from the arguments, plus the text environment of the
 * `context` item where text is measured. The wrappers mainly translate between QML's types and the
 * C++ ones: ints are cast to enums, and optional values are mapped to or from a sentinel. The few
 * methods with logic of their own measure text or adjust a font copy.
 */
#include "design_system/components/rows/korvorows.h"

#include "design_system/components/buttons/korvofocusring.h"
#include "design_system/components/rows/korvoavatar.h"
#include "design_system/components/status/paintedtextpainter.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo::ds {

KorvoRows::KorvoRows(QObject *parent)
    : QObject(parent)
{
}

bool KorvoRows::valueFitsInline(QQuickItem *context, const QFont &titleFont, const QString &title,
                                const QFont &valueFont, const QString &value, double gap, double available) const
{
    return settingRowValueFitsInline(textEnvironmentOf(context), titleFont, title, valueFont, value, gap, available);
}

// The cast is unchecked here, so `kind` must be the number of a KorvoRowKind value. An absent
// glyph becomes -1, as the int returned to QML has no empty state.
int KorvoRows::kindGlyph(int kind) const
{
    const auto glyph = rowKindTraits(KorvoRowKind(kind)).glyph;
    return glyph ? int(*glyph) : -1;
}

double KorvoRows::kindGlyphUnits(int kind) const
{
    return rowKindTraits(KorvoRowKind(kind)).glyphUnits;
}

double KorvoRows::kindPaddingUnits(int kind) const
{
    return rowKindTraits(KorvoRowKind(kind)).horizontalPaddingUnits;
}

bool KorvoRows::kindIsLink(int kind) const
{
    return rowKindTraits(KorvoRowKind(kind)).link;
}

QString KorvoRows::rowLabel(const QString &title, const QString &semanticLabel) const
{
    // Subtitle and value are left empty because only the label part is kept; rowValue does the
    // reverse and keeps only the value part.
    return settingRowSemantics(title, {}, {}, semanticLabel).label;
}

QString KorvoRows::rowValue(const QString &subtitle, const QString &value) const
{
    return settingRowSemantics({}, subtitle, value, {}).value;
}

QString KorvoRows::expandedStateText(bool expanded) const
{
    // The qualification matters: an unqualified call would find this member first and recurse
    // without end. The same holds for the other wrappers that share a name with their function.
    return korvo::ds::expandedStateText(expanded);
}

QString KorvoRows::staleMark() const
{
    return korvo::ds::statusTileStaleMark();
}

SelectionChromeSpec KorvoRows::selectionChrome(const FernloColors &colors, const FernloEffects &effects,
                                               const FernloElevation &elevation) const
{
    return korvo::ds::selectionChrome(colors, effects, elevation);
}

SwitchColors KorvoRows::switchColors(const FernloColors &colors, const FernloElevation &elevation, bool plain,
                                     bool nested, bool on) const
{
    return korvo::ds::switchColors(colors, elevation, plain, nested, on);
}

QColor KorvoRows::listCardBorder(const FernloColors &colors, bool hovered, bool pressed) const
{
    return listCardBorderColor(colors, hovered, pressed);
}

bool KorvoRows::textOverflows(QQuickItem *context, const QFont &font, const QString &text, double width,
                              int maxLines) const
{
    // Without a finite positive width there is nothing to wrap against, for instance before the
    // item has been given a size, so no overflow is reported.
    if (std::isinf(width) || width <= 0)
        return false;
    // Laid out without a line limit, so that the count can exceed maxLines: with maxLines 2, a
    // text needing three lines returns true and one needing exactly two returns false.
    const auto painter = paintedTextPainter(context, font, text, std::nullopt);
    painter->layout(width);
    return painter->lineCount() > maxLines;
}

QFont KorvoRows::withWeight(const QFont &font, int weight) const
{
    // Works on a copy, so the caller's font, often a shared style, keeps its weight.
    QFont f = font;
    f.setWeight(QFont::Weight(weight));
    return f;
}

QFont KorvoRows::withPixelSize(const QFont &font, double size) const
{
    QFont f = font;
    // QFont takes whole pixels and rejects sizes of zero or less, hence the rounding and the floor
    // of 1: 13.5 becomes 14 and 0.3 becomes 1.
    f.setPixelSize(std::max(1, int(std::lround(size))));
    return f;
}

QString KorvoRows::monogramOf(const QString &text) const
{
    return avatar::monogramOf(text);
}

QColor KorvoRows::identityColor(const QString &identity, const FernloColors &colors) const
{
    return avatar::identityColor(identity, colors);
}

StatusRecipe KorvoRows::rolePill(const FernloColors &colors, bool plain, int emphasis, bool muted, bool nested) const
{
    // `emphasis` must hold a RoleEmphasis number; the cast does not check it.
    return rolePillRecipe(colors, plain, RoleEmphasis(emphasis), muted, nested);
}

StatusRecipe KorvoRows::statusRecipe(const FernloColors &colors, const FernloEffects &effects, const QColor &color,
                                     bool flood, const QColor &surface) const
{
    // An empty optional asks resolve() for its default surface. A colour that is invalid or fully
    // transparent stays empty, while a partly transparent one is passed on as given.
    std::optional<QColor> place;
    if (surface.isValid() && surface.alpha() > 0)
        place = surface;
    return StatusRecipe::resolve(colors, effects, color, flood, place);
}

StatusRecipe KorvoRows::noDataRecipe(const FernloColors &colors) const
{
    return StatusRecipe::noData(colors);
}

bool KorvoRows::isRedBandColor(const QColor &color, const FernloColors &colors) const
{
    return korvo::ds::isRedBandColor(color, colors);
}

QString KorvoRows::statusTileLabel(const QString &title, const QString &value, bool stale, bool hasValue) const
{
    return korvo::ds::statusTileLabel(title, value, stale, hasValue);
}

FittedWordChoice KorvoRows::fitWord(QQuickItem *context, const QFont &largeFont, const QString &text,
                                    double smallSize, double largeSize, double availableWidth,
                                    double availableHeight) const
{
    // Measures the word on a single line in the large font with no width given, so the size handed
    // on is its natural one. fitWord then weighs that size against the available box and the two
    // font sizes.
    const auto painter = paintedTextPainter(context, largeFont, text, 1);
    painter->layout();
    return korvo::ds::fitWord(QSizeF(painter->width(), painter->height()), QSizeF(availableWidth, availableHeight),
                              smallSize, largeSize);
}

double KorvoRows::statCardVerticalPadding(double height, double typeScale) const
{
    return korvo::ds::statCardVerticalPadding(height, typeScale);
}

bool KorvoRows::statCardIsRed(int mode, const StatusRecipe &recipe, bool alarm) const
{
    // `mode` is likewise cast unchecked and must be a StatColorMode number.
    return korvo::ds::statCardIsRed(StatColorMode(mode), recipe, alarm);
}

} // namespace korvo::ds

#include "moc_korvorows.cpp"

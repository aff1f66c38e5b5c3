/*
 * Decides what a panel's loading and error faces have room for, and which outline, surface,
 * shadows and emphasis its card gets. The free functions work purely from their arguments and
 * measure text through a painter. PanelChromeRules wraps them for callers that hold an item and
 * variants: it looks up the text environment and styles from the item, turns null variants into
 * absent values and passes an infinite height when the panel is not bounded.
 */
#include "design_system/components/panels/panelfaces.h"

#include "design_system/components/panels/panelchromefit.h"
#include "design_system/theme/fernlo.h"

#include <QQuickItem>

#include <cmath>
#include <limits>

namespace korvo::ds {

namespace {

constexpr double kFacePad = 12;
constexpr double kFaceStrip = 36;
constexpr double kFaceGap = 2;
// Compared with the height left after padding, so a face counts as roomy from 60 + 2 * 12 = 84.
constexpr double kFaceRoomyMin = 60;
// The action limits also apply after padding: buttons need a face at least 132 high and 180 wide,
// and two buttons need 336.
constexpr double kActionsMinHeight = 108;
constexpr double kActionsMinWidth = 156;
constexpr double kBothActionsMinWidth = 312;
// A finite width used for layout when the real one is not finite, wide enough that ordinary text
// does not wrap.
constexpr double kFaceUnboundedWidth = 1'000'000;

double faceTextHeight(const TextEnvironment &environment, const FernloTextStyle &style, const QString &text,
                      int lines, double width)
{
    auto painter = paintedTextPainter(environment, style.font(), text, lines);
    painter->layout(width);
    return painter->height();
}

FernloTextStyle faceCaptionOf(const QQuickItem *context)
{
    // Falls back to the caption style at scale 1.0 when no theme is in scope.
    return Fernlo::of(context) ? flType(context).micro : FernloTypography::scaled(1.0).micro;
}

} // namespace

LoadingFaceFit loadingFaceFit(const TextEnvironment &environment, const FernloTextStyle &caption,
                              const std::optional<QString> &label, double width, double height)
{
    const bool unbounded = !std::isfinite(height);
    LoadingFaceFit fit;
    fit.roomy = unbounded || height - 2 * kFacePad >= kFaceRoomyMin;
    // A face that is not roomy gets no label, and neither does one whose label is absent.
    if (!fit.roomy || !label)
        return fit;
    // The label gets what remains under the strip and the gap. At the smallest roomy height, 84,
    // that is 84 - 24 - 36 - 2 = 22.
    const double room = unbounded ? std::numeric_limits<double>::infinity()
                                  : height - 2 * kFacePad - kFaceStrip - kFaceGap;
    const double textWidth = std::isfinite(width) ? width - 2 * kFacePad : kFaceUnboundedWidth;
    // The value is a line budget, so a short label that fits on one line also gets 2 here. If even
    // one line is too tall, labelLines keeps its default.
    if (faceTextHeight(environment, caption, *label, 2, textWidth) <= room)
        fit.labelLines = 2;
    else if (faceTextHeight(environment, caption, *label, 1, textWidth) <= room)
        fit.labelLines = 1;
    return fit;
}

ErrorFaceFit errorFaceFit(const TextEnvironment &environment, const FernloTextStyle &caption, const QString &message,
                          double width, double height, bool hasRetry, bool hasReport)
{
    const bool unbounded = !std::isfinite(height);
    const double textWidth = width - 2 * kFacePad;
    const double room = height - 2 * kFacePad;
    ErrorFaceFit fit;
    fit.roomy = unbounded || room >= kFaceRoomyMin;
    if (!fit.roomy)
        return fit;
    // Only the measuring uses the substitute width. An infinite textWidth stays as it is and
    // passes the button width tests below.
    const double measureWidth = std::isfinite(textWidth) ? textWidth : kFaceUnboundedWidth;
    const double h1 = faceTextHeight(environment, caption, message, 1, measureWidth);
    // The added height of a second line, which is zero when the message already fits on one.
    const double extra = faceTextHeight(environment, caption, message, 2, measureWidth) - h1;
    // The second line is granted only if 60 pixels remain without it. With a line of 14, a room of
    // 80 leaves 66 and gets two lines, while 70 leaves 56 and gets one.
    const bool twoLines = extra > 0.5 && (unbounded || room - extra >= kFaceRoomyMin);
    fit.messageLines = twoLines ? 2 : 1;
    // The message is settled before the buttons and has priority. A room of 120 less a second line
    // of 14 leaves 106, below 108, so the buttons go although one line would have kept them.
    const double actionRoom = unbounded ? std::numeric_limits<double>::infinity() : (twoLines ? room - extra : room);
    const bool actionsFit = actionRoom >= kActionsMinHeight && textWidth >= kActionsMinWidth;
    fit.showRetry = hasRetry && actionsFit;
    // When both are wanted but the width holds only one, retry stays and report is dropped.
    fit.showReport = hasReport && actionsFit && (!hasRetry || textWidth >= kBothActionsMinWidth);
    return fit;
}

PanelCardSpec panelCardSpec(const FernloColors &colors, const FernloElevation &elevation,
                            const EmphasisSpec &emphasis, bool isStale, bool nested,
                            const std::optional<QColor> &surfaceColor)
{
    PanelCardSpec card;
    // An emphasis border replaces the whole outline, so the stale colour does not show on such a
    // card.
    if (emphasis.border) {
        card.outlineWidth = emphasis.border->width;
        card.outlineColor = emphasis.border->color;
    } else {
        card.outlineWidth = elevation.borderWidth;
        card.outlineColor = isStale ? colors.stale : colors.border;
    }
    // An explicit surface colour wins over nesting, and the nested colour over the plain one.
    card.surface = surfaceColor ? *surfaceColor : (nested ? colors.surfaceNested : colors.surface);
    card.radius = elevation.panelRadius;
    // Two shadows are stacked, the fainter one using twice the elevation: 3 gives 3 and 6. At zero
    // elevation no shadow is set.
    if (elevation.cardElevation > 0) {
        // A soft black shadow that grows with the elevation.
        card.shadows = {FernloBoxShadow{QColor(0, 0, 0, 46), elevation.cardElevation},
                        FernloBoxShadow{QColor(0, 0, 0, 20), 2 * elevation.cardElevation}};
    }
    card.hasEmphasisBox = emphasis.fill.has_value() || emphasis.accentBar.has_value();
    if (emphasis.fill)
        card.emphasisFill = *emphasis.fill;
    if (emphasis.accentBar) {
        card.accentWidth = emphasis.accentBar->width;
        card.accentColor = emphasis.accentBar->color;
    }
    return card;
}

PanelChromeRules::PanelChromeRules(QObject *parent)
    : QObject(parent)
{
}

LoadingFaceFit PanelChromeRules::loadingFace(QQuickItem *context, const QVariant &label, double width, double height,
                                             bool bounded) const
{
    // Only a null or undefined label counts as absent; an empty string that is not null is still
    // passed on as a label.
    std::optional<QString> text;
    if (label.isValid() && !label.isNull())
        text = label.toString();
    return loadingFaceFit(textEnvironmentOf(context), faceCaptionOf(context), text, width,
                          bounded ? height : std::numeric_limits<double>::infinity());
}

ErrorFaceFit PanelChromeRules::errorFace(QQuickItem *context, const QString &message, double width, double height,
                                         bool bounded, bool hasRetry, bool hasReport) const
{
    return errorFaceFit(textEnvironmentOf(context), faceCaptionOf(context), message, width,
                        bounded ? height : std::numeric_limits<double>::infinity(), hasRetry, hasReport);
}

double PanelChromeRules::standardTitleBarHeight(QQuickItem *context, int lines) const
{
    const FernloTextStyle title = Fernlo::of(context) ? flType(context).labelSmall
                                                      : FernloTypography::scaled(1.0).labelSmall;
    // The qualified name is required: inside this member the plain name would find the member
    // itself, which hides the free function.
    return korvo::ds::standardTitleBarHeight(textEnvironmentOf(context), title, lines);
}

PanelCardSpec PanelChromeRules::card(const FernloColors &colors, const FernloElevation &elevation,
                                     const EmphasisSpec &emphasis, bool isStale, bool nested,
                                     const QVariant &surfaceColor) const
{
    std::optional<QColor> surface;
    if (surfaceColor.isValid() && !surfaceColor.isNull()) {
        const QColor c = surfaceColor.value<QColor>();
        // A value that does not yield a valid colour is treated as not given, so the card falls
        // back to the theme's surface.
        if (c.isValid())
            surface = c;
    }
    return panelCardSpec(colors, elevation, emphasis, isStale, nested, surface);
}

} // namespace korvo::ds

#include "moc_panelfaces.cpp"

/*
 * Works out which title bar a panel can carry at a given height, and how its caption and title are
 * cut down to fit. The form comes first, from the height alone; fitTitleBar then spends the room,
 * asking a caller-supplied measure function how tall the title would be. That function can be
 * built on measureTitle, and the caption height can come from fitCaption, so widths matter only
 * through those measurements. No state is kept between calls.
 */
#include "design_system/components/panels/panelchromefit.h"

#include "design_system/formats/korvoformats.h"

#include <QHashFunctions>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

// NaN counts as unbounded, so later comparisons against a height or width never meet it.
bool chromeUnbounded(double extent) { return std::isnan(extent) || std::isinf(extent); }

QString chromeNumberText(double x)
{
    if (std::isnan(x))
        return u"NaN"_s;
    if (std::isinf(x))
        return x > 0 ? u"Infinity"_s : u"-Infinity"_s;
    return QString::number(x, 'g', 12);
}

QString chromeFormName(PanelTitleBarForm form)
{
    switch (form) {
    case PanelTitleBarForm::none: return u"none"_s;
    case PanelTitleBarForm::dense: return u"dense"_s;
    case PanelTitleBarForm::standard: return u"standard"_s;
    }
    return {};
}

} // namespace

PanelTitleBarFit PanelTitleBarFit::copyWith(int lines, std::optional<double> scaler) const
{
    PanelTitleBarFit fit = *this;
    fit.titleMaxLines = lines;
    fit.titleScaler = scaler;
    fit.subtitle = false;
    return fit;
}

QString PanelTitleBarFit::toString() const
{
    return u"PanelTitleBarFit(%1, subtitle: %2, lines: %3, scaler: %4, max: %5)"_s.arg(
        chromeFormName(form), subtitle ? u"true"_s : u"false"_s, QString::number(titleMaxLines),
        titleScaler ? u"linear(%1)"_s.arg(chromeNumberText(*titleScaler)) : u"none"_s, chromeNumberText(maxHeight));
}

// Mixing in has_value keeps an absent scaler apart from a scaler of 0.0, which value_or alone
// would turn into the same input.
size_t qHash(const PanelTitleBarFit &fit, size_t seed)
{
    return qHashMulti(seed, static_cast<int>(fit.form), fit.subtitle, fit.titleMaxLines, fit.titleScaler.has_value(),
                      fit.titleScaler.value_or(0.0), fit.maxHeight);
}

PanelTitleBarForm resolveTitleBar(bool dense, bool showTitle, double standardHeight, double denseHeight,
                                  double maxHeight)
{
    if (!showTitle)
        return PanelTitleBarForm::none;
    if (chromeUnbounded(maxHeight))
        return dense ? PanelTitleBarForm::dense : PanelTitleBarForm::standard;
    // Eight pixels must remain beside the bar. With bars of 36 and 20, a panel that is not dense
    // gets the standard form from 44, the dense form from 28 up to 44, and no bar below 28.
    if (!dense && maxHeight >= standardHeight + 8)
        return PanelTitleBarForm::standard;
    if (maxHeight >= denseHeight + 8)
        return PanelTitleBarForm::dense;
    return PanelTitleBarForm::none;
}

PanelTitleBarFit fitTitleBar(PanelTitleBarForm form, double ambientScale, const PanelTitleMeasure &measure,
                             double minBarHeight, double fontSize, double maxHeight, double captionHeight,
                             double minFont)
{
    if (form == PanelTitleBarForm::none)
        return PanelTitleBarFit::noBar();
    const bool dense = form == PanelTitleBarForm::dense;
    // Takes off the same 8 pixels as resolveTitleBar, so a panel 44 high has room for exactly a 36
    // bar.
    const double room = chromeUnbounded(maxHeight) ? kUnboundedExtent : maxHeight - 8;
    PanelTitleBarFit base;
    base.form = form;
    base.subtitle = captionHeight > 0;
    base.titleMaxLines = dense ? 1 : 2;
    base.maxHeight = room;
    if (std::isinf(room))
        return base;

    // Full content is tried first. The bar is never lower than minBarHeight, so each test compares
    // the larger of that and the text with the room.
    const double hL = measure(base.titleMaxLines, std::nullopt);
    if (std::max(minBarHeight, captionHeight + hL) <= room)
        return base;
    // Dropping the caption alone keeps both title lines. With a room of 40, two lines of 32 and a
    // caption of 14, the text needs 46, but the title alone fits in the 36 minimum.
    if (captionHeight > 0 && std::max(minBarHeight, hL) <= room) {
        PanelTitleBarFit fit = base;
        fit.subtitle = false;
        return fit;
    }
    // A dense bar has already measured its single line, so that result is used again.
    const double h1 = dense ? hL : measure(1, std::nullopt);
    if (std::max(minBarHeight, h1) <= room)
        return base.copyWith(1, std::nullopt);

    const double s0 = ambientScale * fontSize;
    // Both fontSize and h1 are divisors below, and no size can be searched from a start of zero.
    if (fontSize <= 0 || s0 <= 0 || h1 <= 0)
        return PanelTitleBarFit::noBar();
    // Start at the proportional estimate, never above the full size.
    for (double v = std::min(s0, s0 * room / h1); v >= minFont; v -= 0.5) {
        // Here v is the drawn size in pixels, and the scaler is relative to the unscaled fontSize.
        // With a size of 13, an ambient scale of 1, a line of 40 and a room of 36, the search
        // starts at 11.7 (scaler 0.9), then tries 11.2, and ends before 10.7 if minFont is 11.
        const double scaler = v / fontSize;
        // The estimate is measured again because text height need not shrink in proportion: a
        // dense line box, for one, follows whole pixel sizes.
        if (std::max(minBarHeight, measure(1, scaler)) <= room)
            return base.copyWith(1, scaler);
    }
    return PanelTitleBarFit::noBar();
}

namespace PanelTitleBarMetrics {

double padOf(const FernloSpacing &spacing, bool dense) { return dense ? 2 * spacing.unit : spacing.panelPadding; }

double chevronOf(const FernloSpacing &spacing, bool dense)
{
    return dense ? 0.7 * spacing.titleBarCompactHeight : spacing.titleBarHeight / 2;
}

double titleWidthOf(const FernloSpacing &spacing, bool dense, bool hasLinks, double width)
{
    if (chromeUnbounded(width))
        return kUnboundedExtent;
    // The chevron takes its own size plus a gap of 4. A standard bar 200 wide with links, 12
    // padding and an 18 chevron leaves 200 - 24 - 22 = 154 for the title.
    const double chevronSlot = hasLinks ? 4 + chevronOf(spacing, dense) : 0;
    return std::max(0.0, width - 2 * padOf(spacing, dense) - chevronSlot);
}

std::optional<double> titleLineHeight(const FernloTextStyle &style, bool dense, std::optional<double> scaler)
{
    // A standard title has no fixed line box. For a dense 13 px title at scaler 0.9, 11.7 rounds
    // to 12 and the box is 13.8.
    if (!dense)
        return std::nullopt;
    // The line box follows the size the font is drawn at (whole pixels).
    return 1.15 * std::max(1.0, std::round(style.fontSize * scaler.value_or(1.0)));
}

} // namespace PanelTitleBarMetrics

QStringList captionForms(const QDateTime &time, const std::optional<QDateTime> &now)
{
    const QString stamp = KorvoFormats::stampShort(time, now);
    return {u"Data from "_s + stamp, u"From "_s + stamp};
}

std::optional<PanelCaption> fitCaption(const TextEnvironment &environment, const FernloTextStyle &style,
                                       const QDateTime &time, const std::optional<QDateTime> &now, double width)
{
    const QStringList forms = captionForms(time, now);
    const QFont font = style.font();
    // The line budget is the outer loop, so the short form on one line wins over the long form on
    // two.
    for (int budget = 1; budget <= 2; ++budget) {
        for (const QString &form : forms) {
            auto painter = paintedTextPainter(environment, font, form, budget);
            painter->layout(chromeUnbounded(width) ? kUnboundedExtent : width);
            if (!painter->didExceedMaxLines())
                return PanelCaption{painter->height(), form};
        }
    }
    return std::nullopt;
}

double measureTitle(const TextEnvironment &environment, const FernloTextStyle &style, bool dense,
                    const QString &title, int lines, double width, std::optional<double> scaler)
{
    // The scaler goes into the font here, while titleLineHeight below gets the unscaled style and
    // the scaler; passing it the scaled style would apply the factor twice.
    const FernloTextStyle scaled = scaler ? style.withFontSize(style.fontSize * *scaler) : style;
    auto painter = paintedTextPainter(environment, scaled.font(), title, std::max(1, lines));
    painter->setLineHeight(PanelTitleBarMetrics::titleLineHeight(style, dense, scaler));
    painter->layout(chromeUnbounded(width) ? kUnboundedExtent : width);
    return painter->height();
}

double standardTitleBarHeight(const TextEnvironment &environment, const FernloTextStyle &titleStyle, int lines)
{
    // A count below 1 is treated as one line. The line breaks between the letters force the count
    // without relying on a width to wrap at.
    const int n = std::max(1, lines);
    QStringList xs;
    for (int i = 0; i < n; ++i)
        xs << u"X"_s;
    auto painter = paintedTextPainter(environment, titleStyle.font(), xs.join(u'\n'), n);
    painter->layout();
    return std::max(kStandardBarHeight, painter->height());
}

} // namespace korvo::ds

#include "moc_panelchromefit.cpp"

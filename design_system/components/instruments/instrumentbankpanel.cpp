/*
 * Answers what a bank's surroundings need to know apart from its row layout: whether to show the
 * title, emphasise or flash, and how tall the bank would naturally be. The static functions do the
 * work from a paint context, and InstrumentBankRules wraps them for callers that hold an item,
 * effects or a variant list. The height comes from sample texts and a row count, so it needs no
 * readings.
 */
#include "design_system/components/instruments/instrumentbankpanel.h"

#include "design_system/components/instruments/instrumenttileresolver.h"
#include "design_system/tokens/fernlospacing.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo::ds {

using instrumentdetail::Line;

InstrumentBankChrome InstrumentBankChrome::resolve(const InstrumentPaintContext &context, InstrumentDensity density,
                                                   const QList<InstrumentReading> &readings)
{
    const InstrumentChromeSpec spec = InstrumentChromeSpec::resolveBank(context, density, readings);
    InstrumentBankChrome chrome;
    chrome.showTitle = spec.showTitle;
    chrome.emphasis = spec.emphasis.value_or(EmphasisSpec{});
    // Mapped readings do not count, so a bank whose alarms are all mapped does not flash.
    chrome.flash = std::any_of(readings.cbegin(), readings.cend(), [](const InstrumentReading &r) {
        return !r.mapped() && r.family() == InstrumentFamily::alarm;
    });
    return chrome;
}

// Takes the row height from four fixed sample texts, so it stays the same whatever the readings
// say. The value sample uses line height 1.1, the first one the resolver tries.
double InstrumentBankPanel::rowTextHeight(const InstrumentPaintContext &context)
{
    const FernloTypography &type = context.type;
    const QColor ink = context.colors.textPrimary;
    FernloTextStyle label = type.caption;
    label.letterSpacing = 0;
    FernloTextStyle unit = label;
    unit.fontWeight = 400;
    const auto line = [&](const QString &text, const FernloTextStyle &style, double lineHeight) {
        return instrumentdetail::measure(context.text, text, InstrumentTextStyle{style, ink, lineHeight});
    };
    return instrumentdetail::rowHeight({line(u"0"_s, type.figureSmall, 1.1),
                                        line(u"Ag"_s, label, kInstrumentLineHeight76),
                                        line(u"Ag"_s, unit, kInstrumentLineHeight76),
                                        line(u"HI"_s, type.microStrong, kInstrumentLineHeight76)});
}

// Adds the title block, a text line and band per row, and 5 more, of which 4 matches the 2 above
// and 2 below that an unbounded bank keeps. Five rows of 20 high text without a title block give 5
// times 24 plus 5, so 125. A negative row count counts as zero.
double InstrumentBankPanel::naturalHeight(const InstrumentPaintContext &context, InstrumentDensity density,
                                          bool hasLinks, int rowCount, const QString &title, double width)
{
    const FernloSpacing &spacing = FernloSpacing::standard();
    double titleBlock = 0;
    if (density == InstrumentDensity::comfortable && !title.isEmpty()) {
        // The standard bar's padding and, with links, its chevron slot.
        const double pad = spacing.panelPadding;
        const double chevron = hasLinks ? spacing.unit + spacing.titleBarHeight / 2 : 0;
        auto painter = paintedTextPainter(context.text, context.type.labelSmall.font(), title, 2);
        painter->layout(std::max(0.0, width - 2 * pad - chevron));
        // The title bar height is a minimum; a title that lays out taller raises the block.
        titleBlock = std::max(spacing.titleBarHeight, painter->height());
    }
    const double band = 4;
    return titleBlock + std::max(0, rowCount) * (rowTextHeight(context) + band) + 4 + 1;
}

QList<InstrumentReading> instrumentReadingsOf(const QVariantList &readings)
{
    QList<InstrumentReading> out;
    out.reserve(readings.size());
    // Entries of another type are skipped, so the result can be shorter than the input and its
    // indexes can shift. The exact type check is what makes the cast valid.
    for (const QVariant &v : readings)
        if (v.metaType() == QMetaType::fromType<InstrumentReading>())
            out.append(*static_cast<const InstrumentReading *>(v.constData()));
    return out;
}

InstrumentBankRules::InstrumentBankRules(QObject *parent) : QObject(parent) {}

double InstrumentBankRules::naturalHeight(QQuickItem *context, int density, bool hasLinks, int rowCount,
                                          const QString &title, double width) const
{
    return InstrumentBankPanel::naturalHeight(InstrumentPaintContext::of(context),
                                              static_cast<InstrumentDensity>(density), hasLinks, rowCount, title,
                                              width);
}

InstrumentBankChrome InstrumentBankRules::chrome(const FernloEffects &effects, int density,
                                                 const QVariantList &readings) const
{
    // Starts from the dark appearance and replaces only the effects, so the caller's other style
    // settings play no part in the result.
    InstrumentPaintContext context = InstrumentPaintContext::forAppearance(AppearanceMode::dark);
    context.effects = effects;
    return InstrumentBankChrome::resolve(context, static_cast<InstrumentDensity>(density),
                                         instrumentReadingsOf(readings));
}

} // namespace korvo::ds

/*
 * Decides the wording, colours and layout of a hero card from its health state, its width and
 * heights measured by the caller. The functions keep no state, so equal inputs give equal results.
 * Width comes first: it picks the arrangement, which fixes the statistics width and the branch
 * that commandCenterGeometry takes. The caption and the verdict depend on the state's kind alone
 * for their form, and reach the geometry only through the measured heights.
 */
#include "design_system/components/hero/commandcenter.h"

#include "design_system/components/hero/heroresolution.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo::ds {

HeroStatsArrangement heroStatsArrangement(double width)
{
    if (width >= 1100)
        return HeroStatsArrangement::wideColumns;
    if (width >= 840)
        return HeroStatsArrangement::narrowColumns;
    return HeroStatsArrangement::strip;
}

double heroComplexWidth(double width) { return width >= 600 ? 48 : 40; }

double heroStatsWidth(HeroStatsArrangement arrangement, const FernloSpacing &spacing)
{
    switch (arrangement) {
    case HeroStatsArrangement::wideColumns:
        return spacing.unit * 42 * 3;
    case HeroStatsArrangement::narrowColumns:
        return spacing.unit * 32 * 3;
    case HeroStatsArrangement::strip:
        break;
    }
    return 0;
}

// Below a width of 1000 the lower bound holds, so 840 gives 280 rather than 235.2; 1100 gives 308,
// and from about 1215 the box stays at 340.
double heroLockupBoxWidth(double width) { return std::clamp(0.28 * width, 280.0, 340.0); }

std::optional<QString> heroTraceCaption(const LumoHeroState &state)
{
    switch (state.kind()) {
    case LumoHeroKind::Alarm:
        return u"TRACE PAUSED · ALARM ACTIVE"_s;
    case LumoHeroKind::Stale:
        return state.asOf().isEmpty() ? u"FROZEN"_s : u"FROZEN · AS OF "_s + state.asOf();
    case LumoHeroKind::Offline:
        return u"OFFLINE"_s;
    default:
        return std::nullopt;
    }
}

double oneLineWidth(const QString &text, const FernloTextStyle &style, double textScale)
{
    const FernloTextStyle scaled = style.withFontSize(style.fontSize * textScale);
    return QFontMetricsF(scaled.font()).horizontalAdvance(text);
}

bool heroDetailsLinkStacks(double labelWidth, double linkWidth, double available, const FernloSpacing &spacing)
{
    // With a unit of 4, a label of 100 and a link of 120 need 100 + 120 + 12 + 16 = 248: they
    // share a line at 248 available and stack at 247.
    const double needed = labelWidth + linkWidth + 3 * spacing.unit + 16;
    // A comparison with NaN is false, so without the explicit tests an unknown width would put the
    // link beside the label.
    return std::isnan(needed) || std::isnan(available) || needed > available;
}

HeroVerdict heroVerdict(const LumoHeroState &state, const FernloColors &colors)
{
    const int w = state.warningCount();
    const int a = state.alarmCount();
    const QString warnings = QString::number(w) + u" warning"_s + (w == 1 ? u""_s : u"s"_s);
    HeroVerdict v;
    // Neutral colours are the starting point; the alarm, warning and healthy cases replace them
    // and the other kinds keep them.
    v.color = colors.textSecondary;
    v.markColor = colors.textSecondary;
    switch (state.kind()) {
    case LumoHeroKind::Loading:
        v.lead = u"Loading"_s;
        break;
    case LumoHeroKind::NoData:
        v.lead = u"No threshold readings yet"_s;
        break;
    case LumoHeroKind::Offline:
        v.mark = HeroVerdict::Mark::icon;
        v.icon = Icon::WifiOff;
        v.lead = u"Offline — showing the last data received"_s;
        break;
    case LumoHeroKind::Stale:
        v.mark = HeroVerdict::Mark::icon;
        v.icon = Icon::Clock;
        v.lead = state.asOf().isEmpty() ? u"Frozen"_s : u"Frozen — as of "_s + state.asOf();
        break;
    case LumoHeroKind::Alarm:
        v.mark = HeroVerdict::Mark::criticalGlyph;
        v.markColor = v.color = colors.criticalText;
        // The lead ends in a space because plainText() joins worstLabel directly to it. Two alarms
        // and one warning read "2 critical · 1 warning — worst: " and then the label; with no
        // warnings the middle part drops out.
        v.lead = w >= 1 ? QString::number(a) + u" critical · "_s + warnings + u" — worst: "_s
                        : QString::number(a) + u" critical — worst: "_s;
        v.worstLabel = state.worstLabel();
        v.maxLines = 4;
        v.tappable = true;
        break;
    case LumoHeroKind::Warning:
        v.mark = HeroVerdict::Mark::warningGlyph;
        v.markColor = v.color = colors.warningText;
        v.lead = warnings + u" · nothing critical"_s;
        v.tappable = true;
        break;
    case LumoHeroKind::Healthy:
        v.mark = HeroVerdict::Mark::icon;
        v.icon = Icon::Check;
        v.markColor = v.color = legibleSuccess(colors);
        v.lead = u"ALL SYSTEMS NORMAL"_s;
        v.overlineStyle = true;
        break;
    }
    return v;
}

CommandCenterGeometry commandCenterGeometry(const CommandCenterInput &in)
{
    const FernloSpacing &sp = in.spacing;
    // Negative widths become 0, and so does NaN, since std::max returns its first argument when
    // the comparison fails.
    const double w = std::max(0.0, in.width);
    CommandCenterGeometry g;
    g.arrangement = heroStatsArrangement(w);
    g.complexWidth = heroComplexWidth(w);
    // The gap above the caption exists only together with the caption, so a trace without one
    // takes no extra room.
    const double captionBlock = in.captionHeight > 0 ? sp.unit + in.captionHeight : 0;

    // The strip stacks everything: lockup, trace block, then statistics at full width. Each top
    // edge comes from the bottom of the part before, so the order of these steps matters.
    if (g.arrangement == HeroStatsArrangement::strip) {
        g.traceHeight = 96;
        g.lockup = QRectF(sp.cardPadding, sp.cardPadding, std::max(0.0, w - 2 * sp.cardPadding), in.lockupHeight);
        const double traceInset = 3 * sp.unit;
        g.traceBlock = QRectF(traceInset, g.lockup.bottom() + sp.unit, std::max(0.0, w - 2 * traceInset),
                              g.traceHeight + captionBlock);
        g.container = QRectF(0, 0, w, g.traceBlock.bottom());
        double bottom = g.container.bottom() + 2 * sp.unit;
        if (in.hasStats) {
            g.stats = QRectF(0, bottom, w, in.statsHeight);
            g.statsPanel = g.stats;
            bottom = g.stats.bottom();
        }
        g.height = bottom;
        return g;
    }

    g.traceHeight = 120;
    const double statsWidth = in.hasStats ? heroStatsWidth(g.arrangement, sp) : 0;
    const double containerWidth = std::max(0.0, w - sp.contentPadding - statsWidth);
    // The lockup box may not exceed the container, which leaves the trace a width of 0 instead of
    // a negative one when space runs out.
    const double lockupBox = std::min(heroLockupBoxWidth(w), containerWidth);
    const double pad = sp.cardPaddingWide;
    const double lockupBoxHeight = in.lockupHeight + 2 * pad;
    const double traceBoxHeight = g.traceHeight + captionBlock + 4 * sp.unit;
    const double rowHeight = std::max(lockupBoxHeight, traceBoxHeight);
    // Taller statistics stretch the container, while the lockup and trace row keeps its own height
    // and is centred in it.
    const double outerHeight = std::max(rowHeight, in.hasStats ? in.statsHeight : 0.0);

    g.container = QRectF(0, 0, containerWidth, outerHeight);
    const double rowTop = (outerHeight - rowHeight) / 2;
    // Centred twice: the row in the container, then the lockup box in the row. With an outer
    // height of 300, a row of 200, a lockup box of 160 and a padding of 20, the top is 50 + 20 +
    // 20 = 90.
    g.lockup = QRectF(pad, rowTop + (rowHeight - lockupBoxHeight) / 2 + pad, std::max(0.0, lockupBox - 2 * pad),
                      in.lockupHeight);
    g.traceBlock = QRectF(lockupBox, rowTop + (rowHeight - traceBoxHeight) / 2 + 2 * sp.unit,
                          std::max(0.0, containerWidth - lockupBox), g.traceHeight + captionBlock);
    if (in.hasStats) {
        // Aligned to the right edge and as tall as the container, so both end level even when the
        // statistics measure shorter.
        g.stats = QRectF(w - statsWidth, 0, statsWidth, outerHeight);
        g.statsPanel = g.stats;
    }
    g.height = outerHeight;
    return g;
}

double signatureTraceHeight(double width, bool wallMount)
{
    // The wall setting wins over any width; otherwise a width of exactly 600 already gets the
    // taller trace.
    if (wallMount)
        return 160;
    return width < 600 ? 96 : 120;
}

} // namespace korvo::ds

#include "moc_commandcenter.cpp"

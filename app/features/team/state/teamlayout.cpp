/*
 * Computes sizes and layout choices for the team screens from widths, spacing tokens and measured
 * text. Row density is chosen in two steps: the width proposes one, then the pill fit may turn
 * columns into inline rows. The People and partner page layouts both go through those steps, with
 * the fit result passed in by the caller. Pill width is shared by the fit check and the tab bar,
 * so a change to it moves both.
 */
#include "features/team/state/teamlayout.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

double ManageTeamScreen::gutterFor(const ds::FernloSpacing &spacing, double width)
{
    if (width >= 1200)
        return spacing.gutterLarge;
    if (width >= 600)
        return spacing.gutterMedium;
    return spacing.gutterCompact;
}

double ManageTeamScreen::contentWidthFor(const ds::FernloSpacing &spacing, double width)
{
    // The outer max keeps the width from going negative when the window is narrower than its two
    // gutters.
    return std::max(0.0, std::min(width - 2 * gutterFor(spacing, width), spacing.listMaxWidth));
}

double ManageTeamScreen::pillWidth(double textWidth, double base, bool plainEmphasis)
{
    // At base 4 a text 50 wide gives 50 + 2 × (5 + 1) = 62, or 64 under plain emphasis.
    return textWidth + 2 * (1.25 * base + (plainEmphasis ? 2 : 1));
}

double UnreachablePill::glyphSize(double base, double typeScale)
{
    // At base 4 and scale 1 the floor wins: max(12, 11) = 12. At scale 1.5 the text side wins:
    // ceil(33) / 2 = 16.5.
    return std::max(3 * base, std::ceil(22 * typeScale) / 2);
}

double UnreachablePill::glyphExtent(double base, double typeScale) { return glyphSize(base, typeScale) + base / 2; }

TeamRowDensity ManageTeamScreen::densityFor(const ds::FernloSpacing &spacing, double width)
{
    if (width >= spacing.wideMaxWidth)
        return TeamRowDensity::Columned;
    // The padding is taken off only for this choice; the columned check above uses the full width.
    // With a readable width of 720 and padding of 16, rows turn inline from 632.
    const double inner = std::min(width, spacing.readableMaxWidth) - 2 * spacing.contentPadding;
    return inner >= 600 ? TeamRowDensity::Inline : TeamRowDensity::Stacked;
}

// One pill too wide for its track fails the whole check, so all rows share one layout. At base 4
// the first limit is 112, which leaves 100 for the text under normal emphasis.
bool ManageTeamScreen::tracksFit(const TrackFitInput &in, const PillTextWidth &measure)
{
    const double b = in.base;
    const auto pill = [&](const QString &text) { return pillWidth(measure(text), b, in.plainEmphasis); };
    if (pill(u"Client admin"_s) > 28 * b)
        return false;
    for (const QString &label : in.accountStateLabels) {
        if (pill(label) > 32 * b)
            return false;
    }
    if (pill(u"via Brenwick Controls"_s) > 40 * b)
        return false;
    // Both pills can share one track, so their widths, a gap and the glyph are added up. At base
    // 4, scale 1 and normal emphasis, the two texts may take 138 of the 184 units together.
    const double onCall = pill(u"On call"_s) + 2 * b + pill(u"Unreachable"_s) + UnreachablePill::glyphExtent(b, in.typeScale);
    return onCall <= 46 * b;
}

TeamRowDensity ManageTeamScreen::fittedDensity(const ds::FernloSpacing &spacing, double width, bool fits)
{
    const TeamRowDensity d = densityFor(spacing, width);
    return d == TeamRowDensity::Columned && !fits ? TeamRowDensity::Inline : d;
}

// Tries the tabs with counts, then without, and lets labels wrap if neither fits. For example, at
// width 300 and base 4, labels of 60, 80 and 50 with counts 10 wide need 310, so the counts go;
// the bare tabs need 226 and fit on one line.
TabBarLayout TeamTabBar::layout(double width, double base, bool plainEmphasis, const std::array<TabMeasure, 3> &tabs)
{
    TabBarLayout l;
    l.compact = !(width >= 600);
    l.countGap = (l.compact ? 1.5 : 2) * base;
    l.padding = (l.compact ? 1.5 : 3) * base;
    std::array<double, 3> bare{};
    std::array<double, 3> full{};
    double sumBare = 0;
    double sumFull = 0;
    for (size_t i = 0; i < tabs.size(); ++i) {
        bare[i] = tabs[i].label + 2 * l.padding;
        full[i] = tabs[i].count ? bare[i] + l.countGap + ManageTeamScreen::pillWidth(*tabs[i].count, base, plainEmphasis) : bare[i];
        sumBare += bare[i];
        sumFull += full[i];
    }
    l.countsShown = sumFull <= width;
    const bool labelsFit = l.countsShown || sumBare <= width;
    l.labelsWrap = !labelsFit;
    l.widths = l.countsShown ? full : bare;
    l.proportional = l.compact || !labelsFit;
    // At least 1, so that a tab measured as zero still gets a share of the bar.
    for (size_t i = 0; i < tabs.size(); ++i)
        l.flex[i] = std::max(1, int(std::lround(l.widths[i])));
    return l;
}

bool TeamStatsStrip::inOneRow(double width, double base) { return width >= 4 * base * 45 + 3 * (3 * base); }

QString TeamStatTile::breakableEmails(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        out.append(c);
        // The zero-width space lets a long address wrap after the at sign without a visible mark.
        // The result is for display: it no longer equals the original text.
        if (c == u'@')
            out.append(QChar(0x200B));
    }
    return out;
}

PeopleLayout peopleLayoutFor(const ds::FernloSpacing &spacing, double windowWidth, double contentWidth,
                             bool hasOthers, bool fits)
{
    PeopleLayout l;
    const double b = spacing.unit;
    // The window decides whether there are two columns, but the content width is what they divide.
    // At base 4, content of 1136 leaves 1136 − 360 − 24 = 752 for the main column.
    l.wide = windowWidth >= 1200 && hasOthers;
    l.sideWidth = 90 * b;
    l.columnGap = 6 * b;
    l.mainWidth = l.wide ? std::max(0.0, contentWidth - l.sideWidth - l.columnGap) : contentWidth;
    l.mainDensity = ManageTeamScreen::fittedDensity(spacing, l.mainWidth, fits);
    l.sideDensity = l.wide ? ManageTeamScreen::fittedDensity(spacing, l.sideWidth, fits) : l.mainDensity;
    // Comes after the column calculations, which need the fixed side width. In a single column the
    // side groups take the full content width and the main density.
    if (!l.wide)
        l.sideWidth = contentWidth;
    return l;
}

PartnerPageLayout partnerPageLayoutFor(const ds::FernloSpacing &spacing, double width, bool fits)
{
    PartnerPageLayout l;
    l.gutter = ManageTeamScreen::gutterFor(spacing, width);
    l.contentWidth = std::max(0.0, width - 2 * l.gutter);
    l.density = ManageTeamScreen::fittedDensity(spacing, l.contentWidth, fits);
    l.maxContentWidth = l.contentWidth >= spacing.wideMaxWidth ? spacing.wideMaxWidth : spacing.readableMaxWidth;
    return l;
}

} // namespace korvo

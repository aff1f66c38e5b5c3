#pragma once
// The measures of the team screens: page gutters and widths, member row
// density, whether the row pills fit their columned tracks, the tab bar's
// layout and the statistics strip's rows. Plain functions of token values
// and measured text widths, so tests give them any measurement.

#include "design_system/components/rows/korvoavatar.h"
#include "design_system/tokens/fernlospacing.h"
#include "features/team/state/teamtab.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace korvo {

using ds::TeamRowDensity;

// The width of a text on one line in the pill label style (11-point semi-bold).
using PillTextWidth = std::function<double(const QString &)>;

struct TrackFitInput {
    double base = 4;
    double typeScale = 1;
    bool plainEmphasis = false;
    QStringList accountStateLabels; // every account state's label but the unknown one's
};

struct ManageTeamScreen {
    // The page gutter: the spacing set's large gutter from 1200, medium from
    // 600, else compact.
    [[nodiscard]] static double gutterFor(const ds::FernloSpacing &spacing, double width);
    // min(width − 2 × gutter, the list width token).
    [[nodiscard]] static double contentWidthFor(const ds::FernloSpacing &spacing, double width);
    // A pill's width for a label measured at `textWidth`: the text plus twice
    // (1.25 base units + border width; 2 under the high-contrast emphasis, else 1).
    [[nodiscard]] static double pillWidth(double textWidth, double base, bool plainEmphasis);
    // Member row layout for the width a card of rows gets: columned from the
    // wide width token, else inline when min(width, readable width) − 2 × 16
    // is at least 600, else stacked.
    [[nodiscard]] static TeamRowDensity densityFor(const ds::FernloSpacing &spacing, double width);
    // Whether the pills a row can show fit their columned tracks (28, 32,
    // 40 and 46 base units) at `measure`.
    [[nodiscard]] static bool tracksFit(const TrackFitInput &input, const PillTextWidth &measure);
    // densityFor, with columned turned into inline when the tracks do not fit.
    [[nodiscard]] static TeamRowDensity fittedDensity(const ds::FernloSpacing &spacing, double width, bool fits);
};

struct UnreachablePill {
    // max(3 × base, ceil(22 × scale) / 2).
    [[nodiscard]] static double glyphSize(double base, double typeScale);
    // glyphSize + base / 2.
    [[nodiscard]] static double glyphExtent(double base, double typeScale);
};

// One tab as measured: its label on one line at the selected weight, and
// its count text (none without a count) in the pill label style.
struct TabMeasure {
    double label = 0;
    std::optional<double> count;
};
struct TabBarLayout {
    bool compact = false;
    double padding = 0;  // horizontal, each side of a tab
    double countGap = 0; // label to count
    bool countsShown = false;
    bool labelsWrap = false;
    bool proportional = false;      // tabs share the bar's width by flex
    std::array<double, 3> widths{}; // each tab's measured width (full when counts show, else bare)
    std::array<int, 3> flex{};      // the widths rounded, for a proportional bar
};

struct TeamTabBar {
    [[nodiscard]] static QString tabKey(TeamTab tab) { return teamTabKey(tab); }
    [[nodiscard]] static TabBarLayout layout(double width, double base, bool plainEmphasis,
                                             const std::array<TabMeasure, 3> &tabs);
};

struct TeamStatsStrip {
    // One row from 4 × 45 base units and three gaps of 3 base units (756).
    [[nodiscard]] static bool inOneRow(double width, double base);
};

struct TeamStatTile {
    // The text with a zero-width space after every at sign.
    [[nodiscard]] static QString breakableEmails(const QString &text);
};

// The hub's People tab: wide at 1200 and more when there are other groups;
// the side column is 90 base units wide, 6 base units from the main one.
struct PeopleLayout {
    bool wide = false;
    double mainWidth = 0;
    double sideWidth = 0;
    double columnGap = 0;
    TeamRowDensity mainDensity = TeamRowDensity::Stacked;
    TeamRowDensity sideDensity = TeamRowDensity::Stacked;
};
[[nodiscard]] PeopleLayout peopleLayoutFor(const ds::FernloSpacing &spacing, double windowWidth,
                                           double contentWidth, bool hasOthers, bool tracksFit);

// The partner team screen: gutter, content width (the width less two
// gutters), its row density and the maximum content width (960 from 960,
// else 720).
struct PartnerPageLayout {
    double gutter = 0;
    double contentWidth = 0;
    double maxContentWidth = 0;
    TeamRowDensity density = TeamRowDensity::Stacked;
};
[[nodiscard]] PartnerPageLayout partnerPageLayoutFor(const ds::FernloSpacing &spacing, double width,
                                                     bool tracksFit);

} // namespace korvo

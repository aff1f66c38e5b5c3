#pragma once

#include "design_system/components/hero/lumoherostate.h"
#include "design_system/icons/korvoicons.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlospacing.h"
#include "design_system/tokens/fernlotextstyle.h"

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::ds {

// QML: HeroStatsArrangement.HeroStatsArrangement.strip and so on.
namespace HeroStatsArrangementNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(HeroStatsArrangement)
// How the overview's statistics sit beside the hero.
enum class HeroStatsArrangement { strip, narrowColumns, wideColumns };
Q_ENUM_NS(HeroStatsArrangement)
} // namespace HeroStatsArrangementNs
using HeroStatsArrangement = HeroStatsArrangementNs::HeroStatsArrangement;

// wideColumns from 1100, narrowColumns from 840, else strip.
[[nodiscard]] HeroStatsArrangement heroStatsArrangement(double width);
// Heartbeat complexes are 48 wide from 600, else 40.
[[nodiscard]] double heroComplexWidth(double width);
// The statistics column: unit x 42 x 3 wide, unit x 32 x 3 narrow; 0 for the strip.
[[nodiscard]] double heroStatsWidth(HeroStatsArrangement arrangement, const FernloSpacing &spacing);
// The lockup box of the column arrangements: 0.28 x width within [280, 340].
[[nodiscard]] double heroLockupBoxWidth(double width);

// The caption under a trace that is not live, or none.
[[nodiscard]] std::optional<QString> heroTraceCaption(const LumoHeroState &state);

inline constexpr char16_t kHeroDetailsText[] = u"View health details";
inline constexpr char16_t kHeroLabelText[] = u"PLANT HEALTH";

// The width of `text` on one left-to-right line in `style`, scaled.
[[nodiscard]] double oneLineWidth(const QString &text, const FernloTextStyle &style, double textScale);
// Whether the details link stands under the label instead of beside it.
[[nodiscard]] bool heroDetailsLinkStacks(double labelWidth, double linkWidth, double available,
                                         const FernloSpacing &spacing);

// The verdict row of the command-center lockup.
struct HeroVerdict
{
    enum class Mark { none, icon, criticalGlyph, warningGlyph };
    Mark mark = Mark::none;
    Icon icon = Icon::Check;
    QColor markColor;
    QString lead;       // weight 500 in the alarm sentence, else the whole sentence
    QString worstLabel; // alarm only, at the style's own weight
    bool overlineStyle = false; // overline instead of title
    QColor color;
    int maxLines = 3;
    bool tappable = false;

    [[nodiscard]] QString plainText() const { return lead + worstLabel; }
};
[[nodiscard]] HeroVerdict heroVerdict(const LumoHeroState &state, const FernloColors &colors);

// Where the parts of the command-center card go for a width, from the
// measured heights of the lockup (at its width), the trace block (trace plus
// caption) and the statistics element.
struct CommandCenterInput
{
    double width = 0;
    FernloSpacing spacing;
    double lockupHeight = 0;
    double captionHeight = 0; // the caption's own height, 0 without one
    bool hasStats = false;
    double statsHeight = 0;
};

struct CommandCenterGeometry
{
    HeroStatsArrangement arrangement = HeroStatsArrangement::strip;
    double complexWidth = 40;
    double traceHeight = 96;
    QRectF container; // the live-region semantics node
    QRectF lockup;
    QRectF traceBlock; // the trace and, when any, the caption under it
    QRectF stats;      // empty without statistics
    QRectF statsPanel; // the background behind the statistics
    double height = 0;
};
[[nodiscard]] CommandCenterGeometry commandCenterGeometry(const CommandCenterInput &in);

// Trace heights of the signature layout: 160 on the wall, else 96 compact, 120 otherwise.
[[nodiscard]] double signatureTraceHeight(double width, bool wallMount);

} // namespace korvo::ds

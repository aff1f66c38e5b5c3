#pragma once

#include "design_system/components/hero/lumoherostate.h"
#include "design_system/painters/lumotracepainter.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernloeffects.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::ds {

// QML reaches the values through the enum's name: LumoHeroLayout.LumoHeroLayout.commandCenter.
namespace LumoHeroLayoutNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(LumoHeroLayout)
enum class LumoHeroLayout { signature, commandCenter };
Q_ENUM_NS(LumoHeroLayout)
} // namespace LumoHeroLayoutNs
using LumoHeroLayout = LumoHeroLayoutNs::LumoHeroLayout;

// One piece of the alarm headline; the worst label is the emphasised piece
// (weight 600, no letter spacing).
struct HeroTextSpan
{
    QString text;
    bool emphasised = false;
    friend bool operator==(const HeroTextSpan &, const HeroTextSpan &) = default;
};

// The three looks the hero tells apart from the theme's effects, never from
// the appearance mode.
struct HeroThemeModes
{
    bool glow = false;  // the lumo emphasis glows (dark and system)
    bool plain = false; // critical emphasis has neither glow nor fill (high contrast)
    bool paper = false; // neither of the above (light)
};
[[nodiscard]] HeroThemeModes heroThemeModes(const FernloEffects &effects);

// The presentation record every part of the hero card reads, made once from
// the state and the theme's colours.
struct HeroResolution
{
    Q_GADGET
    QML_VALUE_TYPE(heroResolution)
    Q_PROPERTY(QString figure MEMBER figure CONSTANT)
    Q_PROPERTY(QColor figureColor MEMBER figureColor CONSTANT)
    Q_PROPERTY(double figureAlpha MEMBER figureAlpha CONSTANT)
    Q_PROPERTY(QString headline MEMBER headline CONSTANT)
    Q_PROPERTY(QString headlineRichText READ headlineRichText CONSTANT)
    Q_PROPERTY(bool hasHeadlineSpans READ hasHeadlineSpans CONSTANT)
    Q_PROPERTY(QColor headlineColor MEMBER headlineColor CONSTANT)
    Q_PROPERTY(bool actionable MEMBER actionable CONSTANT)
    Q_PROPERTY(bool live MEMBER live CONSTANT)
    Q_PROPERTY(double mute MEMBER mute CONSTANT)
    Q_PROPERTY(double traceOpacity MEMBER traceOpacity CONSTANT)
    Q_PROPERTY(bool offline MEMBER offline CONSTANT)
    Q_PROPERTY(bool glow MEMBER glow CONSTANT)
    Q_PROPERTY(bool sweep MEMBER sweep CONSTANT)
    Q_PROPERTY(QString semanticLabel MEMBER semanticLabel CONSTANT)

public:
    QString figure;
    QColor figureColor;
    double figureAlpha = 1;
    QString headline;
    QList<HeroTextSpan> headlineSpans; // alarm only
    QColor headlineColor;
    bool actionable = false;
    bool live = false;
    double mute = 1;
    double traceOpacity = 1;
    bool offline = false;
    bool glow = false;
    bool sweep = false;
    QString semanticLabel;

    [[nodiscard]] bool hasHeadlineSpans() const { return !headlineSpans.isEmpty(); }
    // The spans as escaped rich text (the label is outside text and never markup).
    [[nodiscard]] QString headlineRichText() const;

    friend bool operator==(const HeroResolution &, const HeroResolution &) = default;
};

// The healthy share of the counted items, one decimal; none for loading, no
// data, and offline or stale with nothing counted.
[[nodiscard]] std::optional<QString> percentFigure(const LumoHeroState &state);

// "2 alarms, 1 warning, 9 healthy."
[[nodiscard]] QString heroCountsSentence(int alarms, int warnings, int healthy);

// success graded for legibility against the background.
[[nodiscard]] QColor legibleSuccess(const FernloColors &colors);

[[nodiscard]] HeroResolution resolveHero(const LumoHeroState &state, const FernloColors &colors);

// The figure colour as drawn: its alpha multiplied by figureAlpha in glow mode.
[[nodiscard]] QColor heroFigureColor(const HeroResolution &resolution, bool glowMode);

[[nodiscard]] LumoTracePalette heroTracePalette(const FernloColors &colors);

// What the overview gives the trace: its samples (kept as one list object
// while unchanged) and the time window.
struct HeroSampleWindow
{
    HealthSampleSeries samples;
    QDateTime from;
    QDateTime to;
};

// The painters of the trace: the base one, and the core-only one the sweep
// draws through when the sweep is on.
struct HeroTraceSetup
{
    LumoTracePainter::Inputs base;
    std::optional<LumoTracePainter::Inputs> sweep;
};
[[nodiscard]] HeroTraceSetup heroTrace(const HeroSampleWindow &window, const HeroResolution &resolution,
                                       const FernloColors &colors, const FernloEffects &effects,
                                       double complexWidth, bool animationsDisabled);

// Whether the sweep runs at all (before the motion budget has its say).
[[nodiscard]] bool heroSweepOn(const HeroResolution &resolution, const FernloEffects &effects,
                               bool animationsDisabled);

// The sweep mask over a width: the gradient's three stops (each in [0, 1])
// around x = progress x width, 24 px to either side; alpha 0, 0x59, 0.
struct SweepStops
{
    double lead = 0;
    double centre = 0;
    double trail = 0;
};
[[nodiscard]] SweepStops sweepWindowStops(double progress, double width);
inline constexpr int kSweepPeakAlpha = 0x59;

// The card's opacity while waking, at animation value t in [0, 1].
[[nodiscard]] double heroWakeOpacity(double t);

} // namespace korvo::ds

/*
 * Works out what the hero shows, apart from drawing it. resolveHero() turns the state and colours
 * into one record of texts, colours and flags; heroTrace() joins that record with the theme's
 * modes and the sample window into painter inputs. The remaining functions give the sweep's mask
 * and the waking opacity. The functions keep no state between calls, so callers must call them
 * again when an input changes.
 */
#include "design_system/components/hero/heroresolution.h"

#include "design_system/color/legibility.h"
#include "design_system/formats/korvoformats.h"

#include <QEasingCurve>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

// Adds no space of its own, so the words are passed with a leading one. Only 1 takes the singular:
// 0 gives "0 alarms".
QString counted(int n, const QString &singular, const QString &plural)
{
    return QString::number(n) + (n == 1 ? singular : plural);
}

QString warningsCaps(int w) { return QString::number(w) + u" WARNING"_s + (w == 1 ? u""_s : u"S"_s); }

double clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }

} // namespace

// glow and plain come from two separate emphases; paper is what remains when neither holds, so a
// theme without glow and without a plain critical emphasis counts as paper.
HeroThemeModes heroThemeModes(const FernloEffects &effects)
{
    HeroThemeModes modes;
    modes.glow = effects.lumoEmphasis.hasGlow();
    modes.plain = effects.criticalEmphasis.isPlain();
    modes.paper = !modes.plain && !modes.glow;
    return modes;
}

QString HeroResolution::headlineRichText() const
{
    QString html;
    for (const HeroTextSpan &span : headlineSpans) {
        // Escaped before the span tag is added, so a label such as "A<B" shows as written while
        // the markup around it still works.
        const QString text = span.text.toHtmlEscaped();
        html += span.emphasised ? u"<span style=\"font-weight:600; letter-spacing:0px\">"_s + text + u"</span>"_s
                                : text;
    }
    return html;
}

std::optional<QString> percentFigure(const LumoHeroState &state)
{
    if (state.kind() == LumoHeroKind::Loading || state.kind() == LumoHeroKind::NoData)
        return std::nullopt;
    // Counts of 9 healthy, 1 warning and 2 alarms give 900 / 12 = 75. A total of 0 returns no
    // figure, which also avoids dividing by zero.
    const int total = state.healthyCount() + state.warningCount() + state.alarmCount();
    if (total == 0)
        return std::nullopt;
    return KorvoFormats::number(double(state.healthyCount()) * 100.0 / double(total));
}

QString heroCountsSentence(int alarms, int warnings, int healthy)
{
    return counted(alarms, u" alarm"_s, u" alarms"_s) + u", "_s + counted(warnings, u" warning"_s, u" warnings"_s)
           + u", "_s + QString::number(healthy) + u" healthy."_s;
}

QColor legibleSuccess(const FernloColors &colors) { return textGradeOf(colors.success, colors.background); }

// The common fields are set first and the switch then overrides them by kind. What a case leaves
// alone keeps the record's defaults: full opacity, mute 1, not live, no glow and no sweep.
HeroResolution resolveHero(const LumoHeroState &state, const FernloColors &colors)
{
    const std::optional<QString> n = percentFigure(state);
    const QString p = n ? *n + u"%"_s : u"—"_s;
    const int h = state.healthyCount();
    const int w = state.warningCount();
    const int a = state.alarmCount();
    const QString percentLead = u"Plant health "_s + n.value_or(QString()) + u" percent. "_s;

    HeroResolution r;
    r.figure = p;
    r.figureColor = colors.textPrimary;
    r.headlineColor = colors.textSecondary;
    switch (state.kind()) {
    case LumoHeroKind::Loading:
    case LumoHeroKind::NoData:
        r.figure = u"—"_s;
        r.figureColor = colors.textSecondary;
        // Reaches the painter as the track's opacity through heroTrace().
        r.traceOpacity = 0.35;
        if (state.kind() == LumoHeroKind::Loading) {
            r.headline = u"LOADING"_s;
            r.semanticLabel = u"Loading plant health."_s;
        } else {
            r.headline = u"NO DATA"_s;
            r.semanticLabel = u"No plant health data."_s;
        }
        break;
    case LumoHeroKind::Offline:
        // The figure stays as computed, so counts that are still known show their percentage, in
        // the quieter secondary colour.
        r.figureColor = colors.textSecondary;
        r.headline = u"OFFLINE"_s;
        r.offline = true;
        r.semanticLabel = u"Plant health unavailable. Offline."_s;
        break;
    case LumoHeroKind::Stale:
        r.figureAlpha = 0.85;
        r.headline = u"DATA FROM "_s + state.asOf();
        // With nothing counted the sentence is left out, so a screen reader does not announce
        // three zeros as if they were data.
        r.semanticLabel = u"Plant health, stale data from "_s + state.asOf() + u". "_s
                          + (h + w + a == 0 ? QString() : heroCountsSentence(a, w, h));
        break;
    case LumoHeroKind::Alarm: {
        r.figureAlpha = 0.72;
        const QString lead = QString::number(a) + u" CRITICAL — "_s;
        // The same text is built twice, as spans for rich text and as one plain string, so a
        // change to one must be made to the other. Two alarms and one warning give "2 CRITICAL —
        // ", the worst label and " · 1 WARNING"; without warnings the tail is dropped.
        r.headlineSpans = {{lead, false}, {state.worstLabel(), true}};
        r.headline = lead + state.worstLabel();
        if (w >= 1) {
            const QString tail = u" · "_s + warningsCaps(w);
            r.headlineSpans.append({tail, false});
            r.headline += tail;
        }
        r.headlineColor = colors.criticalText;
        r.actionable = true;
        r.live = true;
        r.mute = 0.6;
        r.semanticLabel = percentLead + heroCountsSentence(a, w, h);
        break;
    }
    case LumoHeroKind::Warning:
        r.headline = warningsCaps(w);
        r.headlineColor = colors.warningText;
        r.actionable = true;
        r.live = true;
        r.mute = 0;
        // Warning and healthy are the two kinds that set these flags; heroSweepOn() needs both, so
        // the other kinds show no sweep whatever the theme.
        r.glow = r.sweep = true;
        r.semanticLabel = percentLead + heroCountsSentence(0, w, h);
        break;
    case LumoHeroKind::Healthy:
        r.figureColor = legibleSuccess(colors);
        r.headline = u"ALL SYSTEMS NORMAL"_s;
        r.headlineColor = r.figureColor;
        r.live = true;
        r.mute = 0;
        r.glow = r.sweep = true;
        r.semanticLabel = percentLead + heroCountsSentence(0, 0, h);
        break;
    }
    return r;
}

// In glow mode an opaque figure colour with a figureAlpha of 0.72, as in an alarm, is drawn at
// alpha 0.72. The other modes ignore figureAlpha and keep the full colour.
QColor heroFigureColor(const HeroResolution &resolution, bool glowMode)
{
    QColor c = resolution.figureColor;
    if (glowMode)
        c.setAlphaF(float(c.alphaF() * resolution.figureAlpha));
    return c;
}

LumoTracePalette heroTracePalette(const FernloColors &colors)
{
    // The values are matched to the palette's members by position, so their order must follow its
    // declaration.
    return {colors.lumo, colors.lumoCore, colors.critical, colors.warning, colors.success, colors.stale};
}

bool heroSweepOn(const HeroResolution &resolution, const FernloEffects &effects, bool animationsDisabled)
{
    return heroThemeModes(effects).glow && resolution.glow && resolution.sweep && !animationsDisabled;
}

HeroTraceSetup heroTrace(const HeroSampleWindow &window, const HeroResolution &resolution,
                         const FernloColors &colors, const FernloEffects &effects, double complexWidth,
                         bool animationsDisabled)
{
    const HeroThemeModes modes = heroThemeModes(effects);
    LumoTracePainter::Inputs base;
    base.samples = window.samples;
    base.from = window.from;
    base.to = window.to;
    base.palette = heroTracePalette(colors);
    base.live = resolution.live;
    base.mute = resolution.mute;
    base.offline = resolution.offline;
    base.complexWidth = complexWidth;

    HeroTraceSetup setup;
    if (heroSweepOn(resolution, effects, animationsDisabled)) {
        // Copied before glow, track opacity, halo, grid and stroke width are set on the base, so
        // the sweep's core keeps the defaults for those. Moving the copy further down would change
        // how the sweep looks.
        LumoTracePainter::Inputs core = base;
        core.coreOnly = true;
        setup.sweep = core;
    }
    base.glow = modes.glow && resolution.glow;
    base.trackOpacity = resolution.traceOpacity;
    base.haloOpacityScale = effects.intensity;
    if (modes.paper)
        base.paperGrid = colors.borderSubtle;
    base.strokeWidth = modes.plain ? 3.0 : 2.5;
    setup.base = base;
    return setup;
}

// A width of 240 at progress 0.5 puts x at 120 and the stops at 0.4, 0.5 and 0.6. At progress 0
// the lead is clamped and the stops are 0, 0 and 0.1. The negated test also turns away NaN, and
// such widths give three zeros.
SweepStops sweepWindowStops(double progress, double width)
{
    if (!(width > 0))
        return {};
    const double x = progress * width;
    return {clamp01((x - 24) / width), clamp01(x / width), clamp01((x + 24) / width)};
}

// Runs from 0.6 to 1 and rises fastest at the start: t = 0.5 eases to 0.875 and gives 0.95. Values
// of t outside [0, 1] are clamped first.
double heroWakeOpacity(double t)
{
    return 0.6 + 0.4 * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(clamp01(t));
}

} // namespace korvo::ds

#include "moc_heroresolution.cpp"

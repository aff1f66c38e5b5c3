/*
 * Holds the hero's inputs and turns them into a cached resolution and verdict. Each setter drops
 * an equal value, stores a new one and calls recompute, which refreshes both caches before it
 * emits the one changed signal. HeroMeasure keeps no state and passes layout questions on to free
 * functions.
 */
#include "design_system/components/hero/lumoheropresenter.h"

#include "design_system/tokens/fernlotypography.h"

using namespace Qt::StringLiterals;

namespace korvo::ds {

LumoHeroPresenter::LumoHeroPresenter(QObject *parent)
    : QObject(parent)
{
    recompute();
}

void LumoHeroPresenter::setState(const LumoHeroState &state)
{
    if (m_state == state)
        return;
    m_state = state;
    recompute();
}

void LumoHeroPresenter::setColors(const FernloColors &colors)
{
    if (m_colors == colors)
        return;
    m_colors = colors;
    recompute();
}

void LumoHeroPresenter::setEffects(const FernloEffects &effects)
{
    if (m_effects == effects)
        return;
    m_effects = effects;
    recompute();
}

QString LumoHeroPresenter::verdictRichText() const
{
    // Plain escaped lead unless there is a label or a critical glyph; an alarm with an empty label
    // still gets the weighted lead, followed by an empty span.
    if (m_verdict.worstLabel.isEmpty() && m_verdict.mark != HeroVerdict::Mark::criticalGlyph)
        return m_verdict.lead.toHtmlEscaped();
    return u"<span style=\"font-weight:500\">"_s + m_verdict.lead.toHtmlEscaped()
           + u"</span><span style=\"letter-spacing:0px\">"_s + m_verdict.worstLabel.toHtmlEscaped() + u"</span>"_s;
}

void LumoHeroPresenter::recompute()
{
    m_resolution = resolveHero(m_state, m_colors);
    m_verdict = heroVerdict(m_state, m_colors);
    Q_EMIT changed();
}

bool HeroMeasure::detailsLinkStacks(const FernloTypography &type, const FernloSpacing &spacing, double textScale,
                                    double available)
{
    // Both texts are measured with the styles and text scale passed in, so the answer follows the
    // theme's type.
    const double label = oneLineWidth(QString::fromUtf16(kHeroLabelText), type.overline, textScale);
    const double link = oneLineWidth(QString::fromUtf16(kHeroDetailsText), type.labelSmall, textScale);
    return heroDetailsLinkStacks(label, link, available, spacing);
}

double HeroMeasure::signatureTraceHeight(double width, bool wallMount)
{
    return korvo::ds::signatureTraceHeight(width, wallMount);
}

double HeroMeasure::complexWidth(double width) { return heroComplexWidth(width); }

} // namespace korvo::ds

#include "moc_lumoheropresenter.cpp"

/*
 * Gives QML the title-row calculations as properties. The setters store an input and emit
 * changed() when it differs; the getters then compute their value afresh from the stored inputs.
 * Nothing is cached, so there is no derived state to keep in step.
 */
#include "routing/ui/screentitlemodel.h"

#include "design_system/theme/korvoformfactor.h"
#include "routing/ui/screentitlemetrics.h"

namespace korvo {

namespace {

ScreenTitlePadding paddingOf(double width, bool withGutter, bool hasLeading)
{
    // The spacing is default-constructed here, so the paddings depend on these three arguments
    // alone.
    return screenTitlePadding(ds::FernloSpacing{}, width, withGutter, hasLeading);
}

} // namespace

ScreenTitleMetrics::ScreenTitleMetrics(QObject *parent)
    : QObject(parent)
{
}

void ScreenTitleMetrics::setWidth(double width)
{
    // Setting the same width again emits nothing, which spares the bindings a needless re-read.
    if (m_width == width)
        return;
    m_width = width;
    Q_EMIT changed();
}

void ScreenTitleMetrics::setWithGutter(bool on)
{
    if (m_withGutter == on)
        return;
    m_withGutter = on;
    Q_EMIT changed();
}

void ScreenTitleMetrics::setHasLeading(bool on)
{
    if (m_hasLeading == on)
        return;
    m_hasLeading = on;
    Q_EMIT changed();
}

double ScreenTitleMetrics::startPadding() const
{
    return paddingOf(m_width, m_withGutter, m_hasLeading).start;
}

double ScreenTitleMetrics::topPadding() const
{
    return paddingOf(m_width, m_withGutter, m_hasLeading).top;
}

double ScreenTitleMetrics::endPadding() const
{
    return paddingOf(m_width, m_withGutter, m_hasLeading).end;
}

double ScreenTitleMetrics::bottomPadding() const
{
    return paddingOf(m_width, m_withGutter, m_hasLeading).bottom;
}

bool ScreenTitleMetrics::compact() const
{
    // Asks for the same width class that picks the gutter, so both switch at the same width.
    return ds::formFactorFor(m_width) == ds::KorvoFormFactor::compact;
}

double ScreenTitleMetrics::leadingTarget() const
{
    // None of the inputs enters the slot's measures, which is why its four properties can be
    // CONSTANT.
    return screenTitleLeadingSlot(ds::FernloSpacing{}).target;
}

double ScreenTitleMetrics::leadingSquare() const
{
    return screenTitleLeadingSlot(ds::FernloSpacing{}).square;
}

double ScreenTitleMetrics::leadingGlyph() const
{
    return screenTitleLeadingSlot(ds::FernloSpacing{}).glyph;
}

double ScreenTitleMetrics::leadingPadding() const
{
    return screenTitleLeadingSlot(ds::FernloSpacing{}).padding;
}

} // namespace korvo

#include "moc_screentitlemodel.cpp"

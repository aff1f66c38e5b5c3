/*
 * Chooses and paints what lies behind the hero's content. heroFrameSpec() turns the layout and the
 * theme's effects and elevation into a small spec, and paint() draws that spec from the bottom up:
 * shadow, surface, gradient, border. The item's setters store a changed value, emit lookChanged()
 * and ask for a repaint. The spec is worked out anew on each read and not cached, so the radius
 * and border width that QML reads agree with what is painted.
 */
#include "design_system/components/hero/herocardframe.h"

#include "design_system/painters/painttally.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace korvo::ds {

// The command-center card has a fill in every theme. The other layout takes the first branch that
// matches: ambient gradient, then plain, then paper. A glowing theme without a gradient matches
// none and gets the empty spec, so nothing is drawn.
HeroFrameSpec heroFrameSpec(LumoHeroLayout layout, const FernloEffects &effects, const FernloElevation &elevation)
{
    const HeroThemeModes modes = heroThemeModes(effects);
    HeroFrameSpec spec;
    if (layout == LumoHeroLayout::commandCenter) {
        spec.fill = true;
        spec.gradient = effects.hasAmbientGradient();
        spec.radius = elevation.cardRadius;
        spec.borderWidth = modes.plain ? 2 : elevation.borderWidth;
        spec.shadow = modes.paper;
        return spec;
    }
    if (effects.hasAmbientGradient()) {
        spec.gradient = true;
    } else if (modes.plain) {
        spec.fill = true;
        spec.borderWidth = 2;
        spec.radius = elevation.panelRadius;
    } else if (modes.paper) {
        spec.fill = true;
        spec.borderWidth = 1;
        spec.radius = elevation.heroRadius;
        spec.shadow = true;
    }
    return spec;
}

HeroCardFrame::HeroCardFrame(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
    setAntialiasing(true);
    // A disabled item gets no mouse or key events, so the frame does not take input meant for the
    // content.
    setEnabled(false);
    // The trace's sweep redraws a strip of it every frame.
    setDrawnInBands(true);
}

void HeroCardFrame::setLayout(int layout)
{
    // The property is an int so QML can pass the enum's value; heroFrameSpec() treats whatever is
    // not commandCenter as the signature layout.
    if (int(m_layout) == layout)
        return;
    m_layout = LumoHeroLayout(layout);
    Q_EMIT lookChanged();
    update();
}

void HeroCardFrame::setColors(const FernloColors &colors)
{
    if (m_colors == colors)
        return;
    m_colors = colors;
    Q_EMIT lookChanged();
    update();
}

void HeroCardFrame::setEffects(const FernloEffects &effects)
{
    if (m_effects == effects)
        return;
    m_effects = effects;
    Q_EMIT lookChanged();
    update();
}

void HeroCardFrame::setElevation(const FernloElevation &elevation)
{
    if (m_elevation == elevation)
        return;
    m_elevation = elevation;
    Q_EMIT lookChanged();
    update();
}

void HeroCardFrame::paint(QPainter *painter)
{
    PaintTally::count(this);
    const HeroFrameSpec s = spec();
    // The item is larger than the card by the margin of 10 on each side: an item of 320 x 120
    // holds a card of 300 x 100. At 20 or less in either direction no card is left and nothing is
    // painted.
    const QRectF card = QRectF(QPointF(0, 0), size()).adjusted(margin(), margin(), -margin(), -margin());
    if (card.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(card, s.radius, s.radius);

    if (s.shadow) {
        // A blur of 6 as a few widening, fading rings under the card.
        painter->setPen(Qt::NoPen);
        // Each ring has alpha 0x14 / 3 = 6 and they overlap, so the shade builds up towards the
        // card. The widest reaches 3 beyond the card, or 5 at the bottom with the offset of 2,
        // well within the margin.
        for (int i = 6; i >= 1; --i) {
            QPainterPath ring;
            const QRectF r = card.translated(0, 2).adjusted(-i * 0.5, -i * 0.5, i * 0.5, i * 0.5);
            ring.addRoundedRect(r, s.radius + i * 0.5, s.radius + i * 0.5);
            painter->setBrush(QColor(0, 0, 0, std::max(1, 0x14 / 3)));
            painter->drawPath(ring);
        }
    }
    if (s.fill) {
        painter->fillPath(shape, m_colors.surface);
    }
    if (s.gradient && m_effects.ambientGradient) {
        const FernloRadialGradient &g = *m_effects.ambientGradient;
        // The radius follows the shorter side: a factor of 0.8 on a 300 x 100 card gives 80.
        // Beyond it the rim colour carries on to the card's edge.
        QRadialGradient radial(card.center(), g.radiusFactor * std::min(card.width(), card.height()));
        radial.setColorAt(0, g.centreColor);
        radial.setColorAt(1, g.rimColor);
        painter->fillPath(shape, radial);
    }
    if (s.borderWidth > 0) {
        // A pen is centred on its path, so the path moves in by half the width to keep the stroke
        // inside the card: width 2 insets by 1 and a radius of 16 becomes 15.
        const double half = s.borderWidth / 2;
        QPainterPath border;
        border.addRoundedRect(card.adjusted(half, half, -half, -half), std::max(0.0, s.radius - half),
                              std::max(0.0, s.radius - half));
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(m_colors.border, s.borderWidth));
        painter->drawPath(border);
    }
}

} // namespace korvo::ds

#include "moc_herocardframe.cpp"

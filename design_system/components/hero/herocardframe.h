#pragma once

#include "design_system/components/hero/heroresolution.h"
#include "design_system/tokens/fernloelevation.h"
#include "design_system/painters/imagepainteditem.h"

#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// What lies behind and around the hero's content, by layout and look.
struct HeroFrameSpec
{
    bool fill = false;     // the surface colour
    bool gradient = false; // the effects' ambient gradient
    double borderWidth = 0;
    double radius = 0;
    bool shadow = false; // black at 0x14, offset (0, 2), blur 6
    friend bool operator==(const HeroFrameSpec &, const HeroFrameSpec &) = default;
};

[[nodiscard]] HeroFrameSpec heroFrameSpec(LumoHeroLayout layout, const FernloEffects &effects,
                                          const FernloElevation &elevation);

// Paints the hero card's frame: shadow, surface, ambient gradient and border.
// The item reaches `margin` beyond the card on every side so the shadow has
// room; the card itself is the inner rectangle. Painted in software so the
// shadow also shows offscreen.
class HeroCardFrame : public korvo::ds::ImagePaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int layout READ layout WRITE setLayout NOTIFY lookChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY lookChanged)
    Q_PROPERTY(korvo::ds::FernloEffects effects READ effects WRITE setEffects NOTIFY lookChanged)
    Q_PROPERTY(korvo::ds::FernloElevation elevation READ elevation WRITE setElevation NOTIFY lookChanged)
    Q_PROPERTY(double radius READ radius NOTIFY lookChanged)
    Q_PROPERTY(double borderWidth READ borderWidth NOTIFY lookChanged)
    Q_PROPERTY(double margin READ margin CONSTANT)

public:
    explicit HeroCardFrame(QQuickItem *parent = nullptr);

    [[nodiscard]] int layout() const { return int(m_layout); }
    void setLayout(int layout);
    [[nodiscard]] FernloColors colors() const { return m_colors; }
    void setColors(const FernloColors &colors);
    [[nodiscard]] FernloEffects effects() const { return m_effects; }
    void setEffects(const FernloEffects &effects);
    [[nodiscard]] FernloElevation elevation() const { return m_elevation; }
    void setElevation(const FernloElevation &elevation);
    [[nodiscard]] double radius() const { return spec().radius; }
    [[nodiscard]] double borderWidth() const { return spec().borderWidth; }
    [[nodiscard]] static double margin() { return 10; }
    [[nodiscard]] HeroFrameSpec spec() const { return heroFrameSpec(m_layout, m_effects, m_elevation); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void lookChanged();

private:
    LumoHeroLayout m_layout = LumoHeroLayout::signature;
    FernloColors m_colors = FernloColors::dark();
    FernloEffects m_effects = FernloEffects::forAppearance(AppearanceMode::dark);
    FernloElevation m_elevation = FernloElevation::forAppearance(AppearanceMode::dark);
};

} // namespace korvo::ds

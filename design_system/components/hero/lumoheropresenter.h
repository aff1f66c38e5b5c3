/*
 * Exposes the hero's state and theme to QML as flat, bindable values. State, colors and effects
 * come in through setters; the resolution and verdict are derived once per change and cached,
 * while the theme modes, percent and caption are worked out on each read. One signal covers all
 * the properties, so bindings never have to track which input a value depends on. HeroMeasure is a
 * separate stateless singleton for sizes that depend on the available width.
 */
#pragma once

#include "design_system/components/hero/commandcenter.h"
#include "design_system/components/hero/heroresolution.h"
#include "design_system/tokens/fernloeffects.h"
#include "design_system/tokens/fernlotypography.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// Everything the hero's QML shows, decided from the state and the theme:
// the resolution, the command-center verdict and caption, and the theme
// modes. LumoHero.qml binds to it and only lays out.
class LumoHeroPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ds::LumoHeroState state READ state WRITE setState NOTIFY changed)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY changed)
    Q_PROPERTY(korvo::ds::FernloEffects effects READ effects WRITE setEffects NOTIFY changed)
    Q_PROPERTY(korvo::ds::HeroResolution resolution READ resolution NOTIFY changed)
    Q_PROPERTY(bool glowMode READ glowMode NOTIFY changed)
    Q_PROPERTY(bool plainMode READ plainMode NOTIFY changed)
    Q_PROPERTY(bool paperMode READ paperMode NOTIFY changed)
    Q_PROPERTY(QColor figureColor READ figureColor NOTIFY changed)
    Q_PROPERTY(bool hasPercent READ hasPercent NOTIFY changed)
    Q_PROPERTY(QString percentNumber READ percentNumber NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(int verdictMark READ verdictMark NOTIFY changed)
    Q_PROPERTY(int verdictIcon READ verdictIcon NOTIFY changed)
    Q_PROPERTY(QColor verdictMarkColor READ verdictMarkColor NOTIFY changed)
    Q_PROPERTY(QString verdictText READ verdictText NOTIFY changed)
    Q_PROPERTY(QString verdictRichText READ verdictRichText NOTIFY changed)
    Q_PROPERTY(QColor verdictColor READ verdictColor NOTIFY changed)
    Q_PROPERTY(bool verdictOverline READ verdictOverline NOTIFY changed)
    Q_PROPERTY(int verdictLines READ verdictLines NOTIFY changed)
    Q_PROPERTY(bool verdictTappable READ verdictTappable NOTIFY changed)

public:
    // QML reads verdictMark as one of these.
    enum VerdictMark { NoMark, IconMark, CriticalGlyphMark, WarningGlyphMark };
    // verdictMark() casts HeroVerdict::Mark straight to int, so the order of these values must
    // follow that enum; reordering either one would show the wrong mark with no compile error.
    Q_ENUM(VerdictMark)

    explicit LumoHeroPresenter(QObject *parent = nullptr);

    [[nodiscard]] LumoHeroState state() const { return m_state; }
    void setState(const LumoHeroState &state);
    [[nodiscard]] FernloColors colors() const { return m_colors; }
    void setColors(const FernloColors &colors);
    [[nodiscard]] FernloEffects effects() const { return m_effects; }
    void setEffects(const FernloEffects &effects);

    // Returns the cached copy from the last recompute, so reading it repeatedly does not resolve
    // the hero again.
    [[nodiscard]] HeroResolution resolution() const { return m_resolution; }
    // The three modes are read from m_effects on each call, not cached; they stay current in QML
    // because setEffects ends in changed().
    [[nodiscard]] bool glowMode() const { return heroThemeModes(m_effects).glow; }
    [[nodiscard]] bool plainMode() const { return heroThemeModes(m_effects).plain; }
    [[nodiscard]] bool paperMode() const { return heroThemeModes(m_effects).paper; }
    // Depends on both the cached resolution and the effects, so a change of either can alter the
    // color.
    [[nodiscard]] QColor figureColor() const { return heroFigureColor(m_resolution, glowMode()); }
    [[nodiscard]] bool hasPercent() const { return percentFigure(m_state).has_value(); }
    // Empty when the state has no percent figure; hasPercent tells that case apart.
    [[nodiscard]] QString percentNumber() const { return percentFigure(m_state).value_or(QString()); }
    // Empty when the state has no caption.
    [[nodiscard]] QString caption() const { return heroTraceCaption(m_state).value_or(QString()); }
    [[nodiscard]] int verdictMark() const { return int(m_verdict.mark); }
    // The icon crosses to QML as its plain integer value, whatever the mark is, so read it
    // together with verdictMark.
    [[nodiscard]] int verdictIcon() const { return int(m_verdict.icon); }
    [[nodiscard]] QColor verdictMarkColor() const { return m_verdict.markColor; }
    [[nodiscard]] QString verdictText() const { return m_verdict.plainText(); }
    // The lead-in at weight 500 and the escaped worst label, for the alarm.
    [[nodiscard]] QString verdictRichText() const;
    [[nodiscard]] QColor verdictColor() const { return m_verdict.color; }
    [[nodiscard]] bool verdictOverline() const { return m_verdict.overlineStyle; }
    [[nodiscard]] int verdictLines() const { return m_verdict.maxLines; }
    [[nodiscard]] bool verdictTappable() const { return m_verdict.tappable; }

Q_SIGNALS:
    // Emitted after the caches are refreshed, so a handler that reads any property sees values
    // from the same inputs. It fires once from the constructor too, before anything can be
    // connected.
    void changed();

private:
    // Must follow every write to m_state or m_colors, since both caches derive from them.
    // setEffects calls it as well, for the signal: neither cache takes the effects as input.
    void recompute();

    // Starts as the loading case, which the constructor resolves before any state is set.
    LumoHeroState m_state;
    FernloColors m_colors = FernloColors::dark();
    FernloEffects m_effects = FernloEffects::forAppearance(AppearanceMode::dark);
    // Derived from m_state and m_colors along with m_verdict; written by recompute alone so the
    // pair cannot drift apart.
    HeroResolution m_resolution;
    HeroVerdict m_verdict;
};

// Measures for the lockup's label row, callable from QML bindings.
class HeroMeasure : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit HeroMeasure(QObject *parent = nullptr) : QObject(parent) {}

    // Whether "View health details" goes under "PLANT HEALTH" in `available` px.
    Q_INVOKABLE [[nodiscard]] static bool detailsLinkStacks(const korvo::ds::FernloTypography &type,
                                                           const korvo::ds::FernloSpacing &spacing,
                                                           double textScale, double available);
    Q_INVOKABLE [[nodiscard]] static double signatureTraceHeight(double width, bool wallMount);
    Q_INVOKABLE [[nodiscard]] static double complexWidth(double width);
};

} // namespace korvo::ds

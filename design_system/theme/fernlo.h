#pragma once

#include "design_system/theme/fernlothemedata.h"
#include "design_system/theme/korvoformfactor.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class QVariantAnimation;

namespace korvo::ds {

// The theme of one QML engine, reachable from every QML element as the
// singleton Fernlo (Fernlo.colors.surface, Fernlo.spacing.unit, ...) and
// from C++ items through Fernlo::of(item) or the fl* accessors below. The
// app sets the appearance (already resolved from "system") and the
// wall-mount flag; a change swaps in the cached theme of the new mode, or
// blends towards it over transitionDuration ms when that is above 0.
class Fernlo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(korvo::ds::AppearanceModeNs::AppearanceMode appearance READ appearance WRITE setAppearance NOTIFY
                   appearanceChanged)
    Q_PROPERTY(bool wallMount READ wallMount WRITE setWallMount NOTIFY wallMountChanged)
    Q_PROPERTY(int transitionDuration READ transitionDuration WRITE setTransitionDuration NOTIFY
                   transitionDurationChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloSpacing spacing READ spacing NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloTypography type READ type NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloElevation elevation READ elevation NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloMotion motion READ motion NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloEffects effects READ effects NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloDataViz dataViz READ dataViz NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloColorScheme colorScheme READ colorScheme NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloDialogStyle dialogStyle READ dialogStyle NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloBottomSheetStyle bottomSheetStyle READ bottomSheetStyle NOTIFY themeChanged)
    Q_PROPERTY(QColor scaffoldBackground READ scaffoldBackground NOTIFY themeChanged)

public:
    explicit Fernlo(QObject *parent = nullptr);
    ~Fernlo() override;

    static Fernlo *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    // The singleton of the engine that created `context`; null without one.
    [[nodiscard]] static Fernlo *of(const QObject *context);

    [[nodiscard]] AppearanceMode appearance() const { return m_appearance; }
    void setAppearance(AppearanceMode mode);
    [[nodiscard]] bool wallMount() const { return m_wallMount; }
    void setWallMount(bool on);
    [[nodiscard]] int transitionDuration() const { return m_transitionDuration; }
    void setTransitionDuration(int ms);

    // The theme shown now: the cached theme of the mode (or its wall-mount
    // overlay), or a blend while a transition runs.
    [[nodiscard]] FernloThemePtr theme() const { return m_theme; }
    // The theme being moved to (equal to theme() when no transition runs).
    [[nodiscard]] FernloThemePtr targetTheme() const { return m_target; }

    [[nodiscard]] bool isDark() const { return m_theme->isDark(); }
    [[nodiscard]] FernloColors colors() const { return flColors(m_theme.get()); }
    [[nodiscard]] FernloSpacing spacing() const { return flSpacing(m_theme.get()); }
    [[nodiscard]] FernloTypography type() const { return flType(m_theme.get()); }
    [[nodiscard]] FernloElevation elevation() const { return flElevation(m_theme.get()); }
    [[nodiscard]] FernloMotion motion() const { return flMotion(m_theme.get()); }
    [[nodiscard]] FernloEffects effects() const { return flEffects(m_theme.get()); }
    [[nodiscard]] FernloDataViz dataViz() const { return flDataViz(m_theme.get()); }
    [[nodiscard]] FernloColorScheme colorScheme() const { return m_theme->colorScheme; }
    [[nodiscard]] FernloDialogStyle dialogStyle() const { return m_theme->dialogStyle; }
    [[nodiscard]] FernloBottomSheetStyle bottomSheetStyle() const { return m_theme->bottomSheetStyle; }
    [[nodiscard]] QColor scaffoldBackground() const { return m_theme->scaffoldBackground; }

    Q_INVOKABLE [[nodiscard]] korvo::ds::KorvoFormFactorNs::KorvoFormFactor formFactorFor(double width) const;
    Q_INVOKABLE [[nodiscard]] double contrastRatio(const QColor &a, const QColor &b) const;
    Q_INVOKABLE [[nodiscard]] QColor readableForeground(const QColor &background, const QColor &preferred,
                                                        const QColor &fallback) const;
    Q_INVOKABLE [[nodiscard]] QColor textGradeOf(const QColor &text, const QColor &background) const;

Q_SIGNALS:
    void appearanceChanged();
    void wallMountChanged();
    void transitionDurationChanged();
    void themeChanged();

private:
    void applyTarget();

    AppearanceMode m_appearance = AppearanceMode::dark;
    bool m_wallMount = false;
    int m_transitionDuration = 0;
    FernloThemePtr m_theme;
    FernloThemePtr m_target;
    FernloThemePtr m_from;
    QVariantAnimation *m_animation = nullptr;
};

// Accessors for C++ code running inside QML (painted items and the like):
// the current set of Fernlo::of(context). Without a theme in scope they throw
// std::logic_error "Fernlo <Set> not found in Theme — wrap the app in fernloTheme()."
[[nodiscard]] FernloColors flColors(const QObject *context);
[[nodiscard]] FernloSpacing flSpacing(const QObject *context);
[[nodiscard]] FernloTypography flType(const QObject *context);
[[nodiscard]] FernloElevation flElevation(const QObject *context);
[[nodiscard]] FernloMotion flMotion(const QObject *context);
[[nodiscard]] FernloEffects flEffects(const QObject *context);
[[nodiscard]] FernloDataViz flDataViz(const QObject *context);

} // namespace korvo::ds

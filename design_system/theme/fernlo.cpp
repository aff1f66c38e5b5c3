/*
 * Holds the theme in force for a QML engine and blends from one theme to the next. Setters store
 * their value and call applyTarget(), which picks the target theme and either switches at once or
 * starts an animation whose ticks publish blended themes. m_theme is what is shown now, m_target
 * where it is heading, and m_from is set only while a transition runs. The free functions at the
 * end look up the engine's instance from an object and read one part of its theme.
 */
#include "design_system/theme/fernlo.h"

#include "design_system/theme/fernlotext.h"

#include "design_system/color/legibility.h"

#include <QHash>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantAnimation>

namespace korvo::ds {

namespace {

// QPointer turns null when its object is destroyed, so a stale entry reads as absent instead of
// dangling.
QHash<const QQmlEngine *, QPointer<Fernlo>> &singletons()
{
    static QHash<const QQmlEngine *, QPointer<Fernlo>> map;
    return map;
}

} // namespace

// Members initialise in the order the class declares them, so m_appearance must come before
// m_theme, and m_theme before m_target.
Fernlo::Fernlo(QObject *parent)
    : QObject(parent)
    , m_theme(fernloTheme(m_appearance))
    , m_target(m_theme)
    , m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_animation->state() != QAbstractAnimation::Running || !m_from)
            return;
        // Each tick blends from the fixed m_from, not the last blend, so 0.25 is a quarter of the
        // whole way. It makes a new object, so a theme pointer held elsewhere keeps its values.
        m_theme = std::make_shared<const FernloThemeData>(m_from->lerp(*m_target, value.toDouble()));
        Q_EMIT themeChanged();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_from.reset();
        // Replaces the last blend with the target object itself.
        m_theme = m_target;
        Q_EMIT themeChanged();
    });
}

Fernlo::~Fernlo() = default;

Fernlo *Fernlo::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    auto *fernlo = new Fernlo;
    if (qmlEngine)
        singletons().insert(qmlEngine, fernlo);
    return fernlo;
}

Fernlo *Fernlo::of(const QObject *context)
{
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    if (!engine)
        return nullptr;
    if (Fernlo *known = singletons().value(engine))
        return known;
    // Reached when the map has no live instance. A negative id means the QML type is not
    // registered; otherwise the engine returns its singleton, creating it if needed.
    const int typeId = qmlTypeId("Korvo.DesignSystem", 1, 0, "Fernlo");
    return typeId < 0 ? nullptr : engine->singletonInstance<Fernlo *>(typeId);
}

void Fernlo::setAppearance(AppearanceMode mode)
{
    if (mode == m_appearance)
        return;
    m_appearance = mode;
    // Runs before the signal, so listeners to appearanceChanged already find the new target set.
    applyTarget();
    Q_EMIT appearanceChanged();
}

void Fernlo::setWallMount(bool on)
{
    if (on == m_wallMount)
        return;
    m_wallMount = on;
    applyTarget();
    Q_EMIT wallMountChanged();
}

void Fernlo::setTransitionDuration(int ms)
{
    // Negative values become 0, which means switching at once. A running transition keeps its
    // duration, since the value is read only when one starts.
    ms = qMax(0, ms);
    if (ms == m_transitionDuration)
        return;
    m_transitionDuration = ms;
    Q_EMIT transitionDurationChanged();
}

void Fernlo::applyTarget()
{
    const FernloThemePtr base = fernloTheme(m_appearance);
    FernloThemePtr target = m_wallMount ? wallMountOverlay(base) : base;
    // Compares the pointers, not the contents; the same object means there is nothing to blend.
    if (target == m_target)
        return;
    m_target = std::move(target);
    // stop() does not emit finished(), so an interrupted transition does not jump to its end and
    // m_theme still holds the last blend.
    m_animation->stop();
    if (m_transitionDuration > 0) {
        // A change during a transition blends on from what is shown now.
        m_from = m_theme;
        m_animation->setDuration(m_transitionDuration);
        m_animation->start();
        return;
    }
    m_from.reset();
    m_theme = m_target;
    Q_EMIT themeChanged();
}

KorvoFormFactor Fernlo::formFactorFor(double width) const
{
    // The ds:: prefix is needed: without it the name would find this member and call itself
    // forever.
    return ds::formFactorFor(width);
}

double Fernlo::contrastRatio(const QColor &a, const QColor &b) const
{
    return ds::contrastRatio(a, b);
}

QColor Fernlo::readableForeground(const QColor &background, const QColor &preferred, const QColor &fallback) const
{
    return ds::readableForeground(background, preferred, fallback);
}

QColor Fernlo::textGradeOf(const QColor &text, const QColor &background) const
{
    return ds::textGradeOf(text, background);
}

namespace {

// The pointer owns nothing, and the next tick or switch may free the theme, so callers read from
// it at once and do not store it. It is null when the context leads to no Fernlo.
const FernloThemeData *themeOf(const QObject *context)
{
    const Fernlo *fernlo = Fernlo::of(context);
    return fernlo ? fernlo->theme().get() : nullptr;
}

} // namespace

FernloColors flColors(const QObject *context) { return flColors(themeOf(context)); }
FernloSpacing flSpacing(const QObject *context) { return flSpacing(themeOf(context)); }
FernloTypography flType(const QObject *context)
{
    // Unlike the other parts, the typography is also passed through typeIn() with the context, so
    // it can differ between objects under one theme.
    return FernloText::typeIn(context, flType(themeOf(context)));
}
FernloElevation flElevation(const QObject *context) { return flElevation(themeOf(context)); }
FernloMotion flMotion(const QObject *context) { return flMotion(themeOf(context)); }
FernloEffects flEffects(const QObject *context) { return flEffects(themeOf(context)); }
FernloDataViz flDataViz(const QObject *context) { return flDataViz(themeOf(context)); }

} // namespace korvo::ds

#include "moc_fernlo.cpp"

/*
 * Finds the type set that applies at a given QML element by combining the theme's typography with
 * the text scale and hero flag in force there. Each attached object keeps its own optional
 * settings and a link to the nearest attached object above it, and reads of an unset value climb
 * that link. Changes travel the other way: scopeChanged is passed down from object to object, and
 * each one turns it into typeChanged so that its readers fetch the set again.
 */
#include "design_system/theme/fernlotext.h"

#include "design_system/theme/fernlo.h"

#include <QQuickItem>
#include <QtQml/qqml.h>

#include <cmath>

namespace korvo::ds {

namespace {

QQuickItem *itemOf(const QObject *context)
{
    for (QObject *o = const_cast<QObject *>(context); o; o = o->parent()) {
        if (auto *item = qobject_cast<QQuickItem *>(o))
            return item;
    }
    return nullptr;
}

// The nearest element at or above `item` that has FernloText attached.
FernloText *scopeFrom(QQuickItem *item)
{
    // Passing false makes this a pure lookup, so the walk doesn't attach a FernloText to every
    // ancestor it visits.
    for (; item; item = item->parentItem()) {
        if (auto *scope = qobject_cast<FernloText *>(qmlAttachedPropertiesObject<FernloText>(item, false)))
            return scope;
    }
    return nullptr;
}

// The hero swap comes first so that the factor also reaches the swapped-in labels.
FernloTypography applied(FernloTypography t, double factor, bool hero)
{
    if (hero)
        t = t.wallMountHero();
    return factor == 1.0 ? t : t.withTextScale(factor);
}

} // namespace

FernloText::FernloText(QObject *parent)
    : QObject(parent)
    , m_item(itemOf(parent))
{
    if (m_item)
        connect(m_item, &QQuickItem::parentChanged, this, &FernloText::findScopeAbove);
    connect(this, &FernloText::scopeChanged, this, &FernloText::typeChanged);
    findScopeAbove();
    watchTheme();
}

FernloText *FernloText::qmlAttachedProperties(QObject *object) { return new FernloText(object); }

void FernloText::findScopeAbove()
{
    // Attached to an item: the scope starts above it; to an object inside an
    // item: at that item.
    QQuickItem *from = !m_item ? nullptr : m_item == parent() ? m_item->parentItem() : m_item;
    FernloText *above = scopeFrom(from);
    if (above == m_above)
        return;
    // Without this, the former ancestor would keep notifying this object after a move to another
    // parent.
    disconnect(m_aboveConnection);
    m_above = above;
    if (above)
        m_aboveConnection = connect(above, &FernloText::scopeChanged, this, &FernloText::scopeChanged);
    Q_EMIT scopeChanged();
}

void FernloText::watchTheme()
{
    m_theme = Fernlo::of(m_item ? static_cast<QObject *>(m_item) : parent());
    if (m_theme)
        connect(m_theme, &Fernlo::themeChanged, this, &FernloText::typeChanged);
}

double FernloText::scale() const
{
    // The nearest set value replaces those above it and is not multiplied with them: 1.5 inside
    // 2.0 gives 1.5, not 3.0.
    if (m_scale)
        return *m_scale;
    return m_above ? m_above->scale() : 1.0;
}

void FernloText::setScale(double factor)
{
    if (!std::isfinite(factor) || factor <= 0)
        factor = 1.0;
    // An unset optional differs from every number, so an explicit 1.0 is stored and shields the
    // subtree from a scale set above.
    if (m_scale == factor)
        return;
    m_scale = factor;
    Q_EMIT scopeChanged();
}

void FernloText::resetScale()
{
    if (!m_scale)
        return;
    m_scale.reset();
    Q_EMIT scopeChanged();
}

bool FernloText::wallMountHero() const
{
    if (m_hero)
        return *m_hero;
    return m_above && m_above->wallMountHero();
}

void FernloText::setWallMountHero(bool on)
{
    if (m_hero == on)
        return;
    m_hero = on;
    Q_EMIT scopeChanged();
}

void FernloText::resetWallMountHero()
{
    if (!m_hero)
        return;
    m_hero.reset();
    Q_EMIT scopeChanged();
}

FernloTypography FernloText::type() const
{
    const FernloTypography base = m_theme ? m_theme->type() : FernloTypography::scaled(1.0);
    return applied(base, scale(), wallMountHero());
}

FernloTypography FernloText::typeIn(const QObject *context, const FernloTypography &type)
{
    // The search starts at the context's own item, so settings attached to that item count too.
    const FernloText *scope = scopeFrom(itemOf(context));
    return scope ? applied(type, scope->scale(), scope->wallMountHero()) : type;
}

} // namespace korvo::ds

#include "moc_fernlotext.cpp"

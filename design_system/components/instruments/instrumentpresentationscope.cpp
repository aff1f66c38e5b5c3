/*
 * Chooses the form of an instrument panel from its density and height, and lets objects find the
 * density scope around them. A lookup climbs through visual parents, or owners where there is
 * none, to the first scope item. maybeOf() does this once and returns a copy, while the attached
 * object keeps its result current. It watches the items it passed and the scope it found, resolves
 * again after a move, and signals only real changes through update().
 */
#include "design_system/components/instruments/instrumentpresentationscope.h"

#include <cmath>

namespace korvo {

ds::InstrumentForm instrumentFormOf(const InstrumentPresentationScope &scope, double height, double scale)
{
    using ds::InstrumentForm;
    const bool comfortable = scope.density == ds::InstrumentDensity::comfortable;
    const InstrumentForm fallback = comfortable            ? InstrumentForm::comfortable
                                    : scope.stackedAllowed ? InstrumentForm::stacked
                                                           : InstrumentForm::ledger;
    // NaN would fail each >= test below and end at ledger in comfortable density, so heights that
    // are not finite leave before the ladder.
    if (!std::isfinite(height))
        return fallback;
    // At scale 1.2 this is 80 and the phone limit is 120, while 144 stays unscaled. A height of
    // 110 is therefore stacked at 1.2 but phone at 1.0.
    const double stackedHeight = 60.0 * scale + 8.0;
    if (comfortable) {
        if (height >= 144.0)
            return InstrumentForm::comfortable;
        if (height >= 100.0 * scale)
            return InstrumentForm::phone;
        return height >= stackedHeight ? InstrumentForm::stacked : InstrumentForm::ledger;
    }
    if (fallback == InstrumentForm::stacked && height < stackedHeight)
        return InstrumentForm::ledger;
    return fallback;
}

namespace {

// The next object up: the visual parent of an item that has one, else the owner.
const QObject *scopeStepUp(const QObject *object)
{
    if (const auto *item = qobject_cast<const QQuickItem *>(object); item && item->parentItem())
        return item->parentItem();
    return object->parent();
}

} // namespace

InstrumentPresentationScopeItem::InstrumentPresentationScopeItem(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void InstrumentPresentationScopeItem::setDensity(ds::InstrumentDensity density)
{
    if (density == m_scope.density)
        return;
    m_scope.density = density;
    Q_EMIT scopeChanged();
}

void InstrumentPresentationScopeItem::setStackedAllowed(bool allowed)
{
    if (allowed == m_scope.stackedAllowed)
        return;
    m_scope.stackedAllowed = allowed;
    Q_EMIT scopeChanged();
}

std::optional<InstrumentPresentationScope> InstrumentPresentationScopeItem::maybeOf(const QObject *context)
{
    for (const QObject *object = context; object; object = scopeStepUp(object)) {
        if (const auto *scope = qobject_cast<const InstrumentPresentationScopeItem *>(object))
            return scope->scope();
    }
    return std::nullopt;
}

InstrumentPresentationScopeAttached *InstrumentPresentationScopeItem::qmlAttachedProperties(QObject *object)
{
    // The object becomes the parent, which both owns the attached object and is where resolve()
    // starts to climb.
    return new InstrumentPresentationScopeAttached(object);
}

InstrumentPresentationScopeAttached::InstrumentPresentationScopeAttached(QObject *owner)
    : QObject(owner)
{
    resolve();
}

void InstrumentPresentationScopeAttached::resolve()
{
    // The old watches go first, or each move would pile up connections and items no longer on the
    // path would still trigger a new search.
    for (const QMetaObject::Connection &watch : std::as_const(m_watches))
        disconnect(watch);
    m_watches.clear();
    m_scope.clear();
    // Every item on the way up may be moved elsewhere; the scope found may
    // change its values.
    for (const QObject *object = parent(); object; object = scopeStepUp(object)) {
        auto *mutableObject = const_cast<QObject *>(object);
        if (auto *scope = qobject_cast<InstrumentPresentationScopeItem *>(mutableObject)) {
            m_scope = scope;
            // m_scope is a QPointer and reads null once the scope is destroyed, hence the test
            // inside the handler.
            m_watches.append(connect(scope, &InstrumentPresentationScopeItem::scopeChanged, this,
                                     [this] { update(m_scope ? std::optional(m_scope->scope()) : std::nullopt); }));
            // Moving an item above the nearest scope cannot change which scope is nearest, so
            // nothing further up is watched.
            break;
        }
        if (auto *item = qobject_cast<QQuickItem *>(mutableObject))
            m_watches.append(connect(item, &QQuickItem::parentChanged, this,
                                     &InstrumentPresentationScopeAttached::resolve));
    }
    update(m_scope ? std::optional(m_scope->scope()) : std::nullopt);
}

void InstrumentPresentationScopeAttached::update(const std::optional<InstrumentPresentationScope> &value)
{
    if (value == m_value)
        return;
    const bool presenceChanged = value.has_value() != m_value.has_value();
    // Both flags compare against the old m_value, which scope() reads, so they are taken before it
    // is overwritten. Entering a scope that holds the default values sends presentChanged alone.
    const bool valueChanged = scope() != value.value_or(InstrumentPresentationScope{});
    m_value = value;
    if (presenceChanged)
        Q_EMIT presentChanged();
    if (valueChanged)
        Q_EMIT scopeChanged();
}

} // namespace korvo

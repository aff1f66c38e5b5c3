#pragma once

// How densely the dashboard grid lays its panels out, placed by the grid
// around each panel so that single-value panels choose an instrument form
// that suits their cell. Its presence also tells a renderer that it sits in
// a dashboard grid.
//
// In QML the grid wraps each panel in an InstrumentPresentationScope
// element; anything below it reads the attached
// InstrumentPresentationScope.present and InstrumentPresentationScope.scope
// (a renderer passes the latter on to its InstrumentCell). The attached
// values follow the nearest enclosing scope: they change when its density or
// stacked permission changes, or when the item moves under another scope
// with other values, and only then. C++ items ask maybeOf().

#include "design_system/components/instruments/instrumentenums.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

// The value a scope carries.
class InstrumentPresentationScope {
    Q_GADGET
    QML_VALUE_TYPE(instrumentPresentationScope)
    Q_PROPERTY(korvo::ds::InstrumentDensityNs::InstrumentDensity density MEMBER density)
    Q_PROPERTY(bool stackedAllowed MEMBER stackedAllowed)
public:
    ds::InstrumentDensity density = ds::InstrumentDensity::comfortable;
    // Whether a compact panel may use the stacked form (else ledger).
    bool stackedAllowed = false;

    friend bool operator==(const InstrumentPresentationScope &, const InstrumentPresentationScope &) = default;
};

// The form of a single-instrument panel given the height its body has and
// the type scale (1.0; 1.2 in high contrast). Comfortable density walks down
// comfortable (height 144), phone (100 × scale), stacked (60 × scale + 8),
// ledger; compact density uses stacked where allowed and tall enough, else
// ledger. An infinite or NaN height gives the density's first choice.
[[nodiscard]] ds::InstrumentForm instrumentFormOf(const InstrumentPresentationScope &scope, double height,
                                                  double scale);

class InstrumentPresentationScopeAttached;

// The element the grid places around a panel. It lays out nothing: its
// children size themselves.
class InstrumentPresentationScopeItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(InstrumentPresentationScope)
    QML_ATTACHED(korvo::InstrumentPresentationScopeAttached)
    Q_PROPERTY(korvo::ds::InstrumentDensityNs::InstrumentDensity density READ density WRITE setDensity NOTIFY
                   scopeChanged)
    Q_PROPERTY(bool stackedAllowed READ stackedAllowed WRITE setStackedAllowed NOTIFY scopeChanged)
public:
    explicit InstrumentPresentationScopeItem(QQuickItem *parent = nullptr);

    [[nodiscard]] ds::InstrumentDensity density() const { return m_scope.density; }
    void setDensity(ds::InstrumentDensity density);
    [[nodiscard]] bool stackedAllowed() const { return m_scope.stackedAllowed; }
    void setStackedAllowed(bool allowed);
    [[nodiscard]] InstrumentPresentationScope scope() const { return m_scope; }

    // The nearest scope enclosing `context` (the object itself, its visual
    // parents, else its owners), or none.
    [[nodiscard]] static std::optional<InstrumentPresentationScope> maybeOf(const QObject *context);
    static InstrumentPresentationScopeAttached *qmlAttachedProperties(QObject *object);

Q_SIGNALS:
    // Density or stacked permission changed.
    void scopeChanged();

private:
    InstrumentPresentationScope m_scope;
};

// What InstrumentPresentationScope.present and .scope read for an object.
class InstrumentPresentationScopeAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool present READ present NOTIFY presentChanged)
    Q_PROPERTY(korvo::InstrumentPresentationScope scope READ scope NOTIFY scopeChanged)
public:
    explicit InstrumentPresentationScopeAttached(QObject *owner);

    // A scope encloses the owner.
    [[nodiscard]] bool present() const { return m_value.has_value(); }
    // The enclosing scope's value; the default value without one.
    [[nodiscard]] InstrumentPresentationScope scope() const { return m_value.value_or(InstrumentPresentationScope{}); }

Q_SIGNALS:
    void presentChanged();
    void scopeChanged();

private:
    // Finds the nearest scope again and watches the way up to it.
    void resolve();
    void update(const std::optional<InstrumentPresentationScope> &value);

    QPointer<InstrumentPresentationScopeItem> m_scope;
    std::optional<InstrumentPresentationScope> m_value;
    QList<QMetaObject::Connection> m_watches;
};

} // namespace korvo

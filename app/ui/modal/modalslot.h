#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo::modal {

// A box around one child: the child fills the slot and the slot takes the
// child's implicit size, so constraints set on the slot reach the child and
// the child's preferred size reaches whoever sizes the slot.
class ModalSlot : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *child READ child WRITE setChild NOTIFY childChanged)
    Q_CLASSINFO("DefaultProperty", "child")

public:
    explicit ModalSlot(QQuickItem *parent = nullptr);

    [[nodiscard]] QQuickItem *child() const { return m_child; }
    void setChild(QQuickItem *child);

Q_SIGNALS:
    void childChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void followChild();

    QPointer<QQuickItem> m_child;
    QList<QMetaObject::Connection> m_connections;
};

class KorvoDialogScope;

// KorvoDialogScope.hosts: whether an item lies inside a KorvoDialogScope.
// Asked when read; it does not follow later reparenting, so nothing is
// rebuilt when a scope is replaced.
class KorvoDialogScopeAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool hosts READ hosts CONSTANT)

public:
    explicit KorvoDialogScopeAttached(QObject *parent);
    [[nodiscard]] bool hosts() const;
};

// The marker around the content of a dialog opened by showAdaptiveModal.
// It carries nothing; bodies ask it whether to show the dialog's close button.
class KorvoDialogScope : public korvo::modal::ModalSlot
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(korvo::modal::KorvoDialogScopeAttached)

public:
    explicit KorvoDialogScope(QQuickItem *parent = nullptr);

    // True when `context` is a scope or lies inside one (visual parents
    // first, then owners); false for null.
    [[nodiscard]] static bool hosts(const QObject *context);
    static KorvoDialogScopeAttached *qmlAttachedProperties(QObject *object);
};

// The root of a transition builder of showKorvoGeneralDialog: the page is
// its child, and `progress` runs from 0 to 1 over the route's 250 ms as it
// opens (and back as it closes), e.g. opacity: 1 - Math.pow(1 - progress, 3).
class KorvoRouteTransition : public korvo::modal::ModalSlot
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)

public:
    explicit KorvoRouteTransition(QQuickItem *parent = nullptr);

    [[nodiscard]] double progress() const { return m_progress; }
    void setProgress(double progress);

Q_SIGNALS:
    void progressChanged();

private:
    double m_progress = 1;
};

} // namespace korvo::modal

#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QQuickItem;

namespace korvo::modal {

class KorvoModalRoute;

// KorvoModalRoute.close(value), .dismiss(), .maybeDismiss() and .route() from
// any item inside a modal: they act on the nearest modal around the item
// (nothing happens outside one).
class KorvoModalRouteAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit KorvoModalRouteAttached(QObject *parent);

    Q_INVOKABLE [[nodiscard]] korvo::modal::KorvoModalRoute *route() const;
    Q_INVOKABLE void close(const QVariant &value);
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE bool maybeDismiss();
};

// One open modal (dialog, general dialog or bottom sheet) on a window's
// ModalHost, and the promise of its result: it finishes once, with the value
// it was closed with, or with nothing when it was dismissed (barrier, Escape,
// close button, handle). QML waits with then(callback); C++ with the Task
// helpers of modalhelpers.h. The route deletes itself after finishing.
class KorvoModalRoute : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the KorvoModal helpers")
    QML_ATTACHED(korvo::modal::KorvoModalRouteAttached)
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(bool canDismiss READ canDismiss WRITE setCanDismiss NOTIFY canDismissChanged)

public:
    enum Kind { Dialog, GeneralDialog, BottomSheet };
    Q_ENUM(Kind)

    KorvoModalRoute(Kind kind, QQmlEngine *engine, QObject *parent = nullptr);
    // A route still open when destroyed (its window went) finishes with nothing.
    ~KorvoModalRoute() override;

    [[nodiscard]] Kind kind() const { return m_kind; }
    // Whether the route agrees to be dismissed (the close button, the
    // handle, the barrier and Escape ask); closing with a value always works.
    [[nodiscard]] bool canDismiss() const { return m_canDismiss; }
    void setCanDismiss(bool can);
    [[nodiscard]] bool isFinished() const { return m_finished; }
    // After finishing: the value closed with, or nothing.
    [[nodiscard]] std::optional<QVariant> result() const { return m_result; }
    // What a dismissal yields instead of nothing (showKorvoConfirm: false).
    void setDismissValue(const QVariant &value) { m_dismissValue = value; }

    // The frame shown (a Popup) and the item it holds; set once by the host.
    // `returnFocus` gets the keyboard focus back when the route closes.
    void attachFrame(QObject *frame, QQuickItem *root, QQuickItem *returnFocus);
    [[nodiscard]] QObject *frame() const { return m_frame; }
    [[nodiscard]] QQuickItem *root() const;

    // Closes with `value` (the first close wins).
    Q_INVOKABLE void close(const QVariant &value);
    // Closes with nothing, whether or not the route agrees.
    Q_INVOKABLE void dismiss();
    // Closes with nothing when the route agrees; true when it closes.
    Q_INVOKABLE bool maybeDismiss();
    // Calls `callback` with the result once finished (at once when it is):
    // the value closed with, or undefined; dates arrive as a Date at local
    // midnight, times of day as { hour, minute }.
    Q_INVOKABLE void then(const QJSValue &callback);

    // Finishes at once, for a route whose frame could not be shown.
    void finishUnopened();

    static KorvoModalRouteAttached *qmlAttachedProperties(QObject *object);

Q_SIGNALS:
    void canDismissChanged();
    // `hasValue` false: dismissed (value is then invalid).
    void finished(const QVariant &value, bool hasValue);

private Q_SLOTS:
    void onFrameClosing();
    void onFrameClosed();

private:
    void requestClose();
    void finish(bool callScripts);
    void call(QJSValue callback) const;

    Kind m_kind;
    QPointer<QQmlEngine> m_engine;
    QPointer<QObject> m_frame;
    QPointer<QQuickItem> m_root;
    QPointer<QQuickItem> m_returnFocus;
    bool m_canDismiss = true;
    bool m_closing = false;
    bool m_finished = false;
    std::optional<QVariant> m_pending;
    std::optional<QVariant> m_result;
    QVariant m_dismissValue;
    QList<QJSValue> m_callbacks;
};

} // namespace korvo::modal

#pragma once
// The one way a view-as session starts: the administrator confirms (with an
// optional reason the backend records), the person is marked busy while the
// start request runs, and a failed start ends in a snack bar.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace korvo {

class ProviderContainer;

// Called with the user name once the start is confirmed, and with none when
// it is over.
using ViewAsBusySetter = std::function<void(std::optional<QString>)>;

struct ViewAsConfirmResult {
    std::optional<QString> reason;
};

// The confirm sheet over the window of `context`; none when cancelled or
// dismissed.
[[nodiscard]] QCoro::Task<std::optional<ViewAsConfirmResult>> showViewAsConfirm(QPointer<QQuickItem> context,
                                                                                QString displayName,
                                                                                std::optional<QString> rolesLine);

// Confirms, then starts viewing as `username` through `container`'s
// actingAsProvider. Never fails for a refused start: that is told in a snack
// bar on the window of `context`, also when the calling view has gone.
QCoro::Task<> startViewingAs(QPointer<QQuickItem> context, ProviderContainer *container, QString displayName,
                             ViewAsBusySetter busy, QString username, std::optional<QString> rolesLine = std::nullopt);

// The confirm sheet's texts and result, for ViewAsConfirmSheet.qml.
class ViewAsConfirm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString reasonLabel READ reasonLabel CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString startLabel READ startLabel CONSTANT)
    Q_PROPERTY(int reasonMaxLength READ reasonMaxLength CONSTANT)
public:
    explicit ViewAsConfirm(QObject *parent = nullptr) : QObject(parent) {}
    [[nodiscard]] static QString text();
    [[nodiscard]] static QString reasonLabel();
    [[nodiscard]] static QString cancelLabel();
    [[nodiscard]] static QString startLabel();
    [[nodiscard]] static int reasonMaxLength();
    Q_INVOKABLE [[nodiscard]] static QString title(const QString &displayName);
    Q_INVOKABLE [[nodiscard]] static QString startSpoken(const QString &displayName);
    // What the sheet closes with on confirming: {reason: text or null}.
    Q_INVOKABLE [[nodiscard]] static QVariantMap result(const QString &reasonText);
};

} // namespace korvo

#pragma once
// Deleting the signed-in user's own account from the settings: the sheet that
// explains what deletion means and asks for confirmation, and the flow that
// opens it (features/admin/state/accountdeletion.h holds what happens after).

#include "features/admin/state/accountdeletionclient.h"

#include "core/kernel/future.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace korvo {

class ProviderContainer;

// Shows the sheet over the window of `context` and completes when the flow
// is over: when the backend scheduled the deletion, after the device's data
// of the account is wiped and the user is signed out (a failed sign-out
// fails it). Also when the sheet was dismissed while the request ran.
QCoro::Task<> showAccountDeletion(QPointer<QQuickItem> context, ProviderContainer &container);
// The same, started from an item of a view whose engine has a container;
// a failure goes to the error report.
void openAccountDeletion(QPointer<QQuickItem> context);

namespace adminui {

// The sheet's state: asking (no result yet, also while sending), then the
// result of the last send.
class AccountDeletionSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the account-deletion flow.")
    Q_PROPERTY(Stage stage READ stage NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The paragraphs of the body: the facts, or the refusal's or the
    // scheduled message alone.
    Q_PROPERTY(QStringList paragraphs READ paragraphs NOTIFY changed)
    // The failure notice under the facts; empty unless the last send failed.
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    Q_PROPERTY(bool offersCancel READ offersCancel NOTIFY changed)
    // The primary button closes the sheet (after a refusal or once scheduled)
    // instead of sending.
    Q_PROPERTY(bool primaryCloses READ primaryCloses NOTIFY changed)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY changed)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)

public:
    enum class Stage { asking, failed, refused, scheduled };
    Q_ENUM(Stage)

    using Send = std::function<Future<AccountDeletionResult>()>;

    AccountDeletionSheetModel(QString email, bool demo, Send send, QObject *parent = nullptr);

    [[nodiscard]] Stage stage() const;
    [[nodiscard]] bool sending() const { return m_sending; }
    [[nodiscard]] const std::optional<AccountDeletionResult> &result() const { return m_result; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QStringList paragraphs() const;
    [[nodiscard]] QString notice() const;
    [[nodiscard]] bool offersCancel() const;
    [[nodiscard]] bool primaryCloses() const { return !offersCancel(); }
    [[nodiscard]] QString primaryLabel() const;
    [[nodiscard]] static QString cancelLabel();

    // Sends while asking or after a failure; nothing while sending, once
    // closed, or when the primary button closes the sheet.
    Q_INVOKABLE void send();
    // The sheet is closed: a later answer is no longer shown.
    void markClosed() { m_closed = true; }

Q_SIGNALS:
    void changed();

private:
    static QCoro::Task<> runSend(QPointer<AccountDeletionSheetModel> self, Future<AccountDeletionResult> sent);

    QString m_email;
    bool m_demo = false;
    Send m_send;
    bool m_sending = false;
    bool m_closed = false;
    std::optional<AccountDeletionResult> m_result;
};

// For QML callers (the account section): AccountDeletion.show(item).
class AccountDeletion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE void show(QQuickItem *context);
};

} // namespace adminui

} // namespace korvo
